// CardGesture's autoplay: the timer and speech modes that step through the deck, the face orders, and what a
// slide, a flip or a hand swipe means for autoplay and for automatic speech.
#include <cmath>

#include "model/Folder.h"
#include "model/SaveData.h"
#include "platform/gui/Label.h"
#include "platform/scene/Time.h"
#include "platform/store/Preferences.h"
#include "study/AutoPlayManager.h"
#include "study/AutoplaySpeedSetting.h"
#include "study/CardGesture.h"
#include "study/TTSManager.h"
#include "ui/analytics/KPI.h"
#include "ui/animation/GoToAndPlay.h"
#include "ui/localisation/Localisable.h"
#include "ui/localisation/LocalisationData.h"

namespace vendrel {

namespace {

// Steps through the deck without a hand, in one of two modes that share onAutoplayStateFlip() and
// onAutoplayStateNext(). In timer mode advanceAutoplayTimer() counts frame time and takes a step
// at each pause. In speech mode the end of an utterance starts a delayed call, whose step flips or
// slides the card. autoPlayState records the last step done on the current card, and
// autoPlayFaceState decides which faces it shows. Hand moves and taps adjust that state so
// autoplay goes on from what is on screen.
bool autoplayRuns() {
    return AutoPlayManager::instance && AutoPlayManager::instance->isPlayingAutoplay;
}

bool speechMode() {
    return AutoPlayManager::instance && AutoPlayManager::instance->autoplayWithSoundIsOn == 1;
}

bool twoFaces(CardGesture::AutoPlayFaceState order) {
    return order == CardGesture::AutoPlayFaceState::FrontBack || order == CardGesture::AutoPlayFaceState::BackFront;
}

void stopSpeech() {
    if (TTSManager::instance)
        TTSManager::instance->stop();
}

} // namespace

CardFlip::State CardGesture::firstFace(AutoPlayFaceState order) {
    return order == AutoPlayFaceState::FrontBack || order == AutoPlayFaceState::FrontOnly ? CardFlip::State::Front
                                                                                          : CardFlip::State::Back;
}

std::string CardGesture::delayLabel(float seconds) {
    // 1.25 gives 125 and reads "1", separator, "25"; 0.5 gives 50 and reads as separator and "5";
    // 1.05 keeps its inner zero; 0.004 rounds to 0 and gives an empty label.
    const long long hundredths = std::llround(double(seconds) * 100); // halves away from zero
    if (hundredths <= 0)
        return "";
    std::string text = hundredths >= 100 ? std::to_string(hundredths / 100) : "";
    const int fraction = int(hundredths % 100);
    if (fraction != 0) {
        text += LocalisationData::decimalSeparator();
        text += char('0' + fraction / 10);
        if (fraction % 10 != 0)
            text += char('0' + fraction % 10);
    }
    return text;
}

// ---- lifecycle ----

void CardGesture::startAutoplay() {
    autoplaySpeedSetting = gameObject().get<AutoplaySpeedSetting>();
    if (autoplaySpeedSetting) {
        autoplaySpeedSetting->ON_CHANGE.subscribe(this, &CardGesture::onAutoplaySpeedChange);
        // ON_CHANGE only tells of later changes, so the present value is copied once here.
        autoPlayDelayTime = autoplaySpeedSetting->speedValue;
    }
    if (TTSManager::instance)
        TTSManager::instance->ON_SPEECH_COMPLETE.subscribe(this, &CardGesture::onTTSSpeechAutoComplete);
    showAutoplayButtons();
}

void CardGesture::stopAutoplaySubscriptions() {
    if (autoplaySpeedSetting)
        autoplaySpeedSetting->ON_CHANGE.unsubscribe(this, &CardGesture::onAutoplaySpeedChange);
    if (TTSManager::instance)
        TTSManager::instance->ON_SPEECH_COMPLETE.unsubscribe(this, &CardGesture::onTTSSpeechAutoComplete);
}

void CardGesture::onAutoplaySpeedChange() {
    if (autoplaySpeedSetting)
        autoPlayDelayTime = autoplaySpeedSetting->speedValue;
}

// ---- start, stop, face order ----

void CardGesture::onAutoPlay() {
    // An empty deck refuses a start but not a stop.
    if (!autoPlay && deckInUse().empty())
        return;
    autoPlay = !autoPlay;
    // Set before updateBacksFirst() below, because defaultFace() uses the face order only once
    // this flag is on.
    if (AutoPlayManager::instance)
        AutoPlayManager::instance->isPlayingAutoplay = autoPlay;
    cancelSpeechStep();
    if (!autoPlay) {
        if (autoplayDelayLabel)
            autoplayDelayLabel->setText("");
    } else {
        updateBacksFirst();
        ON_SWIPE_END.raise({}); // the speech picker takes the shown face
        // Started on the last card, autoplay begins again at the first: in a deck of 5, position 4
        // goes to 0.
        if (swipeIndex() >= int(deckInUse().size()) - 1) {
            setSwipeIndex(0);
            setData(0);
        }
        // The press that started autoplay must not go on to count as a swipe.
        isDown = false;
    }
    showAutoplayButtons();
    togglePlayPauseAutoplay();
    resetWordListGuid();
    KPI::log(std::string("autoplay_") + (autoPlay ? "True" : "False"));
}

// Resets the clock, the step and any pending speech step, so that nothing of this run carries over
// into the next. It may be called when autoplay is already off.
void CardGesture::endAutoPlay() {
    if (autoplayDelayLabel)
        autoplayDelayLabel->setText("");
    autoPlayTime = 0;
    autoPlayState = AutoPlayState::None;
    autoPlay = false;
    cancelSpeechStep();
    if (AutoPlayManager::instance)
        AutoPlayManager::instance->endAutoPlay();
    isDown = false;
    showAutoplayButtons();
}

void CardGesture::togglePlayPauseAutoplay() {
    if (AutoPlayManager::instance)
        AutoPlayManager::instance->togglePlayPauseAutoplay();
}

void CardGesture::onAutoplayFaceChange() {
    // The new order starts from its first step on the card in view.
    autoPlayState = AutoPlayState::None;
    // Goes round the four orders by number: 3 plus 1 is 4, and its remainder 0 is FrontBack again.
    autoPlayFaceState = AutoPlayFaceState((int(autoPlayFaceState) + 1) % 4);
    setBothFaces(firstFace(autoPlayFaceState));
    // The enum value is also the picture index and the end of the text key, for example
    // "faceState2" for BackOnly, so renumbering the enum would change both.
    const int order = int(autoPlayFaceState);
    const std::string button = FACE_BUTTON;
    if (plat::GameObject* icon = gameObject().find(button + "/Image icon"))
        if (GoToAndPlay* pictures = icon->get<GoToAndPlay>())
            pictures->setIndex(order);
    if (plat::GameObject* text = gameObject().find(button + "/Text"))
        if (Localisable* localisable = text->get<Localisable>()) {
            localisable->key = "faceState" + std::to_string(order);
            localisable->refresh();
        }
    ON_SWIPE_END.raise({});
}

CardFlip::State CardGesture::defaultFace() const {
    // Running autoplay overrides the backs-first option.
    if (autoplayRuns())
        return firstFace(autoPlayFaceState);
    return backsFirst() ? CardFlip::State::Back : CardFlip::State::Front;
}

void CardGesture::setBothFaces(CardFlip::State face) {
    for (const auto& view : {cardA, cardB})
        if (view)
            if (CardFlip* flip = view->get<CardFlip>())
                flip->setStateImmediate(face);
}

void CardGesture::showAutoplayButtons() {
    if (playSpeechButton)
        playSpeechButton->setActive(!autoPlay);
    if (stopAutoplayButton)
        stopAutoplayButton->setActive(autoPlay);
}

// ---- the two steps ----

void CardGesture::onAutoplayStateFlip() {
    CardFlip* flip = cardA ? cardA->get<CardFlip>() : nullptr;
    if (!flip)
        return;
    // Turns to the second face of a two-face order: BackFront ends on the front, FrontBack on the
    // back. The one-face orders name their own face.
    const bool toFront =
        autoPlayFaceState == AutoPlayFaceState::FrontOnly || autoPlayFaceState == AutoPlayFaceState::BackFront;
    flip->setState(toFront ? CardFlip::State::Front : CardFlip::State::Back);
    subscribeFlipComplete(*flip);
    ON_FLIP.raise(flip->state());
}

void CardGesture::onAutoplayStateNext() {
    // The last card has no successor, so the step ends autoplay instead.
    if (swipeIndex() >= int(deckInUse().size()) - 1) {
        endAutoPlay();
        return;
    }
    // The same sequence as moveTo(), but without afterHandMove(), which would reset the step and
    // cancel speech as if a hand had moved the card.
    setSwipeIndex(swipeIndex() + 1);
    ON_SWIPE_START.raise("left");
    setCardIndexWithCurrentFlipOrderSetting();
    readyCardsForMove(true);
}

// ---- timer mode ----

void CardGesture::advanceAutoplayTimer() {
    if (!autoplayRuns() || speechMode())
        return;
    // The clock runs on while a step is blocked, so an overdue step is taken in the first free
    // frame.
    autoPlayTime += plat::Time::deltaTime;
    // A step that comes due while something holds swiping (the pause slider, the scrubber, a slide) waits for it.
    const bool due = autoPlayTime >= autoPlayDelayTime && !stepBlocked();
    const auto showClock = [this] {
        if (autoplayDelayLabel)
            autoplayDelayLabel->setText(delayLabel(autoPlayTime));
    };
    if (twoFaces(autoPlayFaceState)) {
        // With a pause of 1 second the card flips at 1 and slides at 2. The Next case then only
        // restarts the clock in the following frame, so the new card's first pause includes its
        // slide.
        switch (autoPlayState) {
        case AutoPlayState::None:
            showClock();
            if (due) {
                autoPlayState = AutoPlayState::Flip;
                autoPlayTime = 0;
                onAutoplayStateFlip();
            }
            break;
        case AutoPlayState::Flip:
            showClock();
            if (due) {
                // Set before the call, because at the last card endAutoPlay() puts the state back
                // to None and a later assignment would overwrite that.
                autoPlayState = AutoPlayState::Next;
                autoPlayTime = 0;
                onAutoplayStateNext();
                if (autoplayDelayLabel)
                    autoplayDelayLabel->setText(LocalisationData::formatDecimal(autoPlayDelayTime));
            }
            break;
        case AutoPlayState::Next:
            autoPlayState = AutoPlayState::None;
            autoPlayTime = 0;
            break;
        }
        return;
    }
    if (!due)
        return;
    autoPlayTime = 0;
    // With a pause of 1 second the first slide comes at 1, the blank wait ends at 2 and the next
    // slide comes at 3.
    if (autoPlayState == AutoPlayState::Next) {
        autoPlayState = AutoPlayState::None; // the second pause of a one-face card: a blank wait
    } else {
        autoPlayState = AutoPlayState::Next;
        onAutoplayStateNext();
    }
}

// ---- speech mode ----

void CardGesture::onTTSSpeechAutoComplete() {
    cancelInvoke("onTTSSpeechAutoDelayEnded"); // one pending step at a time
    waitingForTTSDelay = true;
    // Called by the name registered in methods(). The delay starts after any finished utterance;
    // whether a step follows is decided in onAutoplaySpeechComplete().
    invoke("onTTSSpeechAutoDelayEnded", autoPlayDelayTime);
}

void CardGesture::updateSpeechPauseLabel() {
    if (!waitingForTTSDelay)
        return;
    // This clock only feeds the label; the step itself is timed by the delayed call.
    waitingForTTSDelayTime += plat::Time::deltaTime;
    if (autoplayDelayLabel)
        autoplayDelayLabel->setText(delayLabel(waitingForTTSDelayTime));
}

void CardGesture::onTTSSpeechAutoDelayEnded() {
    waitingForTTSDelayTime = 0;
    waitingForTTSDelay = false;
    if (autoplayDelayLabel)
        autoplayDelayLabel->setText("");
    if (stepBlocked())
        speechStepPending_ = true; // taken in the first frame swiping is allowed again
    else
        onAutoplaySpeechComplete();
}

void CardGesture::runPendingSpeechStep() {
    if (!speechStepPending_)
        return;
    // Cleared before the step runs, so one pending step is taken only once.
    speechStepPending_ = false;
    onAutoplaySpeechComplete();
}

void CardGesture::onAutoplaySpeechComplete() {
    // Speech also ends outside autoplay, and autoplay may have stopped or changed mode during the
    // pause; such a completion takes no step.
    if (!autoPlay || !autoplayRuns() || !speechMode())
        return;
    switch (autoPlayFaceState) {
    case AutoPlayFaceState::FrontBack:
    case AutoPlayFaceState::BackFront:
        // In FrontBack, the end of the front's speech finds None and flips; the end of the back's
        // finds Flip and slides on.
        if (autoPlayState == AutoPlayState::Flip) {
            autoPlayState = AutoPlayState::Next;
            onAutoplayStateNext();
        } else {
            // From Next the card starts over at None, which flips.
            autoPlayState = AutoPlayState::Flip;
            onAutoplayStateFlip();
        }
        break;
    case AutoPlayFaceState::FrontOnly:
        onAutoplayStateNext();
        break;
    case AutoPlayFaceState::BackOnly:
        onAutoplayStateNext();
        // The incoming view must show its back during the slide already, as updateBacksFirst()
        // sets the faces only when the slide ends.
        setBothFaces(CardFlip::State::Back);
        break;
    }
}

void CardGesture::cancelSpeechStep() {
    // Clears both forms a waiting step can take: the delayed call and the flag left when that call
    // came while steps were blocked.
    cancelInvoke("onTTSSpeechAutoDelayEnded");
    waitingForTTSDelay = false;
    waitingForTTSDelayTime = 0;
    speechStepPending_ = false;
}

// ---- hand moves, slide and flip ends, leaving the viewer ----

void CardGesture::afterHandMove(bool moved) {
    if (!moved)
        return;
    // The card reached by hand gets a full pause and begins at its first step.
    autoPlayTime = 0;
    autoPlayState = AutoPlayState::None;
    if (!autoplayRuns())
        return;
    // The new card is spoken when its slide ends; what was pending for the old one is dropped.
    if (speechMode()) {
        cancelSpeechStep();
        stopSpeech();
    }
    // No null test is needed, as autoplayRuns() has just found the instance.
    AutoPlayManager::instance->refreshControls();
}

void CardGesture::afterTapFlip(bool flipped, CardFlip::State state) {
    if (flipped && autoPlay && autoplayRuns()) {
        if (speechMode()) {
            cancelSpeechStep();
            stopSpeech();
        }
        AutoPlayManager::instance->refreshControls();
    }
    // A tap counts as autoplay's own flip: in FrontBack a card turned to its back is at Flip, so
    // the next step slides on, and one turned to the front will be flipped again.
    autoPlayState = state == CardFlip::State::Back ? AutoPlayState::Flip : AutoPlayState::None;
}

void CardGesture::speakAfterSlide() {
    // During autoplay the manager decides whether to speak; otherwise the automatic speech
    // preference does.
    if (autoPlay) {
        if (AutoPlayManager::instance)
            AutoPlayManager::instance->playIfEnabled();
    } else if (plat::Preferences::getInt(AUTOMATIC_TTS_KEY) == 1 && TTSManager::instance) {
        TTSManager::instance->speak();
    }
}

void CardGesture::speakAfterFlip() {
    // playIfEnabled() stands first in the condition so that it is called on every card, not just
    // the last. Autoplay ends here only if it returned true.
    if (autoPlay) {
        // The last card's second face is spoken, and autoplay is over.
        if (AutoPlayManager::instance && AutoPlayManager::instance->playIfEnabled() &&
            swipeIndex() >= int(deckInUse().size()) - 1)
            endAutoPlay();
    } else if (plat::Preferences::getInt(AUTOMATIC_TTS_KEY) == 1 && TTSManager::instance) {
        TTSManager::instance->speak();
    }
}

void CardGesture::stopSpeechAndAutoplay() {
    // Speech stops first, so endAutoPlay() also cancels any step scheduled up to that point.
    stopSpeech();
    endAutoPlay();
}

} // namespace vendrel
