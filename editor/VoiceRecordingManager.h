// VoiceRecordingManager: the voice recordings of card sides: opens the recorder panel for a side once the
// microphone may be used, turns its buttons into recorder operations, attaches saved takes to the side, plays a
// side's recording for study (it serves RecordingPlayback), and tells the user every outcome.
#pragma once
#include <string>

#include "media/RecordingPlayback.h"
#include "platform/gui/Button.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/MethodTable.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Template.h"

namespace plat {
struct Color;
}

namespace vendrel {

struct Card;
class MicrophonePermission;
class Popup;
class VoiceRecorder;

class VoiceRecordingManager : public plat::Component, public RecordingPlayback {
public:
    using Mode = RecordingPlayback::Mode;

    static inline VoiceRecordingManager* instance = nullptr;

    // Scene values.
    plat::Template recorderTemplate;
    plat::Template recordingsInspectorTemplate;
    plat::Ref<plat::Button> buttonAddFront, buttonAddBack;
    plat::Ref<VoiceRecorder> voiceRecorder;
    plat::Ref<MicrophonePermission> microphonePermission; // the one on this object when unset
    // Asks, after a refusal, whether to open the sound settings; without it the refusal is a floating message.
    plat::Ref<Popup> refusalPopup;

    plat::Ref<plat::GameObject> recorderInstance;
    bool isPlaying = false;   // the recorder's, as of this frame
    bool isRecording = false; // the recorder's, as of this frame
    Mode mode = Mode::Front;

    void addRecordingFront();
    void addRecordingBack();
    void onShowRecorder();
    void setMode(Mode m) override { mode = m; }

    // The recorder panel's buttons.
    void onHideRecorder();
    void onStartRecording();
    void onStopRecording() override;
    void onPlayRecording();
    void onDeleteRecording();
    void onOpenRecordingsInspector();

    // Study: plays a named file of the recordings folder (a running capture is stopped and saved first).
    void onPlayVoiceMemo(const std::string& fileName) override;
    bool isPlayingVoiceMemo() const override { return isPlaying; }
    // The current side's file name; empty when it has none.
    std::string getCurrentRecordingName() const;
    // The card the viewer shows, which is also the card the editor edits; null when there is none.
    static Card* currentCard();
    // Attaches the file to the current side, or detaches it when the side names it already; saves.
    void assignExistingRecording(const std::string& fileName);

    static void methods(plat::MethodTable<VoiceRecordingManager>& t) {
        t.add("addRecordingFront", &VoiceRecordingManager::addRecordingFront);
        t.add("addRecordingBack", &VoiceRecordingManager::addRecordingBack);
        t.add("onHideRecorder", &VoiceRecordingManager::onHideRecorder);
        t.add("onStartRecording", &VoiceRecordingManager::onStartRecording);
        t.add("onStopRecording", &VoiceRecordingManager::onStopRecording);
        t.add("onPlayRecording", &VoiceRecordingManager::onPlayRecording);
        t.add("onDeleteRecording", &VoiceRecordingManager::onDeleteRecording);
        t.add("onOpenRecordingsInspector", &VoiceRecordingManager::onOpenRecordingsInspector);
    }

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    VoiceRecorder* recorder() const;
    std::string* currentSide() const;
    void setCurrentSide(const std::string& fileName);
    void createRecorderInstance();
    void onPermissionState(bool isGranted);
    static void show(const char* key, bool green = false);

    void onSaveFileComplete(const std::string& fileName);
    void onSaveFileFail(const std::string& path);
    void onFileLoadComplete();
    void onFileLoadFail();
    void onFileDeleteComplete();
    void onFileDeleteFail();
};

} // namespace vendrel
