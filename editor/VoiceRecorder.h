// VoiceRecorder: the app's one audio engine for voice recordings: captures the microphone, trims and writes takes
// as WAV files of the recordings folder, loads them back, plays, deletes and counts them. It tells every outcome
// through its events and shows nothing itself.
#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/media/AudioClip.h"
#include "platform/media/AudioSource.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/MethodTable.h"
#include "platform/scene/Ref.h"

namespace vendrel {

class WaveformDisplay;

class VoiceRecorder : public plat::Component {
public:
    using EventHandlerSave = plat::Event<const std::string&>;
    using EventHandlerLoad = plat::Event<>;

    static constexpr std::string_view SaveFilePrefix = "audio_";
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

    // The recordings folder: "audio" in the data folder.
    static std::filesystem::path audioStoragePath();
    static bool fileExists(const std::string& filename);
    static int getTotalVoiceRecordingsCount();
    static std::string getFileNameFromFullPath(const std::string& fullPath);
    static std::string getFullPathFromFileName(const std::string& fileName);
    // Whether a file name is a recording's: "audio_" … ".wav", either in any letter case.
    static bool isRecordingFileName(std::string_view fileName);
    // The name a take stopped at `utc` gets: "audio_" + the Windows file time in decimal + ".wav".
    static std::string fileNameFor(plat::SystemTime utc);
    // A recording's file: a bare name inside the recordings folder, or a full path that names a file directly in
    // it. Anything else (separators, "..", a path elsewhere) is nullopt, which reads as a missing file.
    static std::optional<std::filesystem::path> resolve(std::string_view filename);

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
