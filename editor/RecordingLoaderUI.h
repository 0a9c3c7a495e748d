// RecordingLoaderUI: a developer aid: loads a recording by a typed name through the recorder, so it plays as any
// other load does.
#pragma once
#include <filesystem>
#include <string>

#include "platform/gui/Button.h"
#include "platform/gui/InputField.h"
#include "platform/scene/Component.h"
#include "platform/scene/MethodTable.h"
#include "platform/scene/Ref.h"

namespace vendrel {

class VoiceRecorder;

class RecordingLoaderUI : public plat::Component {
public:
    // Scene values; the scene binds the button to onLoadButtonClick.
    plat::Ref<plat::InputField> fileNameInputField;
    plat::Ref<plat::Button> loadButton;
    plat::Ref<VoiceRecorder> voiceRecorder;

    // The typed name of the recordings folder, or a full path inside it; blank text does nothing.
    void onLoadButtonClick();
    // As a typed name and a press of the load button: what a script runs by name, also while the aid is hidden.
    void loadRecording(const std::string& filename);
    static std::filesystem::path getFilePathForDebugging(const std::string& filename);

    static void methods(plat::MethodTable<RecordingLoaderUI>& t) {
        t.add("onLoadButtonClick", &RecordingLoaderUI::onLoadButtonClick);
        t.add("loadRecording", &RecordingLoaderUI::loadRecording);
    }

protected:
    void start() override;
};

} // namespace vendrel
