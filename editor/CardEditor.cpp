// CardEditor: loading a card into the editor's fields, writing it back, and the editor's locale chooser.
#include "editor/CardEditor.h"

#include <algorithm>
#include <utility>

#include "media/VoiceRecordingFiles.h"
#include "model/SaveData.h"
#include "platform/gui/Image.h"
#include "platform/gui/RectTransform.h"
#include "platform/scene/Application.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/store/Preferences.h"
#include "platform/text/Unicode.h"
#include "study/TTSLanguageSelect.h"
#include "ui/analytics/KPI.h"
#include "ui/animation/GoToAndPlay.h"
#include "ui/localisation/RtlText.h"
#include "ui/panels/PanelManager.h"
#include "ui/widgets/ButtonHighlight.h"
#include "ui/widgets/InputFieldNormalizer.h"

namespace vendrel {

namespace {

// Edits one card of the working folder through the panel's own widgets. setData picks the card,
// appending a new one when the index is past the end, and fills the fields; saveData copies the
// fields back and stores the library, while cancelEdit takes an appended card out again.
// addedCard_ and didAddNewCards carry the state of a visit between these calls, and endVisit
// clears them. The locale of each side is held by its icon, whose sprite name is the locale code.
// Anything outside the editor is reached through hooks that may be unbound.
constexpr const char* frontIconPath = "layout/front/front lang container/Button select language front/Image icon";
constexpr const char* backIconPath = "layout/back/back lang container/Button select language back/Image icon";

std::string fieldText(const plat::Ref<plat::InputField>& field) {
    // A field that is not bound reads as empty text.
    return field ? field->text() : std::string();
}

void putText(const plat::Ref<plat::InputField>& field, const plat::Ref<plat::Label>& display,
             const std::string& value) {
    if (field)
        field->setText(value);
    // The label gets what the field holds after setText, not value itself, so the two agree even
    // if the field changed the text. With no field bound, the label is emptied.
    if (display)
        display->setText(RtlText::runRTLSupport(fieldText(field)));
}

// The working folder's cards; null without a working folder or while it has no card list.
CardList* folderCards() {
    // The pointer is borrowed from the folder, which stays the owner; fetch it anew for each
    // operation rather than keeping it.
    SaveData* data = SaveData::instance;
    return data && data->currentFolder ? data->currentFolder->cards.get() : nullptr;
}

bool inCards(const CardList& cards, int index) {
    // With three cards, 0 to 2 pass; -1 and 3 do not.
    return index >= 0 && std::size_t(index) < cards.size();
}

void saveLibrary() {
    if (SaveData::instance)
        SaveData::instance->saveWorkingFolder();
}

void closeEditor() {
    if (PanelManager::instance)
        PanelManager::instance->closeCardEditor();
}

} // namespace

void CardEditor::awake() {
    instance = this;
    // Quitting in the middle of adding a card is a cancel: the card the visit appended does not stay behind blank.
    plat::Application::ON_QUIT.subscribe(this, [this] { removeAddedCard(); });
    // The counter is kept in the preferences, so counted visits add up across runs of the app; the
    // first run starts it at 0.
    if (!plat::Preferences::hasKey(AD_COUNTER_KEY))
        plat::Preferences::setInt(AD_COUNTER_KEY, 0);
    adDisplayCounter = plat::Preferences::getInt(AD_COUNTER_KEY);
}

void CardEditor::onDestroy() {
    // Another editor may have registered itself since; its pointer must not be cleared here.
    if (instance == this)
        instance = nullptr;
}

std::string CardEditor::front() const {
    return fieldText(frontField);
}
std::string CardEditor::back() const {
    return fieldText(backField);
}
std::string CardEditor::memo() const {
    return fieldText(memoField);
}
void CardEditor::setFront(const std::string& value) {
    putText(frontField, frontFieldDisplay, value);
}
void CardEditor::setBack(const std::string& value) {
    putText(backField, backFieldDisplay, value);
}
void CardEditor::setMemo(const std::string& value) {
    putText(memoField, memoFieldDisplay, value);
}

std::string CardEditor::frontLanguage() const {
    return iconName(true);
}
std::string CardEditor::backLanguage() const {
    return iconName(false);
}
void CardEditor::setFrontLanguage(const std::string& value) {
    setIcon(true, value);
}
void CardEditor::setBackLanguage(const std::string& value) {
    setIcon(false, value);
}

// Looks the icon up on each call and gives null when the layout has no such child, which iconName
// and setIcon both allow for.
plat::GameObject* CardEditor::languageIcon(bool front) const {
    return gameObject().find(front ? frontIconPath : backIconPath);
}

plat::GameObject* CardEditor::languageRow(bool front) const {
    return gameObject().find(front ? "layout/front/front lang container" : "layout/back/back lang container");
}

// The sprite's name doubles as the stored locale code, so renaming a sprite changes what saveData
// writes. A missing icon, image or sprite gives an empty code.
std::string CardEditor::iconName(bool front) const {
    const plat::GameObject* icon = languageIcon(front);
    const plat::Image* image = icon ? icon->get<plat::Image>() : nullptr;
    return image && image->sprite ? image->sprite->name : std::string();
}

void CardEditor::setIcon(bool front, const std::string& value) {
    plat::GameObject* icon = languageIcon(front);
    GoToAndPlay* player = icon ? icon->get<GoToAndPlay>() : nullptr;
    if (!player)
        return;
    // The label below is set from iconName, not from value, so it names the icon really on show
    // even when value has none.
    player->setIndexByName(value);
    // The language button names the locale beside its icon.
    if (plat::GameObject* code = icon->parent() ? icon->parent()->find("Text code") : nullptr)
        if (auto* label = code->get<plat::Label>())
            label->setText(iconName(front));
}

void CardEditor::showLocale(bool front, const std::string& locale) {
    // The default first, so a side without a locale (or with one that has no icon) never shows the last card's.
    setIcon(front, TTSLanguageSelect::getDefaultLanguage());
    setIcon(front, locale);
}

CardPtr CardEditor::editedCard() const {
    CardList* cards = folderCards();
    return cards && inCards(*cards, cardIndex) ? (*cards)[std::size_t(cardIndex)] : nullptr;
}

void CardEditor::setButtonsInteractable(bool on) {
    if (saveButton)
        saveButton->interactable = on;
    if (deleteButton)
        deleteButton->interactable = on;
}

// Starts from the speech default and replaces it with the locale of the folder's last card, if
// that card has one for the side. A last card with langF "eng" and an empty langB gives "eng" for
// the front and the default for the back.
std::string CardEditor::getLangLastUsed(bool front) const {
    std::string lang = TTSLanguageSelect::getDefaultLanguage();
    CardList* cards = folderCards();
    if (cards && !cards->empty() && cards->back()) {
        const std::string& last = front ? cards->back()->langF : cards->back()->langB;
        if (!last.empty())
            lang = last;
    }
    return lang;
}

// Appends a card and makes it the edited one. Without a working folder nothing happens, and
// cardIndex keeps its value. A folder without a card list gets one first.
void CardEditor::addNewCard() {
    if (!SaveData::instance || !SaveData::instance->currentFolder)
        return;
    Folder& folder = *SaveData::instance->currentFolder;
    if (!folder.cards)
        folder.cards = std::make_shared<CardList>();
    CardList* cards = folder.cards.get();
    auto card = std::make_shared<Card>();
    card->colorID = folder.colorID;
    // The folder's own locale wins over the last used one. This has to come before push_back:
    // afterwards the last card would be this one, still without locales.
    card->langF = folder.langF.empty() ? getLangLastUsed(true) : folder.langF;
    card->langB = folder.langB.empty() ? getLangLastUsed(false) : folder.langB;
    // Taken before the pointer is moved into the list below. removeAddedCard later finds the card
    // by this pointer.
    addedCard_ = card;
    // Read before setSwipeIndex moves the viewer, so that cancelEdit can put it back.
    swipeIndexBeforeAdd_ = hooks.viewerSwipeIndex ? hooks.viewerSwipeIndex() : 0;
    cards->push_back(std::move(card));
    cardIndex = int(cards->size()) - 1;
    if (hooks.setSwipeIndex)
        hooks.setSwipeIndex(cardIndex);
    // The still blank card is stored right away, which is why cancelling or quitting has to remove
    // it and store again.
    saveLibrary();
    KPI::log("card_added");
    didAddNewCards = true;
}

void CardEditor::setData(int index) {
    setButtonsInteractable(true);
    cardIndex = index;
    const CardList* cards = folderCards();
    if (index >= (cards ? int(cards->size()) : 0))
        addNewCard();
    const CardPtr card = editedCard();
    if (card != addedCard_)
        addedCard_ = nullptr; // an edit of a stored card
    // A card of this visit is not stored yet as far as the user knows: it has nothing to delete.
    const bool isNew = card && card == addedCard_;
    if (title) {
        title->key = isNew ? "ui_newCard" : "ui_cardEditor";
        title->refresh();
    }
    if (deleteButton)
        deleteButton->gameObject().setActive(!isNew);
    if (!card)
        return;
    setFront(card->front);
    setBack(card->back);
    setMemo(card->memo);
    showLocale(true, card->langF);
    showLocale(false, card->langB);
    for (const auto* field : {&frontField, &backField, &memoField})
        if (*field)
            if (auto* normalizer = (*field)->gameObject().get<InputFieldNormalizer>())
                normalizer->onChange();
    refreshCardImagePreviews();
    onCommentInputEvent();
}

void CardEditor::refreshCardImagePreviews() {
    const CardPtr card = editedCard();
    if (!card)
        return;
    if (previewFront)
        previewFront->setImagePreview(card->imageUriF);
    if (previewBack)
        previewBack->setImagePreview(card->imageUriB);
}

void CardEditor::saveData() {
    // A new card left blank is not kept, as if cancelled: a second tap on the viewer's "+" lands here.
    if (isBlankAddedCard()) {
        cancelEdit();
        return;
    }
    if (!writeBack())
        return;
    closeEditor();
    KPI::log("save_data");
    endVisit();
}

void CardEditor::saveAndAddData() {
    if (isBlankAddedCard())
        return; // already on a new card with nothing on it
    if (!writeBack())
        return;
    KPI::log("save_data");
    endVisit();
    // Straight on to the next new card: the editor stays up, with no fade through the viewer in between.
    createNew();
}

bool CardEditor::writeBack() {
    setButtonsInteractable(false);
    const CardPtr card = editedCard();
    if (!card) {
        // Nothing to write; the visit still ends, so the user is not left on an editor that cannot save.
        plat::Log::warning("CardEditor: no card " + std::to_string(cardIndex) + " to save");
        closeEditor();
        return false;
    }
    card->front = front();
    card->back = back();
    card->memo = memo();
    // The locales are the card's own (the chooser writes them as it is used), never what an icon happens to show:
    // a side without one is read in the app language's default until the user picks one.
    if (hooks.bookmarkedOnly && hooks.bookmarkedOnly())
        card->bookmarked = true;
    if (hooks.showAllColours && !hooks.showAllColours() && hooks.colourSettings) {
        const std::vector<int> settings = hooks.colourSettings();
        for (std::size_t i = 0; i < settings.size(); ++i)
            if (settings[i] == 1) {
                card->colorID = int(i);
                break;
            }
    }
    saveLibrary();
    if (hooks.assignNextAvailableSwipeIndex)
        hooks.assignNextAvailableSwipeIndex();
    return true;
}

// Closes without copying the text fields into the card. The condition below calls removeAddedCard
// before it looks at the hook, so the card goes even when setSwipeIndex is unbound, and the viewer
// moves back only if a card was really removed.
void CardEditor::cancelEdit() {
    setButtonsInteractable(false);
    // The card the visit appended goes again, so a cancelled add leaves no blank card behind.
    if (didAddNewCards && removeAddedCard() && hooks.setSwipeIndex)
        hooks.setSwipeIndex(swipeIndexBeforeAdd_);
    closeEditor();
    // A cancelled add still counts towards the interstitial, since didAddNewCards is still set.
    endVisit();
}

// Texts, photos and recordings decide. Locales and colour are left out because addNewCard fills
// them in itself, so they say nothing about what the user did.
bool CardEditor::isBlankAddedCard() const {
    const CardPtr card = editedCard();
    return didAddNewCards && card && card == addedCard_ && front().empty() && back().empty() && memo().empty() &&
           card->imageUriF.empty() && card->imageUriB.empty() && card->recordingF.empty() && card->recordingB.empty();
}

bool CardEditor::removeAddedCard() {
    CardList* cards = folderCards();
    const CardPtr added = std::exchange(addedCard_, nullptr);
    if (!cards || !added)
        return false;
    const auto at = std::find(cards->begin(), cards->end(), added);
    if (at == cards->end())
        return false;
    cards->erase(at);
    saveLibrary();
    // Takes recorded for the card would otherwise stay in the recordings folder with no card to play them.
    for (const std::string* take : {&added->recordingF, &added->recordingB})
        VoiceRecordingFiles::removeUnlessNamed(*take);
    return true;
}

void CardEditor::deleteData() {
    setButtonsInteractable(false);
    // The card shown in the viewer is the one deleted, whatever index the editor was opened with.
    if (hooks.viewerCardIndex)
        cardIndex = hooks.viewerCardIndex();
    CardList* cards = folderCards();
    if (!cards || !inCards(*cards, cardIndex)) {
        plat::Log::warning("CardEditor: no card " + std::to_string(cardIndex) + " to delete");
        return;
    }
    cards->erase(cards->begin() + cardIndex);
    // Called after the erase, when the cards behind the deleted one have moved down by one place.
    if (hooks.assignNextAvailableSwipeIndex)
        hooks.assignNextAvailableSwipeIndex();
    // Clearing both ends the visit without endVisit, so a deletion does not count towards the
    // interstitial.
    didAddNewCards = false;
    addedCard_ = nullptr;
    saveLibrary();
    KPI::log("card_deleted");
}

void CardEditor::createNew() {
    if (hooks.onAdd)
        hooks.onAdd();
}

void CardEditor::endVisit() {
    addedCard_ = nullptr;
    if (!didAddNewCards)
        return;
    didAddNewCards = false;
    advanceAdCounter();
}

// Counts one visit and stores the result. With adInterval 10, a counter of 9 becomes 10, the hook
// is called and 0 is stored. The count restarts even if no hook is bound.
void CardEditor::advanceAdCounter() {
    ++adDisplayCounter;
    if (adDisplayCounter >= adInterval) {
        if (hooks.showInterstitialAd)
            hooks.showInterstitialAd();
        adDisplayCounter = 0;
    }
    plat::Preferences::setInt(AD_COUNTER_KEY, adDisplayCounter);
}

void CardEditor::onCommentInputEvent() {
    // Counts UTF-16 units, so an emoji outside the basic plane adds 2 and shows as "2/1000". The
    // limit is only displayed here.
    if (commmentCharacterCountText)
        commmentCharacterCountText->setText(std::to_string(plat::Unicode::utf16Length(memo())) + "/" +
                                            std::to_string(memoLimit));
}

// Only the display label gets the right-to-left form; the field keeps the typed text, which is
// what front() returns and saveData stores.
void CardEditor::onFrontInputChange(plat::InputField& input) {
    if (frontFieldDisplay)
        frontFieldDisplay->setText(RtlText::runRTLSupport(input.text()));
}

void CardEditor::onBackInputChange(plat::InputField& input) {
    if (backFieldDisplay)
        backFieldDisplay->setText(RtlText::runRTLSupport(input.text()));
}

void CardEditor::onMemoInputChange(plat::InputField& input) {
    if (memoFieldDisplay)
        memoFieldDisplay->setText(RtlText::runRTLSupport(input.text()));
}

void CardEditor::openFileBrowser(int side) {
    // Any other side leaves the face as it is, but the browser still opens.
    if ((side == 1 || side == 0) && hooks.showCardAFace)
        hooks.showCardAFace(side == 1);
    if (hooks.openFileBrowser)
        hooks.openFileBrowser();
}

void CardEditor::onOpenEditorLanguageSelector(plat::GameObject& go) {
    if (!languageSelector)
        return;
    plat::GameObject& selector = languageSelector->gameObject();
    if (plat::GameObject* container = selector.find("container"))
        plat::RectTransform::of(*container).setPosition(plat::RectTransform::of(go).position());
    languageSelector->show();
    // The button's name decides the side: one containing "front" means the front, any other the
    // back. onLanguageSelect relies on this flag.
    isFrontLanguage = go.name().find("front") != std::string::npos;
    // With the selector at sibling index 4, the row goes to 5, just after it; closing sends the
    // rows to 3.
    if (plat::GameObject* row = languageRow(isFrontLanguage))
        row->setSiblingIndex(selector.siblingIndex() + 1);
    const plat::GameObject* icon = go.find("Image icon");
    const plat::Image* image = icon ? icon->get<plat::Image>() : nullptr;
    highlightRoutine_ = startRoutine(highlightAfterOpen(image && image->sprite ? image->sprite->name : std::string()));
}

// locale is taken by value because the coroutine outlives the call that started it. The selector
// is tested again after the wait, as it may have gone meanwhile.
plat::Routine CardEditor::highlightAfterOpen(std::string locale) {
    co_await plat::wait(0.5);
    if (!languageSelector)
        co_return;
    if (plat::GameObject* highlight = languageSelector->gameObject().find("container/highlight"))
        if (auto* buttonHighlight = highlight->get<ButtonHighlight>())
            buttonHighlight->updatePosition(locale);
}

void CardEditor::onLanguageSelect(plat::GameObject& go) {
    // The tapped entry's name is the locale code. The icon has to change as well as the card,
    // since saveData reads the locale back from the icon.
    setIcon(isFrontLanguage, go.name());
    if (const CardPtr card = editedCard())
        (isFrontLanguage ? card->langF : card->langB) = go.name();
    // One pick is all the chooser is for; left open, it would take the next tap only to close.
    onCloseEditorLanagueSelector();
}

void CardEditor::onCloseEditorLanagueSelector() {
    if (!languageSelector)
        return;
    const int index = languageSelector->gameObject().siblingIndex() - 1;
    // Both rows are put back, so it does not matter which side opened the chooser.
    for (bool front : {true, false})
        if (plat::GameObject* row = languageRow(front))
            row->setSiblingIndex(index);
    languageSelector->close();
    stopRoutine(highlightRoutine_); // a highlight still waiting would show on the closed chooser
    if (plat::GameObject* highlight = languageSelector->gameObject().find("container/highlight"))
        if (auto* buttonHighlight = highlight->get<ButtonHighlight>())
            buttonHighlight->isEnabled(false);
}

} // namespace vendrel
