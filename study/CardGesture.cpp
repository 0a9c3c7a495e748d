// CardGesture: swipe detection, card slides, display of the shown card, and the deck build with its study options.
#include "study/CardGesture.h"

#include <unicode/coll.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>
#include <random>
#include <unordered_set>

#include "model/Folder.h"
#include "model/SaveData.h"
#include "platform/gui/Button.h"
#include "platform/gui/Image.h"
#include "platform/gui/Label.h"
#include "platform/gui/RectTransform.h"
#include "platform/input/Input.h"
#include "platform/scene/Log.h"
#include "platform/store/Preferences.h"
#include "platform/text/Unicode.h"
#include "study/PhotoSettings.h"
#include "study/SettingsDisplayByColour.h"
#include "ui/ButtonActiveColour.h"
#include "ui/FontManager.h"
#include "ui/KPI.h"
#include "ui/LanguageDetection.h"
#include "ui/LocalisationData.h"
#include "ui/OrientationEvent.h"
#include "ui/OrientationState.h"
#include "ui/PanelManager.h"
#include "ui/RtlText.h"
#include "ui/Tween.h"

namespace vendrel {

namespace {

// Null without save data or without a current folder; the methods below check for that before
// touching cards.
Folder* workingFolder() {
    return SaveData::instance ? SaveData::instance->currentFolder.get() : nullptr;
}

// A folder whose card list was never created counts as empty.
int cardCount(const Folder& folder) {
    return folder.cards ? int(folder.cards->size()) : 0;
}

// Hooks are optional: one that is not set is skipped, so the viewer also works without the part
// that would fill it.
template <class F, class... A> void run(const F& hook, A&&... args) {
    if (hook)
        hook(std::forward<A>(args)...);
}

const char* boolText(bool value) {
    return value ? "True" : "False";
}

} // namespace

// ---- lifecycle ----

void CardGesture::awake() {
    // Set in awake, ahead of start, because getCardFlipState and other components reach the viewer
    // through this pointer.
    instance = this;
}

void CardGesture::start() {
    canvasGroup = gameObject().get<plat::CanvasGroup>();
    // References set in the scene win; only empty ones are searched for by child path, so renaming
    // those children breaks the look-up.
    if (!cardObjectContainer)
        cardObjectContainer = gameObject().find("container");
    if (!lowerButtonsContainer)
        lowerButtonsContainer = gameObject().find("container/lower container");
    if (!folderTitle)
        if (plat::GameObject* title = gameObject().find("Text folder title"))
            folderTitle = title->get<plat::Label>();
    if (!folderProgress)
        if (plat::GameObject* progress = gameObject().find("Text card progress"))
            folderProgress = progress->get<plat::Label>();
    if (settingsNote)
        settingsNote->setActive(false);
    if (SettingsDisplayByColour::instance)
        SettingsDisplayByColour::instance->ON_CHANGE.subscribe(this, &CardGesture::onDisplayByColourSettingsChange);
    startAutoplay();
}

void CardGesture::onDestroy() {
    if (SettingsDisplayByColour::instance)
        SettingsDisplayByColour::instance->ON_CHANGE.unsubscribe(this, &CardGesture::onDisplayByColourSettingsChange);
    stopAutoplaySubscriptions();
    // Cleared only when it still points here, so a viewer that has since registered itself stays
    // reachable.
    if (instance == this)
        instance = nullptr;
}

// Swiping and flipping are locked together, on both card views. A slide uses this lock, and so
// does the pause slider while it is held, so that dragging the slider does not move the card.
void CardGesture::setCanSwipe(bool value) {
    canSwipe_ = value;
    for (const auto& view : {cardA, cardB})
        if (view)
            if (CardFlip* flip = view->get<CardFlip>())
                flip->canChangeState = value;
}

// ---- swipes ----

void CardGesture::update() {
    // A press only records where the gesture starts. Travel is measured from this point in later
    // frames, and the rest of the update is skipped for this frame.
    if (plat::Input::pointerDown()) {
        const plat::Vec2 at = plat::Input::pointerPosition();
        downPosX = at.x;
        downPosY = at.y;
        distance = 0;
        // A press released in the same frame never counts as held.
        isDown = plat::Input::pointerHeld() && !plat::Input::pointerUp();
        return;
    }
    if (plat::Input::pointerUp())
        isDown = false;
    // Called before the checks below, so a swipe lock or a running slide does not keep the timer
    // from being advanced.
    advanceAutoplayTimer();
    // An alpha of 0 means the viewer is hidden, and a drag on another panel must not move its
    // cards.
    if (!canSwipe_ || isAnimating || (canvasGroup && canvasGroup->alpha == 0))
        return;
    runPendingSpeechStep();
    updateSpeechPauseLabel();
    if (!isDown || !plat::Input::pointerHeld())
        return;
    // In full screen, phones swipe along y in any orientation and other devices only in portrait.
    // Everything else swipes along x.
    const bool vertical =
        isFullScreenMode_ &&
        (OrientationState::getDeviceType() == OrientationState::DeviceType::Phone ||
         (OrientationEvent::instance && OrientationEvent::instance->orientation == plat::DeviceOrientation::Portrait));
    const plat::Vec2 at = plat::Input::pointerPosition();
    const float travel = vertical ? at.y - downPosY : downPosX - at.x; // positive: towards the next card
    // Example for a sideways swipe: pressed at x 300 and now at x 180, travel is 120, towards the
    // next card. Dragging from 180 to 300 gives -120, towards the previous one. The sign picks the
    // direction and the absolute value is held against the limit.
    distance = std::abs(travel);
    if (distance < distanceLimit)
        return;
    isDown = false; // one press moves at most one card
    // moveTo refuses to pass either end of the deck, so comparing the positions tells
    // afterHandMove whether the swipe changed the card.
    const int before = swipeIndex_;
    moveTo(travel > 0 ? 1 : -1);
    afterHandMove(swipeIndex_ != before);
}

// Moves by position in the deck and does not wrap: in a deck of 5, a step of 1 from position 4
// gives 5 and changes nothing. The card index is looked up after the position is set, and the
// slide then shows that card.
void CardGesture::moveTo(int step) {
    const int length = int(deckInUse().size());
    const int target = swipeIndex_ + step;
    if (target < 0 || target >= length)
        return;
    swipeIndex_ = target;
    // Handlers run while swipeIndex_ is already new but cardIndex_ still names the card being
    // left.
    ON_SWIPE_START.raise(step > 0 ? "left" : "right");
    setCardIndexWithCurrentFlipOrderSetting();
    readyCardsForMove(step > 0);
}

// Card view B carries the new card in while card view A slides out with the old one. When B
// arrives, onCardNextTweenComplete fills A with the same card, puts it back at rest and hides B,
// so A is the view in use between slides.
void CardGesture::readyCardsForMove(bool next) {
    Card* card = shownCard();
    if (!card || !cardA || !cardB)
        return;
    cardB->setActive(true);
    // Both locks hold until onCardNextTweenComplete releases them. A second slide started in
    // between would move the same two views.
    setCanSwipe(false);
    isAnimating = true;
    fillCardView(*cardB, *card);
    // Kept in a member because the memo label is only rewritten when the slide ends.
    commentString = RtlText::runRTLSupport(card->memo);
    updateBookmarkButton();
    if (folderProgress)
        folderProgress->setText(std::to_string(swipeIndex_ + 1) + "/" + std::to_string(deckInUse().size()));
    if (hasCommentButton)
        hasCommentButton->setActive(!commentString.empty());

    // The tweens move local x: the anchored x plus where the anchors put the pivot. Both views slide on card
    // view A's rest line.
    const float a = next ? -cardFarDistance : cardFarDistance;
    // Leftover tweens would fight the new ones over the same x, so they go before the views are
    // placed.
    Tween::removeExisting(*cardA);
    Tween::removeExisting(*cardB);
    auto& rectA = plat::RectTransform::of(*cardA);
    auto& rectB = plat::RectTransform::of(*cardB);
    // Taken at each slide, as a wide window's layout moves the card's rest line.
    restA_ = {0, rectA.anchoredPosition().y};
    rectA.setAnchoredPosition(restA_);
    // With a far distance of 1000, going to the next card makes a -1000: B starts at x 1000 and
    // ends at 0 while A goes from 0 to -1000. Going back mirrors this.
    rectB.setAnchoredPosition({restA_.x - a, restA_.y});
    // Read after the views are placed, so that the tweens start from the new positions and not
    // from where the last slide left them.
    const float localA = rectA.localPosition().x, localB = rectB.localPosition().x;
    cardA->add<Tween>().tween(cardMoveSpeed, localA, localA + a, Tween::LINEAR, Tween::LOCALX, Tween::NO_REVERSE);
    Tween& incoming = cardB->add<Tween>();
    // Only the incoming tween is subscribed, so the end of a slide is handled once although two
    // tweens run.
    incoming.ON_COMPLETE.subscribe(this, &CardGesture::onCardNextTweenComplete);
    incoming.tween(cardMoveSpeed, localB, localB + a, Tween::LINEAR, Tween::LOCALX, Tween::NO_REVERSE);
}

// Ends a slide. A must show the new card before B is hidden, or the old card would reappear for a
// moment.
void CardGesture::onCardNextTweenComplete(Tween& tween) {
    tween.ON_COMPLETE.unsubscribe(this, &CardGesture::onCardNextTweenComplete);
    Card* card = shownCard();
    if (card)
        plat::Log::info("Language guess: " + LanguageDetection::guessLanguage(card->front));
    if (card && cardA) {
        fillCardView(*cardA, *card);
        if (comment)
            if (plat::Label* memo = comment->getInChildren<plat::Label>(true))
                memo->setText(commentString.empty() ? " " : commentString);
    }
    if (hasCommentButton)
        hasCommentButton->setActive(!commentString.empty());
    // Each new card starts on the default face, even if the last one was left turned over.
    updateBacksFirst();
    if (card)
        run(hooks.updateColourDot, paletteIndex(card->colorID));
    showComment(false);
    // Back on the rest line; the local y would differ from the anchored y wherever the anchors do not meet the
    // parent's pivot, and writing it as anchored y moved the card further down at every slide.
    if (cardA)
        plat::RectTransform::of(*cardA).setAnchoredPosition(restA_);
    if (cardB) {
        // B waits hidden off to the right; readyCardsForMove places it again for either direction.
        plat::RectTransform::of(*cardB).setAnchoredPosition({restA_.x + cardFarDistance, restA_.y});
        cardB->setActive(false);
    }
    // Both locks are released before the event and the speech step, so that whatever these start
    // may move or flip the card.
    setCanSwipe(true);
    isAnimating = false;
    ON_SWIPE_END.raise({});
    speakAfterSlide();
}

// ---- showing ----

Card* CardGesture::shownCard() const {
    // swipeIndex_ is a position in the deck, and cardIndex_ is the position in the folder's list
    // that the deck holds there. With the deck {4, 0, 2}, position 1 shows card 0 of the folder.
    // Both must be in range, otherwise there is no shown card.
    Folder* folder = workingFolder();
    const std::vector<int>& deck = deckInUse();
    if (!folder || deck.empty() || swipeIndex_ < 0 || swipeIndex_ >= int(deck.size()))
        return nullptr;
    // onEdit may leave cardIndex_ equal to the card count, one past the last card, so the deck
    // check alone is not enough.
    if (cardIndex_ < 0 || cardIndex_ >= cardCount(*folder))
        return nullptr;
    return (*folder->cards)[std::size_t(cardIndex_)].get();
}

void CardGesture::clampSwipeIndex() {
    // The size is made an int before 1 is taken off: an empty deck gives -1, and the outer max
    // turns that into 0. Unsigned arithmetic would wrap to a huge number.
    swipeIndex_ = std::max(0, std::min(swipeIndex_, int(deckInUse().size()) - 1));
}

void CardGesture::setCardIndexWithCurrentFlipOrderSetting() {
    const std::vector<int>& deck = deckInUse();
    // Out of range, for example with an empty deck, cardIndex_ keeps its old value.
    if (swipeIndex_ >= 0 && swipeIndex_ < int(deck.size()))
        cardIndex_ = deck[std::size_t(swipeIndex_)];
}

void CardGesture::fillCardView(plat::GameObject& view, Card& card) {
    // Written into the card itself, not just used for display. takeCards leaves out negative
    // colours while a colour filter is on, so from here on the card counts under colour 0.
    if (card.colorID == -1)
        card.colorID = 0;
    run(hooks.fillCardView, view, card, paletteIndex(card.colorID));
}

// Shows the card at swipeIndex_, whatever argument is passed. It redraws everything around the
// card too, and has one branch for an empty deck and one that undoes it.
void CardGesture::setData(int) {
    Folder* folder = workingFolder();
    if (!folder)
        return;
    if (folderTitle) {
        folderTitle->setText(folder->name.empty() ? LocalisationData::get("newFolder")
                                                  : RtlText::runRTLSupport(folder->name));
        if (FontManager::instance)
            FontManager::instance->setFont(*folderTitle);
    }
    const int length = int(deckInUse().size());
    if (lowerButtonsContainer) { // its x is the layout's: a wide window moves it beside the card
        plat::RectTransform& lower = plat::RectTransform::of(*lowerButtonsContainer);
        // A deck of one card lifts the lower buttons to y 40; any other size puts them at 0.
        lower.setAnchoredPosition({lower.anchoredPosition().x, length == 1 ? 40.f : 0.f});
    }
    plat::CanvasGroup* filters = filtersMenuButtons ? filtersMenuButtons->get<plat::CanvasGroup>() : nullptr;
    plat::Button* filtersButton = filtersMenuButtons ? filtersMenuButtons->get<plat::Button>() : nullptr;
    // Returns before the indices are touched and without raising ON_SWIPE_END. shownCard gives
    // null meanwhile, because the deck is empty.
    if (length == 0) {
        if (cardObjectContainer)
            cardObjectContainer->setActive(false);
        if (folderProgress)
            folderProgress->setText("0/0");
        if (noCardsWarning)
            noCardsWarning->setActive(true);
        // Chooses between two messages: the folder has no cards, or the options in force leave
        // none. In the second case the filter button must stay usable, as it is the way to get the
        // cards back.
        const bool filtered = isFilterSet();
        if (noCardsLabel)
            noCardsLabel->setText(
                RtlText::runRTLSupport(LocalisationData::get(filtered ? "ui_noCardsFiltered" : "ui_noCards")));
        // What is hidden takes no taps: with no filter to switch off, the options and colours are gone.
        if (upperBtnsCanvasGroup) {
            upperBtnsCanvasGroup->interactable = upperBtnsCanvasGroup->blocksRaycasts = false;
            upperBtnsCanvasGroup->alpha = filtered ? 0.3f : 0.f;
        }
        if (filters) {
            filters->alpha = filtered ? 1.f : 0.f;
            filters->interactable = filters->blocksRaycasts = filtered;
        }
        if (filtersButton)
            filtersButton->interactable = filtered;
        return;
    }
    if (cardObjectContainer)
        cardObjectContainer->setActive(true);
    if (noCardsWarning)
        noCardsWarning->setActive(false);
    // Restores what the empty branch dimmed and locked; without this the buttons would stay dead
    // after a filter is switched off.
    if (upperBtnsCanvasGroup) {
        upperBtnsCanvasGroup->alpha = 1;
        upperBtnsCanvasGroup->interactable = upperBtnsCanvasGroup->blocksRaycasts = true;
    }
    if (filters) {
        filters->alpha = 1;
        filters->interactable = filters->blocksRaycasts = true;
    }
    if (filtersButton)
        filtersButton->interactable = true;
    // The deck may have shrunk since the last display: position 7 in a deck of 5 becomes 4. This
    // has to come before the card index is looked up.
    clampSwipeIndex();
    setCardIndexWithCurrentFlipOrderSetting();
    Card* card = shownCard();
    if (!card)
        return;
    if (cardA)
        fillCardView(*cardA, *card);
    commentString = RtlText::runRTLSupport(card->memo);
    if (comment)
        if (plat::Label* memo = comment->getInChildren<plat::Label>(true))
            memo->setText(commentString);
    if (folderProgress)
        folderProgress->setText(std::to_string(swipeIndex_ + 1) + "/" + std::to_string(length));
    updateBookmarkButton();
    if (hasCommentButton)
        hasCommentButton->setActive(!commentString.empty());
    // Turns both views to the default face, which is why refreshCurrent notes the face before
    // calling this method.
    updateBacksFirst();
    run(hooks.updateColourDot, paletteIndex(card->colorID));
    // Raised for a plain redisplay as well, so listeners cannot take it as proof that a slide took
    // place.
    ON_SWIPE_END.raise({});
}

void CardGesture::refreshCurrent() {
    if (!workingFolder())
        return;
    // Read before setData, which resets the face. Turning back to it afterwards lets a card be
    // edited without the reader losing the side in view.
    const bool showedBack = getCardFlipState() == CardFlip::State::Back;
    clampSwipeIndex();
    setData(swipeIndex_);
    if (showedBack && cardA)
        if (CardFlip* flip = cardA->get<CardFlip>())
            flip->setStateImmediate(CardFlip::State::Back);
}

// Unlike refreshCurrent, this rebuilds the deck first and ends on the default face.
void CardGesture::refreshData() {
    applySettings();
    setData(swipeIndex_);
}

CardFlip::State CardGesture::getCardFlipState() {
    // Asks card view A, since B is only shown during slides. With no viewer, view or flip the
    // answer is the front.
    if (instance && instance->cardA)
        if (CardFlip* flip = instance->cardA->get<CardFlip>())
            return flip->state();
    return CardFlip::State::Front;
}

std::string CardGesture::getCardPhotoSettings() const {
    const Card* card = shownCard();
    if (!card)
        return "";
    return getCardFlipState() == CardFlip::State::Back ? card->imageUriB : card->imageUriF;
}

void CardGesture::setCardPhotoFromSettings(std::string_view spriteName, float percentageX, float percentageY,
                                           float imageScale, float imageRotation) {
    // The face in view decides which side of the card is written. Only the card in memory changes;
    // neither the display of the photo nor saving happens here.
    Card* card = shownCard();
    if (!card)
        return;
    std::string text = PhotoSettings::write(spriteName, percentageX, percentageY, imageScale, imageRotation);
    if (getCardFlipState() == CardFlip::State::Back) {
        card->imageUriB = std::move(text);
        // state() already says back while a flip to it is still running; this completes the turn
        // at once.
        if (CardFlip* flip = cardA ? cardA->get<CardFlip>() : nullptr)
            flip->setStateImmediate(CardFlip::State::Back);
    } else {
        card->imageUriF = std::move(text);
    }
}

void CardGesture::updateBookmarkButton() {
    // With no shown card the buttons go inactive instead of keeping the last card's state.
    const Card* card = shownCard();
    const auto state =
        card && card->bookmarked ? ButtonActiveColour::State::Active : ButtonActiveColour::State::Inactive;
    for (const auto& button : bookmarkActiveColours)
        if (button)
            button->setState(state);
}

void CardGesture::updateBacksFirst() {
    const CardFlip::State face = defaultFace();
    // B is turned as well, so that the next card slides in already on the right face.
    for (const auto& view : {cardA, cardB})
        if (view)
            if (CardFlip* flip = view->get<CardFlip>())
                flip->setStateImmediate(face);
}

void CardGesture::showComment(bool shown) {
    if (!comment)
        return;
    if (plat::CanvasGroup* group = comment->get<plat::CanvasGroup>()) {
        group->alpha = shown ? 1.f : 0.f;
        // Alpha alone would leave an invisible overlay that still catches the taps meant for the
        // card.
        group->interactable = shown;
        group->blocksRaycasts = shown;
    }
}

// ---- taps and buttons ----

void CardGesture::toggleFlipState(plat::GameObject& pressed) {
    if (!canSwipe_)
        return;
    CardFlip* flip = pressed.get<CardFlip>();
    if (!flip)
        return;
    // Sampled before the call, because toggleState may refuse without saying so. A flip that was
    // already running also leaves canTween false, and wasIdle keeps that from being counted as a
    // new one.
    const bool wasIdle = flip->canTween;
    const CardFlip::State before = flip->state();
    flip->toggleState();
    const bool flipped = wasIdle && (flip->state() != before || !flip->canTween);
    if (flipped)
        subscribeFlipComplete(*flip);
    // Told about refused taps too, with flipped false; ON_FLIP likewise goes out with whatever
    // face the state names.
    afterTapFlip(flipped, flip->state());
    ON_FLIP.raise(flip->state());
}

void CardGesture::subscribeFlipComplete(CardFlip& flip) {
    // Only one handler is ever subscribed, whichever card view flipped last.
    if (subscribedFlip)
        subscribedFlip->ON_COMPLETE.unsubscribe(this, &CardGesture::onFlipComplete);
    flip.ON_COMPLETE.subscribe(this, &CardGesture::onFlipComplete);
    subscribedFlip = &flip;
}

void CardGesture::onFlipComplete(CardFlip& flip) {
    // One subscription serves one flip. The pointer is cleared before the speech step, so a flip
    // started from there can subscribe afresh.
    flip.ON_COMPLETE.unsubscribe(this, &CardGesture::onFlipComplete);
    subscribedFlip = nullptr;
    speakAfterFlip();
}

void CardGesture::toggleComment() {
    plat::CanvasGroup* group = comment ? comment->get<plat::CanvasGroup>() : nullptr;
    // An overlay without a canvas group counts as hidden, so the event then reports "1" each time.
    const bool show = !group || group->alpha == 0;
    showComment(show);
    ON_TOGGLE_COMMENT.raise(show ? "1" : "0");
}

void CardGesture::toggleBookmark() {
    Card* card = shownCard();
    if (!card)
        return;
    card->bookmarked = !card->bookmarked;
    updateBookmarkButton();
    // Removing a bookmark takes the card out of a bookmarks-only deck. With the deck {2, 5, 8} at
    // position 1, card 5 leaves, the deck becomes {2, 8} and position 1 now shows card 8.
    if (bookmarkedOnly_) {
        assignNextAvailableSwipeIndex();
        setData(swipeIndex_);
    }
    if (SaveData::instance)
        SaveData::instance->saveData();
    resetWordListGuid();
}

// Finds a card to show after the set of cards has changed. The position is kept where possible, so
// the following card moves up into the gap, and past the end the last one is used. With nothing
// left to show, the folder list opens.
void CardGesture::assignNextAvailableSwipeIndex() {
    Folder* folder = workingFolder();
    if (!folder)
        return;
    if (cardCount(*folder) == 0) {
        if (PanelManager::instance)
            PanelManager::instance->openFolders();
        return;
    }
    // Limited to the folder's card count before the rebuild and to the deck's size after it, since
    // filters can make the deck shorter than the folder.
    swipeIndex_ = std::max(0, std::min(swipeIndex_, cardCount(*folder) - 1));
    applySettings();
    if (!deckInUse().empty()) {
        clampSwipeIndex();
        setCardIndexWithCurrentFlipOrderSetting();
        if (PanelManager::instance)
            PanelManager::instance->closeCardEditor();
    } else if (PanelManager::instance) {
        PanelManager::instance->openFolders();
    }
    resetWordListGuid();
}

void CardGesture::onAdd() {
    // Speech and autoplay stop first, so that no step moves the card while the editor opens.
    stopSpeechAndAutoplay();
    run(hooks.addNewCard);
    // The hook is expected to append the card, so the last index is the new one.
    if (Folder* folder = workingFolder())
        cardIndex_ = cardCount(*folder) - 1;
    run(hooks.setEditorCard, cardIndex_);
    if (PanelManager::instance)
        PanelManager::instance->openCardEdit();
    resetWordListGuid();
    // Comes after the editor has its index. If the new card passes the filters, the deck's set has
    // changed and a shuffled deck gets a new order.
    applySettings();
}

void CardGesture::onEdit() {
    Folder* folder = workingFolder();
    const int count = folder ? cardCount(*folder) : 0;
    // With no shown card the editor starts a new one.
    if (!shownCard() || cardIndex_ >= count)
        cardIndex_ = count;
    stopSpeechAndAutoplay();
    run(hooks.setEditorCard, cardIndex_);
    if (PanelManager::instance)
        PanelManager::instance->openCardEdit();
    resetWordListGuid();
}

void CardGesture::onBack() {
    stopSpeechAndAutoplay();
    resetWordListGuid();
    if (PanelManager::instance)
        PanelManager::instance->openFolders();
    showComment(false);
    run(hooks.clearWordList);
}

void CardGesture::resetWordListGuid() {
    run(hooks.resetWordList);
}

// ---- deck ----

void CardGesture::store(bool& option, std::string_view suffix, bool on) {
    // The option takes effect even without a folder, but is then not stored. The key joins the
    // folder's staticID and the suffix, so each folder remembers its own options.
    option = on;
    if (Folder* folder = workingFolder())
        plat::Preferences::setInt(folder->staticID + std::string(suffix), on ? 1 : 0);
}

// Only a stored 1 means on: a missing key, another value or no folder reads as off.
bool CardGesture::readOption(std::string_view suffix) const {
    Folder* folder = workingFolder();
    const std::string key = folder ? folder->staticID + std::string(suffix) : std::string();
    return folder && plat::Preferences::hasKey(key) && plat::Preferences::getInt(key) == 1;
}

void CardGesture::setButton(const plat::Ref<ButtonActiveColour>& button, bool on) {
    if (button)
        button->setStateByBoolean(on);
}

// Returns positions in the folder's list, in list order. Null colour flags mean no colour filter.
// With bookmarks only, and cards 0 and 2 bookmarked out of three, the result is {0, 2}.
std::vector<int> CardGesture::takeCards(const CardList& cards, bool bookmarkedOnly, const int* colourFlags) {
    std::vector<int> taken;
    taken.reserve(cards.size());
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const Card& card = *cards[i];
        // The range check guards the array read; a card with a colour outside the palette is left
        // out while the filter is on.
        const bool colourOk =
            !colourFlags || (card.colorID >= 0 && card.colorID < PALETTE_SIZE && colourFlags[card.colorID] == 1);
        if ((!bookmarkedOnly || card.bookmarked) && colourOk)
            taken.push_back(int(i));
    }
    return taken;
}

// A Fisher-Yates shuffle from the end. With 3 entries, the first round draws k from 0 to 2 and
// swaps that entry into slot 2, the next draws from 0 to 1 for slot 1. Empty and single lists skip
// the loop.
void CardGesture::Shuffle(std::vector<int>& list) {
    std::mt19937 rng(std::random_device{}());
    for (std::size_t n = list.size(); n > 1;) {
        const std::size_t k = std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
        --n;
        std::swap(list[k], list[n]);
    }
}

std::vector<int> CardGesture::alphabeticalOrder(const CardList& cards, const std::vector<int>& taken, bool backs) {
    // The C locale means no culture was chosen: compare as the invariant (root) culture does, not by code point.
    const icu::Locale& current = icu::Locale::getDefault();
    const bool posix = std::string_view(current.getVariant()) == "POSIX";
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(
        icu::Collator::createInstance(posix ? icu::Locale::getRoot() : current, status));
    // Without a collator the keys below hold the plain UTF-8 text, and the cards are sorted by its
    // bytes.
    if (U_FAILURE(status))
        collator.reset();

    // Sort keys go into one buffer and the sort moves only small records, so 100k cards sort in a few frames.
    struct Entry {
        // An offset stays valid when the key buffer grows and moves; a pointer or view into it
        // would not.
        std::size_t offset, length;
        int cardIndex;
    };
    std::vector<Entry> entries;
    entries.reserve(taken.size());
    std::string keys;
    std::unordered_set<std::string> seen;
    seen.reserve(taken.size());
    icu::UnicodeString text;
    std::vector<uint8_t> sortKey(256);
    for (std::size_t p = 0; p < taken.size(); ++p) {
        const Card& card = *cards[std::size_t(taken[p])];
        const std::string& raw = backs ? card.back : card.front;
        // Composed and decomposed spellings of one text must give the same key, or duplicates
        // would not be noticed.
        std::string key = raw.empty() || plat::Unicode::isNfc(raw) ? raw : plat::Unicode::nfc(raw);
        // A repeated text gets its position in the taken list as a suffix: "cat" at positions 0
        // and 3 gives the keys "cat" and "cat_3". Only the key changes, not the card.
        if (!seen.insert(key).second) {
            plat::Log::info("Added _" + std::to_string(p) + " to " + key);
            key += "_" + std::to_string(p);
        }
        const std::size_t offset = keys.size();
        if (collator) {
            text = icu::UnicodeString::fromUTF8(key);
            int32_t size = collator->getSortKey(text, sortKey.data(), int32_t(sortKey.size()));
            // A returned size above the buffer's means the key did not fit, so the buffer grows
            // and the key is made again. It stays large for the later cards.
            if (size > int32_t(sortKey.size())) {
                sortKey.resize(std::size_t(size));
                size = collator->getSortKey(text, sortKey.data(), size);
            }
            keys.append(reinterpret_cast<const char*>(sortKey.data()), std::size_t(size));
        } else {
            keys += key;
        }
        entries.push_back({offset, keys.size() - offset, taken[p]});
    }
    // Stable: cards whose keys still compare equal keep their list order, and none is lost or repeated.
    const std::string_view all = keys;
    // The views compare as unsigned bytes, which is the order that sort keys are built for. The
    // shared view is taken only now that the buffer has stopped growing.
    std::stable_sort(entries.begin(), entries.end(), [all](const Entry& a, const Entry& b) {
        return all.substr(a.offset, a.length) < all.substr(b.offset, b.length);
    });
    std::vector<int> order;
    order.reserve(entries.size());
    for (const Entry& e : entries)
        order.push_back(e.cardIndex);
    return order;
}

// Builds the deck: filter by bookmark and colour, shuffle if chosen, then sort or hand over to
// assignShuffleIndices. It does not reset swipeIndex_, so a caller that may have shortened the
// deck has to clamp or restart.
void CardGesture::applySettings() {
    Folder* folder = workingFolder();
    if (!folder)
        return;
    const SettingsDisplayByColour* filter = SettingsDisplayByColour::instance;
    showAllColours = !filter || filter->shouldShowAll();
    const CardList none;
    const CardList& cards = folder->cards ? *folder->cards : none;
    // The filter is only read when showAllColours is false, which cannot be the case without a
    // filter object.
    std::vector<int> taken = takeCards(cards, bookmarkedOnly_, showAllColours ? nullptr : filter->settings.data());
    if (shuffle_)
        Shuffle(taken);
    // A sorted deck is always replaced, without the same-cards check and its redisplay. A pending
    // forceAssignIndicies also stays set for the next unsorted build.
    if (alphabeticalOrder_) {
        shuffleIndices_ = alphabeticalOrder(cards, taken, backsFirst_);
        deckFolderId_ = folder->id;
    } else {
        assignShuffleIndices(std::move(taken));
    }
    // The reversed copy must follow every rebuild: {3, 1, 2} gives {2, 1, 3}.
    postFlipShuffleIndices.assign(shuffleIndices_.rbegin(), shuffleIndices_.rend());
}

// Takes the new list only if its set of cards differs from the deck's, if the folder changed or if
// the caller forced it.
void CardGesture::assignShuffleIndices(std::vector<int> list) {
    Folder* folder = workingFolder();
    const std::string folderId = folder ? folder->id : std::string();
    // Good for one build only; left set, it would let every later edit reshuffle the deck.
    if (forceAssignIndicies) {
        forceAssignIndicies = false;
    } else if (!shuffleIndices_.empty() && deckFolderId_ == folderId && shuffleIndices_.size() == list.size()) {
        // Sorted copies compare the sets without regard to order: a deck {2, 0, 1} and a new list
        // {1, 2, 0} both become {0, 1, 2}, so the old order stays. The size test before it avoids
        // sorting when the sets cannot match.
        std::vector<int> oldSet = shuffleIndices_, newSet = list;
        std::sort(oldSet.begin(), oldSet.end());
        std::sort(newSet.begin(), newSet.end());
        if (oldSet == newSet) {
            // Same cards: keep the order so an edit does not reshuffle the deck.
            postFlipShuffleIndices.assign(shuffleIndices_.rbegin(), shuffleIndices_.rend());
            // The order is the same, but a card's content may have been edited, so the shown one
            // is drawn again.
            refreshCurrent();
            return;
        }
    }
    shuffleIndices_ = std::move(list);
    deckFolderId_ = folderId;
}

// Restores the folder's options and their buttons only; the deck follows them at the next
// applySettings.
void CardGesture::loadFilters() {
    shuffle_ = readOption("_shuffle");
    bookmarkedOnly_ = readOption("_bookmarks");
    backsFirst_ = readOption("_backsfirst");
    orderFlipped_ = readOption("_fliporder");
    alphabeticalOrder_ = readOption("_alphabetical");
    setButton(shuffleActiveColour, shuffle_);
    setButton(bookmarkedOnlyActiveColour, bookmarkedOnly_);
    setButton(backsFirstActiveColour, backsFirst_);
    setButton(flipOrderActiveColour, orderFlipped_);
    setButton(alphabeticalOrderActiveColour, alphabeticalOrder_);
}

void CardGesture::redisplayAtStart() {
    swipeIndex_ = 0;
    setData(swipeIndex_);
}

void CardGesture::optionChanged() {
    if (settingsNote)
        settingsNote->setActive(false);
    onFiltersUpdate();
}

void CardGesture::onShuffle() {
    setShuffle(!shuffle_);
    setButton(shuffleActiveColour, shuffle_);
    // Shuffle and sorting exclude each other, since a sort after the shuffle would undo it.
    setAlphabeticalOrder(false);
    if (alphabeticalOrderActiveColour)
        alphabeticalOrderActiveColour->setState(ButtonActiveColour::State::Inactive);
    // A shuffle keeps the same set of cards, so without this assignShuffleIndices would hold on to
    // the old order.
    forceAssignIndicies = true;
    applySettings();
    redisplayAtStart();
    optionChanged();
    resetWordListGuid();
    KPI::log(std::string("shuffle ") + boolText(shuffle_));
}

void CardGesture::onBookmarkedOnly() {
    setBookmarkedOnly(!bookmarkedOnly_);
    setButton(bookmarkedOnlyActiveColour, bookmarkedOnly_);
    // Not forced: if every card in the deck is bookmarked the set is unchanged, and a shuffled
    // order survives.
    applySettings();
    redisplayAtStart();
    optionChanged();
    resetWordListGuid();
    KPI::log(std::string("display_bookmarked:") + boolText(bookmarkedOnly_));
}

void CardGesture::onBacksFirst() {
    setBacksFirst(!backsFirst_);
    setButton(backsFirstActiveColour, backsFirst_);
    updateBacksFirst();
    // Sorting uses the text of the side that comes first, so the order must be rebuilt. In other
    // orders the side has no effect on the deck and the reader keeps the position.
    if (alphabeticalOrder_) {
        applySettings();
        redisplayAtStart();
    }
    onFiltersUpdate();
    resetWordListGuid();
    KPI::log("display_backsFirst");
}

void CardGesture::onFlipOrder() {
    // The sorted deck stays until the next build; that build must not keep it.
    if (alphabeticalOrder_)
        forceAssignIndicies = true;
    setOrderFlipped(!orderFlipped_);
    setButton(flipOrderActiveColour, orderFlipped_);
    setAlphabeticalOrder(false);
    if (alphabeticalOrderActiveColour)
        alphabeticalOrderActiveColour->setState(ButtonActiveColour::State::Inactive);
    optionChanged();
    // The position in the deck is kept here, where the other order options go back to the first
    // card.
    setData(swipeIndex_);
    resetWordListGuid();
}

void CardGesture::onAlphabeticalOrder() {
    setAlphabeticalOrder(!alphabeticalOrder_);
    setButton(alphabeticalOrderActiveColour, alphabeticalOrder_);
    setShuffle(false);
    if (shuffleActiveColour)
        shuffleActiveColour->setState(ButtonActiveColour::State::Inactive);
    // Sorting clears the flipped order as well as shuffle, so the sorted deck starts in its own
    // direction.
    setOrderFlipped(false);
    if (flipOrderActiveColour)
        flipOrderActiveColour->setState(ButtonActiveColour::State::Inactive);
    // Matters when sorting is switched off: the sorted deck holds the same cards and would
    // otherwise be kept.
    forceAssignIndicies = true;
    applySettings();
    redisplayAtStart();
    optionChanged();
    resetWordListGuid();
    KPI::log(std::string("alphabetically ") + boolText(alphabeticalOrder_));
}

// Goes through onShuffle, so it also turns sorting off and returns to the first card; with shuffle
// already off it does nothing.
void CardGesture::turnOffShuffle() {
    if (shuffle_)
        onShuffle();
}

void CardGesture::onCardColourUpdated() {
    resetWordListGuid();
    // A new colour can move the card into or out of the colour filter. If an unsorted deck keeps
    // its set, assignShuffleIndices redraws the card in the new colour.
    applySettings();
}

void CardGesture::onDisplayByColourSettingsChange() {
    showAllColours = !SettingsDisplayByColour::instance || SettingsDisplayByColour::instance->shouldShowAll();
    // Not forced, so a colour change that leaves the same cards in the deck keeps a shuffled
    // order, though the display still restarts at the first card.
    applySettings();
    redisplayAtStart();
    optionChanged();
    KPI::log("filter_by_colour");
}

// Order and side options count as well as real filters, so the filter icon lights up for shuffle
// alone.
bool CardGesture::isFilterSet() const {
    return shuffle_ || bookmarkedOnly_ || backsFirst_ || orderFlipped_ || alphabeticalOrder_ ||
           (SettingsDisplayByColour::instance && SettingsDisplayByColour::instance->isSet());
}

void CardGesture::onFiltersUpdate() {
    if (filtersMenuButtons) {
        const bool set = isFilterSet();
        // Both marks are found by child name, and one that is absent is skipped.
        if (plat::GameObject* icon = filtersMenuButtons->find("Image icon"))
            if (ButtonActiveColour* colour = icon->get<ButtonActiveColour>())
                colour->setState(set ? ButtonActiveColour::State::Active : ButtonActiveColour::State::Inactive);
        if (plat::GameObject* tick = filtersMenuButtons->find("Image tick"))
            if (plat::Image* image = tick->get<plat::Image>())
                image->setEnabled(set);
    }
    run(hooks.forcedLanguageUpdate);
}

} // namespace vendrel
