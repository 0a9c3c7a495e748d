// CardEditor: the panel on which the user writes one card of the working folder: its texts, speech locales and
// photos, with save, save-and-add, cancel and delete.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "editor/CardImagePreview.h"
#include "model/Card.h"
#include "platform/gui/Button.h"
#include "platform/gui/InputField.h"
#include "platform/gui/Label.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "ui/localisation/Localisable.h"
#include "ui/messages/Popup.h"

namespace vendrel {

class CardEditor : public plat::Component {
public:
    // The card viewer, the colour filter, the photo browser and the interstitial live in other
    // folders (some not yet written), so the scene builder binds what the editor needs of them here. An unbound
    // hook does nothing; an unbound query reads as the viewer's defaults (all cards, all colours).
    struct Hooks {
        std::function<void(int)> setSwipeIndex;              // CardGesture.swipeIndex = index
        std::function<int()> viewerSwipeIndex;               // CardGesture.swipeIndex
        std::function<int()> viewerCardIndex;                // CardGesture.cardIndex
        std::function<void()> assignNextAvailableSwipeIndex; // CardGesture.assignNextAvailableSwipeIndex
        std::function<void()> onAdd;                         // CardGesture.onAdd: a new visit on a new card
        std::function<bool()> bookmarkedOnly;                // CardGesture.bookmarkedOnly
        std::function<bool()> showAllColours;                // CardGesture.showAllColours
        std::function<std::vector<int>()> colourSettings;    // SettingsDisplayByColour.instance.settings
        std::function<void(bool front)> showCardAFace;       // cardA's CardFlip.setStateImmediate(Front / Back)
        std::function<void()> openFileBrowser;               // FileBrowser.instance.open
        std::function<void()> showInterstitialAd;            // AdmobInterstitial.instance.showInterstitialAd
    };

    static inline CardEditor* instance = nullptr;
    static constexpr const char* AD_COUNTER_KEY = "adDisplayCounter";
    static constexpr int adInterval = 10; // counted visits between two interstitials
    static constexpr int memoLimit = 1000;

    // Scene values.
    int cardIndex = 0;
    plat::Ref<plat::InputField> frontField, backField, memoField;
    plat::Ref<plat::Label> frontFieldDisplay, backFieldDisplay, memoFieldDisplay;
    plat::Ref<plat::Label> commmentCharacterCountText;
    plat::Ref<plat::Button> saveButton, deleteButton;
    plat::Ref<CardImagePreview> previewFront, previewBack;
    plat::Ref<Popup> languageSelector;
    plat::Ref<Localisable> title; // "New card" on a card this visit appended, else "Edit card"
    Hooks hooks;

    bool isFrontLanguage = true;
    int adDisplayCounter = 0;
    bool didAddNewCards = false;

    std::string front() const;
    std::string back() const;
    std::string memo() const;
    void setFront(const std::string& value);
    void setBack(const std::string& value);
    void setMemo(const std::string& value);
    // The locale code a side's icon shows.
    std::string frontLanguage() const;
    std::string backLanguage() const;
    // Shows the icon of that code; an empty code or one without an icon leaves the icon as it was.
    void setFrontLanguage(const std::string& value);
    void setBackLanguage(const std::string& value);

    void setData(int index);
    void refresh() { setData(cardIndex); }
    void addNewCard();
    void refreshCardImagePreviews();

    void saveData();
    void cancelEdit();
    void deleteData();
    void saveAndAddData();
    void createNew();
    void onCommentInputEvent();
    void onFrontInputChange(plat::InputField& input);
    void onBackInputChange(plat::InputField& input);
    void onMemoInputChange(plat::InputField& input);
    void openFileBrowser(int side); // 1 the front, 0 the back
    void onOpenEditorLanguageSelector(plat::GameObject& go);
    void onLanguageSelect(plat::GameObject& go);
    void onCloseEditorLanagueSelector();

protected:
    void awake() override;
    void onDestroy() override;

private:
    // The edited card, or null when the working folder or the card is missing.
    CardPtr editedCard() const;
    std::string getLangLastUsed(bool front) const;
    plat::GameObject* languageIcon(bool front) const;
    plat::GameObject* languageRow(bool front) const;
    std::string iconName(bool front) const;
    void setIcon(bool front, const std::string& value);
    void showLocale(bool front, const std::string& locale);
    void setButtonsInteractable(bool on);
    // Writes the fields into the edited card and stores the library; false (and the editor closed) without a card.
    bool writeBack();
    void endVisit(); // a visit that added a card counts towards the interstitial
    // Takes the card this visit appended out of the folder again and stores the folder; false when the visit
    // appended none or it is gone already.
    bool removeAddedCard();
    bool isBlankAddedCard() const; // this visit's new card, with nothing written on it
    void advanceAdCounter();
    plat::Routine highlightAfterOpen(std::string locale);

    plat::RoutineHandle highlightRoutine_;
    CardPtr addedCard_;           // the card this visit appended, while the visit lasts
    int swipeIndexBeforeAdd_ = 0; // the viewer's position before the append, for a visit that takes it back
};

} // namespace vendrel
