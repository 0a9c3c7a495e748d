// FolderSpecificSettings: the folder settings popup (name, card colour, speech languages, delete) and the
// new-folder popup of the folder tree.
#pragma once
#include <string>
#include <string_view>

#include "platform/gui/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/MethodTable.h"
#include "platform/scene/Ref.h"

namespace plat {
class InputField;
class Image;
class Label;
} // namespace plat

namespace vendrel {

struct Folder;
class Popup;

class FolderSpecificSettings : public plat::Component {
public:
    enum class LanguageEditMode { Front = 0, Back = 1 };
    static constexpr double highlightDelay = 0.5;

    // Scene values.
    plat::Ref<Popup> folderSettingsPopup, createOptionsPopup, deleteConfirmationPopup;
    plat::Ref<plat::InputField> folderNameInput, newFolderInput;
    plat::Ref<plat::Label> deleteConfirmationQuestion; // names the folder and what goes with it
    plat::Ref<plat::GameObject> colorPickerHighlight, colorPickerContent;  // colour buttons named "0", "1", ...
    plat::Ref<plat::GameObject> languagePickerTabF, languagePickerTabB;    // each with a child "dot pos"
    plat::Ref<plat::Label> languagePickerTabFIcon, languagePickerTabBIcon; // show the language's name
    std::string langVariousText = "…"; // a tab's text while the cards' languages differ
    plat::Color langTabActiveColour{1, 1, 1, 1}, langTabInActiveColour{1, 1, 1, 1};
    plat::Ref<plat::GameObject> languagePickerHighlight, languagePickerContent; // buttons named by language id
    plat::Ref<plat::GameObject> languageDot, saveChangesGO, languagePanelCloseButton;

    // Pending edits; empty (or -1) leaves the value as it is.
    LanguageEditMode langEditMode = LanguageEditMode::Front;
    std::string nameToSet, langFToSet, langBToSet;
    int colorToSet = -1;
    // The folder the popup is open for, by run-time id: rows are destroyed by every rebuild of the tree.
    std::string selectedFolderGuid;

    // With the row's ListItemInfo; nothing opens when its folder is gone.
    void openFolderSettingsPress(plat::GameObject& row);
    void onNameChange();
    void onSetColor(int colorID);
    void onLanguageFTabPress();
    void onLanguageBTabPress();
    void onSetLanguagePress(plat::GameObject& button);
    void onSaveChanges();
    void closeFolderSettings();
    void onDeleteFolder();
    void onDeleteFolderConfirm();
    void deleteFolder();
    void deleteFolder(const std::string& folderGuid);
    void openAddFolderOptions();
    void onCreateNewFolder();
    void saveChangesButtonEnabled(bool isEnabled);
    void onLanguageSelectionPanelClose();

    // What all cards of the folder share: -1 or empty when they differ or there are none.
    static int allCardsHaveSameColour(const Folder& folder);
    static std::string allCardsHaveSameLanguage(const Folder& folder, LanguageEditMode side);
    // The delete question: the folder's name and how many sub-folders and cards go with it.
    static std::string deleteQuestion(const Folder& folder);

    static void methods(plat::MethodTable<FolderSpecificSettings>& t) {
        t.add("onSaveChanges", &FolderSpecificSettings::onSaveChanges);
        t.add("closeFolderSettings", &FolderSpecificSettings::closeFolderSettings);
        t.add("onDeleteFolder", &FolderSpecificSettings::onDeleteFolder);
        t.add("onDeleteFolderConfirm", &FolderSpecificSettings::onDeleteFolderConfirm);
        t.add("openAddFolderOptions", &FolderSpecificSettings::openAddFolderOptions);
        t.add("onCreateNewFolder", &FolderSpecificSettings::onCreateNewFolder);
        t.add("placeColourHighlight", &FolderSpecificSettings::placeColourHighlight);
    }

protected:
    void start() override;

private:
    Folder* selectedFolder() const;
    void placeColourHighlight();
    void setColourPickerHighlightPosition(int colorID);
    void setLanguagePickerHighlightPosition(std::string_view id);
    // The side's shared language, with its tab showing it (or the various text).
    std::string refreshTab(LanguageEditMode side);
    void openTab(LanguageEditMode side);
    void resetPending();
};

} // namespace vendrel
