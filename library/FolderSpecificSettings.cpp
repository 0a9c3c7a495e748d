// FolderSpecificSettings: pending edits are applied to the folder and all its cards on save.
#include "library/FolderSpecificSettings.h"

#include "library/FolderList.h"
#include "library/FolderSharing.h"
#include "library/ListItemInfo.h"
#include "model/SaveData.h"
#include "platform/gui/Button.h"
#include "platform/gui/Image.h"
#include "platform/gui/InputField.h"
#include "platform/gui/Label.h"
#include "platform/gui/RectTransform.h"
#include "ui/analytics/KPI.h"
#include "ui/localisation/LocalisationData.h"
#include "ui/localisation/RtlText.h"
#include "ui/messages/Popup.h"
#include "ui/messages/UIMessagePool.h"

namespace vendrel {
namespace {

// Runs the folder settings popup: a tap on a row stores the folder's id and opens the popup, picks
// and typing go into pending fields, and saving writes those to the folder and its own cards. The
// folder is looked up again by id in each step that needs it, so no pointer is held between two
// taps. Deletion goes through a confirmation popup, and a folder with a share code passes through
// FolderSharing first. Pending fields are cleared on opening and on closing, which keeps one
// folder's edits away from another.
const std::string& sideLanguage(const Card& card, FolderSpecificSettings::LanguageEditMode side) {
    return side == FolderSpecificSettings::LanguageEditMode::Front ? card.langF : card.langB;
}

// Searches direct children and returns the first match, or null. The pickers rely on it to turn a
// colour or language id into the button of that name.
plat::GameObject* childNamed(const plat::Ref<plat::GameObject>& parent, std::string_view name) {
    if (!parent)
        return nullptr;
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->child(i).name() == name)
            return &parent->child(i);
    return nullptr;
}

// Shows the marker centred on the target, whatever either's pivot.
void moveOnto(plat::GameObject& marker, const plat::GameObject& target) {
    marker.setActive(true);
    const auto corners = plat::RectTransform::of(target).getWorldCorners();
    const plat::Vec3 centre = (corners[0] + corners[2]) * 0.5f;
    plat::RectTransform& rect = plat::RectTransform::of(marker);
    const auto own = rect.getWorldCorners();
    // Shifts the marker by the distance between the two centres, so its pivot drops out. With the
    // marker's position at x = 80, its own centre at 90 and the target's centre at 100, it moves
    // to 80 + 100 - 90 = 90, which puts its centre on 100.
    rect.setPosition(rect.position() + centre - (own[0] + own[2]) * 0.5f);
}

} // namespace

void FolderSpecificSettings::start() {
    saveChangesButtonEnabled(false);
}

// The lookup's own result is not used: the folder is read from SaveData's currentFolder
// afterwards. Calling this therefore touches the working folder although the method is const.
Folder* FolderSpecificSettings::selectedFolder() const {
    if (!SaveData::instance || selectedFolderGuid.empty())
        return nullptr;
    SaveData::instance->getFolderByGUID(selectedFolderGuid);
    return SaveData::instance->currentFolder.get();
}

// Cards coloured 2, 2 give 2, while 2, 2, 3 give -1. The caller treats -1 as "hide the highlight",
// so an empty folder and a mixed one look alike in the picker.
int FolderSpecificSettings::allCardsHaveSameColour(const Folder& folder) {
    if (!folder.cards || folder.cards->empty())
        return -1;
    const int first = folder.cards->front()->colorID;
    for (const CardPtr& card : *folder.cards)
        if (card->colorID != first)
            return -1;
    return first;
}

// An empty result covers mixed languages, a folder without cards, and cards that all have an empty
// language id. The callers handle these the same way: no highlight, and the various text on the
// tab.
std::string FolderSpecificSettings::allCardsHaveSameLanguage(const Folder& folder, LanguageEditMode side) {
    if (!folder.cards || folder.cards->empty())
        return {};
    const std::string& first = sideLanguage(*folder.cards->front(), side);
    for (const CardPtr& card : *folder.cards)
        if (sideLanguage(*card, side) != first)
            return {};
    return first;
}

void FolderSpecificSettings::openFolderSettingsPress(plat::GameObject& row) {
    const auto* info = row.get<ListItemInfo>();
    if (!info)
        return;
    selectedFolderGuid = info->guid;
    Folder* folder = selectedFolder();
    if (!folder)
        return;
    // Edits left from an earlier opening (one closed by a delete, say) must not reach this folder.
    resetPending();
    if (folderNameInput)
        folderNameInput->setText(folder->name.empty() ? LocalisationData::get("newFolder") : folder->name);
    if (folderSettingsPopup)
        folderSettingsPopup->show();
    // Drops a placement still pending from an earlier opening, so reopening within the delay
    // leaves just one scheduled call. The name must match the entry in methods().
    cancelInvoke("placeColourHighlight");
    if (colorPickerHighlight)
        colorPickerHighlight->setActive(false);
    invoke("placeColourHighlight", highlightDelay);
    // The highlight ends on the active tab's side; both tabs show their side's shared language.
    const LanguageEditMode other =
        langEditMode == LanguageEditMode::Front ? LanguageEditMode::Back : LanguageEditMode::Front;
    setLanguagePickerHighlightPosition(refreshTab(other));
    setLanguagePickerHighlightPosition(refreshTab(langEditMode));
    saveChangesButtonEnabled(false);
}

// Runs highlightDelay after opening and looks the folder up anew, as it may be gone by then.
void FolderSpecificSettings::placeColourHighlight() {
    if (const Folder* folder = selectedFolder())
        setColourPickerHighlightPosition(allCardsHaveSameColour(*folder));
}

void FolderSpecificSettings::setColourPickerHighlightPosition(int colorID) {
    if (!colorPickerHighlight)
        return;
    if (colorID == -1) {
        colorPickerHighlight->setActive(false);
        return;
    }
    // Button names are the decimal ids, so colour 3 looks for a child named "3". The marker moves
    // when such a button exists.
    colorPickerHighlight->setActive(true);
    if (const plat::GameObject* button = childNamed(colorPickerContent, std::to_string(colorID)))
        moveOnto(*colorPickerHighlight, *button);
}

void FolderSpecificSettings::setLanguagePickerHighlightPosition(std::string_view id) {
    if (!languagePickerHighlight)
        return;
    if (id.empty()) {
        languagePickerHighlight->setActive(false);
        return;
    }
    languagePickerHighlight->setActive(true);
    if (const plat::GameObject* button = childNamed(languagePickerContent, id))
        moveOnto(*languagePickerHighlight, *button);
}

// Writes the various text first and replaces it once a shared language and its labelled button are
// found, so a lookup that fails halfway still leaves the tab with a defined text. The returned id
// is what the highlight is placed by.
std::string FolderSpecificSettings::refreshTab(LanguageEditMode side) {
    plat::Label* icon = (side == LanguageEditMode::Front ? languagePickerTabFIcon : languagePickerTabBIcon).get();
    if (icon)
        icon->setText(langVariousText);
    const Folder* folder = selectedFolder();
    if (!folder)
        return {};
    std::string shared = allCardsHaveSameLanguage(*folder, side);
    if (icon && !shared.empty())
        if (const plat::GameObject* button = childNamed(languagePickerContent, shared))
            if (const auto* name = button->getInChildren<plat::Label>(true))
                icon->setText(name->text());
    return shared;
}

// An emptied input leaves nameToSet empty, which onSaveChanges reads as "keep the name", so a
// folder cannot be renamed to nothing here.
void FolderSpecificSettings::onNameChange() {
    if (folderNameInput)
        nameToSet = folderNameInput->text();
    saveChangesButtonEnabled(true);
}

void FolderSpecificSettings::onSetColor(int colorID) {
    // A pick made before the delayed placement ran must not be moved back to the folder's shared colour.
    cancelInvoke("placeColourHighlight");
    setColourPickerHighlightPosition(colorID);
    colorToSet = colorID;
    saveChangesButtonEnabled(true);
}

void FolderSpecificSettings::onLanguageFTabPress() {
    openTab(LanguageEditMode::Front);
}

void FolderSpecificSettings::onLanguageBTabPress() {
    openTab(LanguageEditMode::Back);
}

// Makes the side current before anything else, since onSetLanguagePress writes its pick to the
// side stored in langEditMode.
void FolderSpecificSettings::openTab(LanguageEditMode side) {
    langEditMode = side;
    const bool front = side == LanguageEditMode::Front;
    const auto paint = [](const plat::Ref<plat::GameObject>& tab, plat::Color colour) {
        if (tab)
            if (auto* image = tab->get<plat::Image>())
                image->color = colour;
    };
    paint(languagePickerTabF, front ? langTabActiveColour : langTabInActiveColour);
    paint(languagePickerTabB, front ? langTabInActiveColour : langTabActiveColour);
    const plat::Ref<plat::GameObject>& tab = front ? languagePickerTabF : languagePickerTabB;
    if (languageDot && tab)
        if (const plat::GameObject* dot = tab->find("dot pos"))
            moveOnto(*languageDot, *dot);
    const std::string& pending = front ? langFToSet : langBToSet;
    // A pick not yet saved wins over what the cards share. In that case refreshTab is skipped,
    // because it would overwrite the tab text that onSetLanguagePress set with the cards' old
    // language.
    setLanguagePickerHighlightPosition(pending.empty() ? refreshTab(side) : pending);
    if (languagePanelCloseButton)
        languagePanelCloseButton->setActive(true);
}

// The button's object name is the language id that gets stored, and its label is just the text
// shown on the tab. Renaming a button in the scene would change the saved value.
void FolderSpecificSettings::onSetLanguagePress(plat::GameObject& button) {
    const bool front = langEditMode == LanguageEditMode::Front;
    setLanguagePickerHighlightPosition(button.name());
    if (plat::Label* icon = (front ? languagePickerTabFIcon : languagePickerTabBIcon).get())
        if (const auto* name = button.getInChildren<plat::Label>(true))
            icon->setText(name->text());
    (front ? langFToSet : langBToSet) = button.name();
    saveChangesButtonEnabled(true);
}

// Changes the look only: langEditMode and the pending languages stay, so closing the panel does
// not discard a pick.
void FolderSpecificSettings::onLanguageSelectionPanelClose() {
    if (languagePanelCloseButton)
        languagePanelCloseButton->setActive(false);
    for (const auto& tab : {languagePickerTabF, languagePickerTabB})
        if (tab)
            if (auto* image = tab->get<plat::Image>())
                image->color = langTabInActiveColour;
    if (languageDot)
        languageDot->setActive(false);
}

void FolderSpecificSettings::onSaveChanges() {
    Folder* folder = selectedFolder();
    if (!folder)
        return;
    // Fields left empty, or -1 for the colour, are skipped. With just colorToSet = 2 pending,
    // cards keep their two languages and take colour 2, even if their colours differed before.
    if (!nameToSet.empty())
        folder->name = nameToSet;
    // Reaches this folder's own cards; cards in its sub-folders are not touched.
    if (folder->cards)
        for (const CardPtr& card : *folder->cards) {
            if (!langFToSet.empty())
                card->langF = langFToSet;
            if (!langBToSet.empty())
                card->langB = langBToSet;
            if (colorToSet != -1)
                card->colorID = colorToSet;
        }
    if (!langFToSet.empty())
        folder->langF = langFToSet;
    if (!langBToSet.empty())
        folder->langB = langBToSet;
    if (colorToSet != -1)
        folder->colorID = colorToSet;
    saveChangesButtonEnabled(false);
    // SaveData::instance needs no check here, because selectedFolder() returns null without it.
    SaveData::instance->changed(*folder);
    SaveData::instance->saveData();
    // The popup stays open, so the save needs a sign of its own besides the greyed button.
    if (UIMessagePool::instance)
        UIMessagePool::instance->show(RtlText::runRTLSupport(LocalisationData::get("ui_saved")),
                                      plat::Color{1, 1, 1, 1}, 1.5f);
}

void FolderSpecificSettings::resetPending() {
    nameToSet.clear();
    langFToSet.clear();
    langBToSet.clear();
    colorToSet = -1;
}

// Edits that were not saved are dropped here. The list is rebuilt as well, so a new name or colour
// saved while the popup was open can reach the rows.
void FolderSpecificSettings::closeFolderSettings() {
    cancelInvoke("placeColourHighlight");
    if (library::FolderList::instance)
        library::FolderList::instance->createList();
    if (folderSettingsPopup)
        folderSettingsPopup->close();
    resetPending();
    saveChangesButtonEnabled(false);
}

// Closes the popup without clearing selectedFolderGuid, since onDeleteFolderConfirm still needs it
// to know which folder was meant.
void FolderSpecificSettings::onDeleteFolder() {
    if (folderSettingsPopup)
        folderSettingsPopup->close();
    if (deleteConfirmationQuestion)
        if (const Folder* folder = selectedFolder())
            deleteConfirmationQuestion->setText(RtlText::runRTLSupport(deleteQuestion(*folder)));
    if (deleteConfirmationPopup)
        deleteConfirmationPopup->show();
}

std::string FolderSpecificSettings::deleteQuestion(const Folder& folder) {
    std::size_t subfolders = 0, cards = folder.cards ? folder.cards->size() : 0;
    // The lambda receives itself as `self` because a lambda cannot call itself by name. FolderList
    // is here the list of sub-folders in the model, not the library::FolderList component used
    // elsewhere in this file. The opened folder is not counted as a sub-folder: with 2 cards of
    // its own, a sub-folder of 3 cards and inside that one of 1 card, the question says 2
    // sub-folders and 6 cards.
    const auto walk = [&](const auto& self, const FolderList* list) -> void {
        if (!list)
            return;
        for (const FolderPtr& sub : *list) {
            ++subfolders;
            cards += sub->cards ? sub->cards->size() : 0;
            self(self, sub->subfolders.get());
        }
    };
    walk(walk, folder.subfolders.get());
    return LocalisationData::get("ui_deleteFolderNamed",
                                 {{"<name>", folder.name.empty() ? LocalisationData::get("newFolder") : folder.name},
                                  {"<number>", std::to_string(subfolders)},
                                  {"<count>", std::to_string(cards)}});
}

void FolderSpecificSettings::onDeleteFolderConfirm() {
    if (deleteConfirmationPopup)
        deleteConfirmationPopup->close();
    const Folder* folder = selectedFolder();
    if (!folder)
        return;
    // A published folder is withdrawn from the service first; the answer deletes it.
    if (!folder->shareCode.empty()) {
        // Hands over the id and returns without deleting, so the folder stays in the library until
        // the service has answered. FolderSharing is looked for on the same game object.
        if (auto* sharing = gameObject().get<FolderSharing>())
            sharing->deleteSharedFolder(selectedFolderGuid);
        return;
    }
    deleteFolder();
}

void FolderSpecificSettings::deleteFolder() {
    deleteFolder(selectedFolderGuid);
}

// Takes the id as a parameter so that a deletion finished later removes the folder it was started
// for, whatever the popup is open for by then.
void FolderSpecificSettings::deleteFolder(const std::string& folderGuid) {
    if (!SaveData::instance || folderGuid.empty())
        return;
    SaveData::instance->deleteFolderByGUID(folderGuid, true);
    // deleteFolder() passes selectedFolderGuid itself by reference, so clearing it empties
    // folderGuid too. Nothing below may read folderGuid.
    if (folderGuid == selectedFolderGuid)
        selectedFolderGuid.clear();
    SaveData::instance->saveData();
    if (library::FolderList::instance)
        library::FolderList::instance->createList();
    KPI::log("folder_deleted");
}

void FolderSpecificSettings::openAddFolderOptions() {
    if (newFolderInput)
        newFolderInput->setText({});
    if (createOptionsPopup)
        createOptionsPopup->show();
}

void FolderSpecificSettings::onCreateNewFolder() {
    // Copied before the input is cleared, otherwise onAdd would get an empty name.
    const std::string name = newFolderInput ? newFolderInput->text() : std::string();
    if (newFolderInput)
        newFolderInput->setText({});
    if (createOptionsPopup)
        createOptionsPopup->close();
    if (library::FolderList::instance)
        library::FolderList::instance->onAdd(name);
}

void FolderSpecificSettings::saveChangesButtonEnabled(bool isEnabled) {
    if (saveChangesGO)
        if (auto* button = saveChangesGO->get<plat::Button>())
            button->interactable = isEnabled;
}

} // namespace vendrel
