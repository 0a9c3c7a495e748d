// VoiceRecorder: the app's one audio engine for voice recordings: captures the microphone, trims and writes takes
// as WAV files of the recordings folder (VoiceRecordingFiles), loads them back, plays and deletes them. It tells
// every outcome through its events and shows nothing itself.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "media/VoiceRecordingFiles.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/MethodTable.h"
#include "platform/scene/Ref.h"

namespace vendrel {

class WaveformDisplay;

class VoiceRecorder : public plat::Component, public VoiceRecordingFiles {
public:
    using EventHandlerSave = plat::Event<const std::string&>;
    using EventHandlerLoad = plat::Event<>;

    static constexpr std::string_view RECORDING_PERMISSION = "android.permission.RECORD_AUDIO";
    static inline VoiceRecorder* instance = nullptr;

    std::shared_ptr<plat::AudioClip> recordingClip;
    std::string microphoneDeviceName;
    int sampleRate = 16000;
    int maxRecordingLengthSec = 60;
    float recordingElapsedTime = 0;
    plat::Ref<plat::AudioSource> audioSource;
    plat::Ref<WaveformDisplay> waveformDisplay;
    std::vector<float> liveSampleBuffer;
    int liveSampleBufferSize = 1024;

    EventHandlerSave ON_RECORDING_SAVE_COMPLETE; // the file's name, without folder
    EventHandlerSave ON_RECORDING_SAVE_FAILED;   // the full path that could not be written
    EventHandlerLoad ON_RECORDING_LOAD_COMPLETE, ON_RECORDING_LOAD_FAILED;
    EventHandlerLoad ON_RECORDING_DELETE_COMPLETE, ON_RECORDING_DELETE_FAILED;

    bool isRecording() const { return isRecording_; }
    void setIsRecording(bool value) { isRecording_ = value; }
    bool isPlaying() const { return isPlayingAudio(); }
    bool isPlayingAudio() const;

    // Prepares a capture: the first listed device, the player, a fresh live window, and a second look for a
    // device after a second.
    void getMicrophones();
    void delayedMicrophoneCheck();
    // Refused (the recorder stays idle) without a device, without the permission or when the capture does not
    // start.
    void startRecording();
    // Stops a capture (its take is trimmed and saved) or a playback; nothing when idle.
    void stopAction();
    // Plays the clip; false when there was nothing to play or no sound device to play on.
    bool playRecording();
    // Loads a name of the recordings folder, or a full path inside it, on a later frame; the load events tell how
    // it ended. Loading does not play.
    void loadRecordingFromFile(const std::string& filename);
    void deleteFile(const std::string& filename, bool isSilent);

    static void methods(plat::MethodTable<VoiceRecorder>& t) {
        t.add("delayedMicrophoneCheck", &VoiceRecorder::delayedMicrophoneCheck);
        t.add("stopAction", &VoiceRecorder::stopAction);
    }

protected:
    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    void takeFirstDevice();
    void saveAudioClipToFile(const std::shared_ptr<plat::AudioClip>& clip, const std::string& filename);
    plat::Routine loadAudioClip(std::filesystem::path path);
    void drawLive(WaveformDisplay& display);

    bool isRecording_ = false;
};

} // namespace vendrel
