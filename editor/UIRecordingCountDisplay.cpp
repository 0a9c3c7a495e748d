// UIRecordingCountDisplay: counting lists the folder, so it runs only on a save and on the slow timer.
#include "editor/UIRecordingCountDisplay.h"

#include "editor/VoiceRecorder.h"
#include "platform/scene/Time.h"
#include "ui/localisation/LocalisationData.h"
#include "ui/localisation/RtlText.h"

namespace vendrel {

// Writes the number of recordings into a localised text, once at the start, then on the recorder's
// save event and on a timer. All three go through updateLabel, which counts afresh each time. If
// no recorder exists at start, only the timer keeps the label current.
void UIRecordingCountDisplay::start() {
    updateLabel({});
    if (VoiceRecorder* recorder = VoiceRecorder::instance)
        recorder->ON_RECORDING_SAVE_COMPLETE.subscribe(this, &UIRecordingCountDisplay::updateLabel);
}

void UIRecordingCountDisplay::onDestroy() {
    if (VoiceRecorder* recorder = VoiceRecorder::instance)
        recorder->ON_RECORDING_SAVE_COMPLETE.unsubscribe(this, &UIRecordingCountDisplay::updateLabel);
}

void UIRecordingCountDisplay::update() {
    time += plat::Time::deltaTime;
    if (time < refreshSeconds)
        return;
    time = 0;
    updateLabel({});
}

// The parameter is there to fit the save event and is not used, so other callers pass an empty
// string.
void UIRecordingCountDisplay::updateLabel(const std::string&) {
    currentAmount = VoiceRecorder::getTotalVoiceRecordingsCount();
    std::string text = LocalisationData::get("recordingCurrentCount");
    const std::string count = std::to_string(currentAmount);
    // The search resumes behind the inserted digits. The 7 is the length of "<count>".
    for (std::size_t at = text.find("<count>"); at != std::string::npos; at = text.find("<count>", at + count.size()))
        text.replace(at, 7, count);
    // Right-to-left handling comes last so that it sees the finished text, digits included.
    if (label)
        label->setText(RtlText::runRTLSupport(text));
}

} // namespace vendrel
