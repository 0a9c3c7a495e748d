// RecordingLoaderUI: only tells, in the switched-off log, which of its controls the scene left unset.
#include "editor/RecordingLoaderUI.h"

#include <algorithm>
#include <cctype>

#include "editor/VoiceRecorder.h"
#include "platform/store/DataFolder.h"
#include "ui/analytics/DebugLogs.h"

namespace vendrel {

// Passes a typed file name to the voice recorder. The button and loadRecording both end in
// onLoadButtonClick, which reads the field, so the field's text decides what is loaded. Each
// control may be unset and is tested before use.
void RecordingLoaderUI::start() {
    if (!fileNameInputField)
        DebugLogs::LogError("RecordingLoaderUI: no file name field");
    if (!loadButton)
        DebugLogs::LogError("RecordingLoaderUI: no load button");
    if (!voiceRecorder)
        DebugLogs::LogError("RecordingLoaderUI: no voice recorder");
}

void RecordingLoaderUI::onLoadButtonClick() {
    const std::string text = fileNameInputField ? fileNameInputField->text() : std::string();
    // all_of is true for an empty string, so an empty or absent field stops here too. The unsigned
    // char parameter matters because isspace is undefined for negative values.
    if (std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); })) {
        DebugLogs::LogWarning("RecordingLoaderUI: no file name");
        return;
    }
    if (voiceRecorder)
        voiceRecorder->loadRecordingFromFile(text);
}

// Without a field the name has nowhere to go, and the click handler then finds blank text and
// loads nothing.
void RecordingLoaderUI::loadRecording(const std::string& filename) {
    if (fileNameInputField)
        fileNameInputField->setText(filename);
    onLoadButtonClick();
}

std::filesystem::path RecordingLoaderUI::getFilePathForDebugging(const std::string& filename) {
    return plat::DataFolder::path() / filename;
}

} // namespace vendrel
