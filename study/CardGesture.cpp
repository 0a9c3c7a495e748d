// CardGesture: swipe detection, card slides and the display of the shown card. Its taps and buttons, its deck
// with the study options, and its autoplay have files of their own.
#include "study/CardGesture.h"

#include <algorithm>

#include "model/Folder.h"
#include "model/SaveData.h"
#include "platform/gui/Button.h"
#include "platform/gui/Image.h"
#include "platform/gui/Label.h"
#include "platform/gui/RectTransform.h"
#include "platform/input/Input.h"
#include "platform/scene/Log.h"
#include "study/PhotoSettings.h"
#include "study/SettingsDisplayByColour.h"
#include "ui/animation/Tween.h"
#include "ui/localisation/FontManager.h"
#include "ui/localisation/LanguageDetection.h"
#include "ui/localisation/LocalisationData.h"
#include "ui/localisation/RtlText.h"
#include "ui/orientation/OrientationEvent.h"
#include "ui/orientation/OrientationState.h"
#include "ui/widgets/ButtonActiveColour.h"

namespace vendrel {

// Turns presses, keys and deck positions into the card on screen. update() and stepByKey() lead to
// moveTo(), which advances swipeIndex_, looks up cardIndex_ and starts a slide in
// readyCardsForMove(); onCardNextTweenComplete() finishes it. swipeIndex_ is a position in
// deckInUse(), cardIndex_ the card's index in the working folder, so the second must be looked up
// again whenever the first changes. View A shows the card at rest, and view B carries the incoming
// card during a slide. setData() shows a position without a slide. canSwipe_ and isAnimating hold
// back swipes until a slide has ended.
Folder* CardGesture::workingFolder() {
    return SaveData::instance ? SaveData::instance->currentFolder.get() : nullptr;
}

int CardGesture::cardCount(const Folder& folder) {
    return folder.cards ? int(folder.cards->size()) : 0;
}

// ---- lifecycle ----

void CardGesture::awake() {
    instance = this;
}

void CardGesture::start() {
    canvasGroup = gameObject().get<plat::CanvasGroup>();
    // A reference set in the scene wins; the lookup by name only fills one left unset. A child
    // that is not found stays null, so later uses test for it.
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
    // The instance is looked up afresh, as the settings object may be gone before the viewer is.
    if (SettingsDisplayByColour::instance)
        SettingsDisplayByColour::instance->ON_CHANGE.unsubscribe(this, &CardGesture::onDisplayByColourSettingsChange);
    stopAutoplaySubscriptions();
    // Another viewer's awake() may have taken the slot already; its registration must then survive
    // this one's end.
    if (instance == this)
        instance = nullptr;
}

// Flips are locked together with swipes, so a view cannot be turned by a tap while it slides.
void CardGesture::setCanSwipe(bool value) {
    canSwipe_ = value;
    for (const auto& view : {cardA, cardB})
        if (view)
            if (CardFlip* flip = view->get<CardFlip>())
                flip->canChangeState = value;
}

// ---- swipes ----

void CardGesture::update() {
    // The frame of a press only records where it began. Returning here means neither the autoplay
    // clock nor a pending speech step advances in that frame.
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
    // Runs before the swipe checks so that the clock keeps counting during a slide or while
    // swiping is off; it tests stepBlocked() itself before taking a step.
    advanceAutoplayTimer();
    if (!canSwipe_ || isAnimating || (canvasGroup && canvasGroup->alpha == 0))
        return;
    // Reached only when swiping is allowed, no slide runs and the viewer is visible, so a
    // held-back speech step is taken here without waiting for a press.
    runPendingSpeechStep();
    updateSpeechPauseLabel();
    if (!isDown || !plat::Input::pointerHeld())
        return;
    // In full screen a phone swipes vertically in either orientation, other devices only in
    // portrait. Outside full screen the swipe is horizontal.
    const bool vertical =
        isFullScreenMode_ &&
        (OrientationState::getDeviceType() == OrientationState::DeviceType::Phone ||
         (OrientationEvent::instance && OrientationEvent::instance->orientation == plat::DeviceOrientation::Portrait));
    const plat::Vec2 at = plat::Input::pointerPosition();
    // With a limit of 100, a press at x 500 dragged to 390 travels 110 and moves to the next card;
    // dragged to 610 it travels -110, which passes the limit by its absolute value and moves back
    // by its sign.
    const float travel = vertical ? at.y - downPosY : downPosX - at.x; // positive: towards the next card
    distance = std::abs(travel);
    if (distance < distanceLimit)
        return;
    isDown = false; // one press moves at most one card
    // moveTo() does not report a refused move, so the index is compared to tell whether autoplay
    // has a new card to start on.
    const int before = swipeIndex_;
    moveTo(travel > 0 ? 1 : -1);
    afterHandMove(swipeIndex_ != before);
}

void CardGesture::stepByKey(int step) {
    // The same conditions as for a swipe in update(), so a key cannot start a second slide over a
    // running one.
    if (stepBlocked() || (canvasGroup && canvasGroup->alpha == 0))
        return;
    const int before = swipeIndex_;
    moveTo(step);
    afterHandMove(swipeIndex_ != before);
}

void CardGesture::flipByKey() {
    if (cardA && !(canvasGroup && canvasGroup->alpha == 0))
        toggleFlipState(*cardA);
}

void CardGesture::moveTo(int step) {
    const int length = int(deckInUse().size());
    const int target = swipeIndex_ + step;
    // The deck does not wrap. With 5 cards, a step of +1 from position 4 gives 5 and returns
    // before any event or state change.
    if (target < 0 || target >= length)
        return;
    swipeIndex_ = target;
    // Listeners already read the new swipeIndex() here, while cardIndex() still names the old card
    // until the next line.
    ON_SWIPE_START.raise(step > 0 ? "left" : "right");
    setCardIndexWithCurrentFlipOrderSetting();
    readyCardsForMove(step > 0);
}

// Fills view B with the new card, places it to one side and moves both views by the same distance.
// cardIndex_ must be looked up before the call, because shownCard() reads through it. With nothing
// to show it returns before locking swipes, as no tween would come to unlock them.
void CardGesture::readyCardsForMove(bool next) {
    Card* card = shownCard();
    if (!card || !cardA || !cardB)
        return;
    cardB->setActive(true);
    setCanSwipe(false);
    isAnimating = true;
    fillCardView(*cardB, *card);
    commentString = RtlText::runRTLSupport(card->memo);
    updateBookmarkButton();
    if (folderProgress)
        folderProgress->setText(std::to_string(swipeIndex_ + 1) + "/" + std::to_string(deckInUse().size()));
    if (hasCommentButton)
        hasCommentButton->setActive(!commentString.empty());

    // The tweens move local x: the anchored x plus where the anchors put the pivot. Both views slide on card
    // view A's rest line.
    const float a = next ? -cardFarDistance : cardFarDistance;
    // Leftover tweens go first, since they could still move the views after the start positions
    // are set.
    Tween::removeExisting(*cardA);
    Tween::removeExisting(*cardB);
    auto& rectA = plat::RectTransform::of(*cardA);
    auto& rectB = plat::RectTransform::of(*cardB);
    // Taken at each slide, as a wide window's layout moves the card's rest line.
    restA_ = {0, rectA.anchoredPosition().y};
    rectA.setAnchoredPosition(restA_);
    // For the next card with a distance of 1000, a is -1000: B starts at 1000 and ends at 0 while
    // A goes from 0 to -1000. The previous card mirrors this.
    rectB.setAnchoredPosition({restA_.x - a, restA_.y});
    const float localA = rectA.localPosition().x, localB = rectB.localPosition().x;
    cardA->add<Tween>().tween(cardMoveSpeed, localA, localA + a, Tween::LINEAR, Tween::LOCALX, Tween::NO_REVERSE);
    Tween& incoming = cardB->add<Tween>();
    // Only B's tween carries the handler; both run for the same number of frames, so the slide is
    // finished once.
    incoming.ON_COMPLETE.subscribe(this, &CardGesture::onCardNextTweenComplete);
    incoming.tween(cardMoveSpeed, localB, localB + a, Tween::LINEAR, Tween::LOCALX, Tween::NO_REVERSE);
}

// Hands the display back from B to A. A receives the new card and returns to the rest line, where
// B has just stopped, and B is parked to the side and switched off, ready for the next slide.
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
    // The new card starts on the default face, whichever face the former card was left on.
    updateBacksFirst();
    if (card)
        run(hooks.updateColourDot, paletteIndex(card->colorID));
    showComment(false);
    // Back on the rest line; the local y would differ from the anchored y wherever the anchors do not meet the
    // parent's pivot, and writing it as anchored y moved the card further down at every slide.
    if (cardA)
        plat::RectTransform::of(*cardA).setAnchoredPosition(restA_);
    if (cardB) {
        plat::RectTransform::of(*cardB).setAnchoredPosition({restA_.x + cardFarDistance, restA_.y});
        cardB->setActive(false);
    }
    // Unlocked before the event and the speech, so that listeners and speakAfterSlide() find a
    // viewer that accepts steps again.
    setCanSwipe(true);
    isAnimating = false;
    ON_SWIPE_END.raise({});
    speakAfterSlide();
}

// ---- showing ----

Card* CardGesture::shownCard() const {
    Folder* folder = workingFolder();
    const std::vector<int>& deck = deckInUse();
    // Both indices are tested: swipeIndex_ against the deck, then cardIndex_ against the folder,
    // whose card list can have changed since the deck was built.
    if (!folder || deck.empty() || swipeIndex_ < 0 || swipeIndex_ >= int(deck.size()))
        return nullptr;
    if (cardIndex_ < 0 || cardIndex_ >= cardCount(*folder))
        return nullptr;
    return (*folder->cards)[std::size_t(cardIndex_)].get();
}

void CardGesture::clampSwipeIndex() {
    // Position 7 in a deck of 5 becomes 4. For an empty deck the upper bound is -1 and the outer
    // max gives 0, so the result is never negative.
    swipeIndex_ = std::max(0, std::min(swipeIndex_, int(deckInUse().size()) - 1));
}

void CardGesture::setCardIndexWithCurrentFlipOrderSetting() {
    const std::vector<int>& deck = deckInUse();
    // A position outside the deck leaves cardIndex_ as it was.
    if (swipeIndex_ >= 0 && swipeIndex_ < int(deck.size()))
        cardIndex_ = deck[std::size_t(swipeIndex_)];
}

void CardGesture::fillCardView(plat::GameObject& view, Card& card) {
    // The id -1 is replaced in the card itself. Another id outside the palette, such as 15, stays
    // stored and is only shown as entry 0.
    if (card.colorID == -1)
        card.colorID = 0;
    run(hooks.fillCardView, view, card, paletteIndex(card.colorID));
}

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
        // With a single card the lower buttons sit at y 40, otherwise at 0.
        lower.setAnchoredPosition({lower.anchoredPosition().x, length == 1 ? 40.f : 0.f});
    }
    plat::CanvasGroup* filters = filtersMenuButtons ? filtersMenuButtons->get<plat::CanvasGroup>() : nullptr;
    plat::Button* filtersButton = filtersMenuButtons ? filtersMenuButtons->get<plat::Button>() : nullptr;
    // An empty deck ends here, before any card is looked up and without raising ON_SWIPE_END.
    if (length == 0) {
        if (cardObjectContainer)
            cardObjectContainer->setActive(false);
        if (folderProgress)
            folderProgress->setText("0/0");
        if (noCardsWarning)
            noCardsWarning->setActive(true);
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
    // Undoes what the empty case dimmed or disabled, since the deck may have filled again after a
    // filter or option change.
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
    // The deck may have shrunk since the last display, so the position is clamped before it is
    // used to look up the card.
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
    updateBacksFirst();
    run(hooks.updateColourDot, paletteIndex(card->colorID));
    // Raised although nothing slid, so listeners follow the shown card here as they do after a
    // swipe.
    ON_SWIPE_END.raise({});
}

void CardGesture::refreshCurrent() {
    if (!workingFolder())
        return;
    // Read before setData(), which puts both views on the default face through updateBacksFirst().
    const bool showedBack = getCardFlipState() == CardFlip::State::Back;
    clampSwipeIndex();
    setData(swipeIndex_);
    if (showedBack && cardA)
        if (CardFlip* flip = cardA->get<CardFlip>())
            flip->setStateImmediate(CardFlip::State::Back);
}

void CardGesture::refreshData() {
    // The deck comes first, because setData() takes its length, position and card from it.
    applySettings();
    setData(swipeIndex_);
}

CardFlip::State CardGesture::getCardFlipState() {
    // Being static, it answers for the registered viewer; without a viewer, a view A or a flip
    // component the answer is Front.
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
    Card* card = shownCard();
    if (!card)
        return;
    std::string text = PhotoSettings::write(spriteName, percentageX, percentageY, imageScale, imageRotation);
    // The face in view decides which of the two strings is replaced; the other face keeps its
    // photo.
    if (getCardFlipState() == CardFlip::State::Back) {
        card->imageUriB = std::move(text);
        if (CardFlip* flip = cardA ? cardA->get<CardFlip>() : nullptr)
            flip->setStateImmediate(CardFlip::State::Back);
    } else {
        card->imageUriF = std::move(text);
    }
}

void CardGesture::updateBookmarkButton() {
    const Card* card = shownCard();
    const auto state =
        card && card->bookmarked ? ButtonActiveColour::State::Active : ButtonActiveColour::State::Inactive;
    for (const auto& button : bookmarkActiveColours)
        if (button)
            button->setState(state);
}

void CardGesture::updateBacksFirst() {
    // While autoplay runs, this is the first face of its face order and not the backs-first
    // option.
    const CardFlip::State face = defaultFace();
    for (const auto& view : {cardA, cardB})
        if (view)
            if (CardFlip* flip = view->get<CardFlip>())
                flip->setStateImmediate(face);
}

void CardGesture::showComment(bool shown) {
    if (!comment)
        return;
    // Alpha alone would leave an invisible memo still catching taps, so all three values change
    // together.
    if (plat::CanvasGroup* group = comment->get<plat::CanvasGroup>()) {
        group->alpha = shown ? 1.f : 0.f;
        group->interactable = shown;
        group->blocksRaycasts = shown;
    }
}

} // namespace vendrel
