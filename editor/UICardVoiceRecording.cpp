// UICardVoiceRecording: the button follows the viewer's flips and card changes; the manager does the audio work.
#include "editor/UICardVoiceRecording.h"

#include "editor/VoiceRecorder.h"
#include "editor/VoiceRecordingManager.h"
#include "model/Card.h"
#include "study/CardGesture.h"

namespace vendrel {
namespace {

bool showsFront() {
    return CardGesture::getCardFlipState() == CardFlip::State::Front;
}

} // namespace

void UICardVoiceRecording::start() {
    // Without a viewer there is nothing to follow, and the button keeps the state of the single
    // updateLoad below, which is needed anyway because no event has come yet.
    if (CardGesture* viewer = CardGesture::instance) {
        viewer->ON_FLIP.subscribe(this, &UICardVoiceRecording::onFlip);
        viewer->ON_SWIPE_END.subscribe(this, &UICardVoiceRecording::onSwipEnd);
    }
    updateLoad();
}

// Takes back the subscriptions of start, so the viewer does not call a destroyed component.
void UICardVoiceRecording::onDestroy() {
    if (CardGesture* viewer = CardGesture::instance) {
        viewer->ON_FLIP.unsubscribe(this, &UICardVoiceRecording::onFlip);
        viewer->ON_SWIPE_END.unsubscribe(this, &UICardVoiceRecording::onSwipEnd);
    }
}

void UICardVoiceRecording::onPlayPress() {
    VoiceRecordingManager* manager = VoiceRecordingManager::instance;
    if (!manager)
        return;
    // Set at each press, before playing or stopping, because the card may have been flipped since
    // the last one.
    manager->mode = showsFront() ? VoiceRecordingManager::Mode::Front : VoiceRecordingManager::Mode::Back;
    if (manager->isPlaying)
        manager->onStopRecording();
    else
        manager->onPlayRecording();
}

void UICardVoiceRecording::onFlip(CardFlip::State) {
    // The state passed in is not used; updateLoad asks the viewer itself, so flips, swipes and the
    // first load share one path.
    updateLoad();
}

void UICardVoiceRecording::onSwipEnd(std::string_view) {
    updateLoad();
}

void UICardVoiceRecording::updateLoad() {
    if (!buttonObject)
        return;
    const Card* card = VoiceRecordingManager::currentCard();
    const std::string* name = card ? (showsFront() ? &card->recordingF : &card->recordingB) : nullptr;
    // The order of the tests spares the file check when there is no card or the side names no
    // recording.
    buttonObject->setActive(name && !name->empty() && VoiceRecorder::fileExists(*name));
}

} // namespace vendrel
