// UiRecordingButtonColor: follows the manager's copies of the recorder's state, one frame behind it.
#include "editor/UiRecordingButtonColor.h"

#include "editor/VoiceRecordingManager.h"

namespace vendrel {

void UiRecordingButtonColor::update() {
    const VoiceRecordingManager* manager = VoiceRecordingManager::instance;
    if (!manager || reactiveState == ReactiveState::None || !img)
        return;
    const bool running = reactiveState == ReactiveState::Record ? manager->isRecording : manager->isPlaying;
    if (!isActive && running) {
        originalColor = img->color;
        img->color = activeColor;
        isActive = true;
    } else if (isActive && !running) {
        img->color = originalColor;
        isActive = false;
    }
}

} // namespace vendrel
