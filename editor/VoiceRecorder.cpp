// VoiceRecorder: captures, takes and playback of voice recordings.
#include "editor/VoiceRecorder.h"

#include <algorithm>
#include <optional>
#include <system_error>

#include "editor/WaveformDisplay.h"
#include "platform/device/RuntimePermissions.h"
#include "platform/media/Microphone.h"
#include "platform/media/WavFile.h"
#include "platform/scene/Clock.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/store/DataFolder.h"
#include "ui/analytics/DebugLogs.h"

namespace vendrel {
namespace fs = std::filesystem;
namespace {

// Runs one recorder that is idle, capturing or playing, with recordingClip as the clip shared by
// all its work. A capture fills it, stopAction swaps it for a trimmed copy and writes that to
// disk, a load replaces it from a file, and playRecording plays it. Starting, playing and loading
// begin with stopAction, so whatever was running ends first. The frame update draws the waveform
// and ends a capture at its length limit. The microphone is looked up at each use and may be null.
plat::Microphone* microphone() {
    return plat::Microphone::current();
}

} // namespace

// A folder that cannot be made is only logged, because saveAudioClipToFile tries to create it
// again before it writes.
void VoiceRecorder::awake() {
    instance = this;
    std::error_code ec;
    fs::create_directories(audioStoragePath(), ec);
    if (ec)
        DebugLogs::LogWarning("VoiceRecorder: cannot make the recordings folder: " + ec.message());
}

// A capture still running is ended without saving its take. The static instance is cleared only
// when it is this object, so a recorder that has since taken its place stays reachable.
void VoiceRecorder::onDestroy() {
    if (isRecording_)
        if (plat::Microphone* mic = microphone())
            mic->end(microphoneDeviceName);
    if (instance == this)
        instance = nullptr;
}

bool VoiceRecorder::isPlayingAudio() const {
    return audioSource && audioSource->isPlaying();
}

// With no device listed the previous name is kept; otherwise the first entry replaces it.
void VoiceRecorder::takeFirstDevice() {
    plat::Microphone* mic = microphone();
    if (!mic)
        return;
    const std::vector<std::string> devices = mic->devices();
    if (!devices.empty())
        microphoneDeviceName = devices.front();
}

void VoiceRecorder::getMicrophones() {
    takeFirstDevice();
    if (!audioSource) {
        plat::AudioSource* own = gameObject().get<plat::AudioSource>();
        audioSource = own ? own : &gameObject().add<plat::AudioSource>();
    }
    // A negative size counts as 0, since the cast to size_t would turn it into a huge one.
    liveSampleBuffer.assign(std::size_t(std::max(0, liveSampleBufferSize)), 0.f);
    // Invoked by its name as text, which has to match the entry in methods().
    invoke("delayedMicrophoneCheck", 1.0);
}

void VoiceRecorder::delayedMicrophoneCheck() {
    takeFirstDevice(); // a device plugged in late is used
}

void VoiceRecorder::startRecording() {
    stopAction();
    plat::Microphone* mic = microphone();
    if (microphoneDeviceName.empty() || !mic) {
        DebugLogs::LogWarning("VoiceRecorder: no microphone");
        return;
    }
    if (!plat::RuntimePermissions::current().hasUserAuthorizedPermission(RECORDING_PERMISSION)) {
        DebugLogs::LogWarning("VoiceRecorder: no permission to record");
        return;
    }
    std::shared_ptr<plat::AudioClip> clip = mic->start(microphoneDeviceName, false, maxRecordingLengthSec, sampleRate);
    if (!clip) {
        DebugLogs::LogWarning("VoiceRecorder: the capture did not start");
        return;
    }
    recordingClip = std::move(clip);
    // Set only once a clip exists: each refusal above returns with the flag false, which is how a
    // caller sees that nothing started.
    isRecording_ = true;
    if (waveformDisplay)
        waveformDisplay->ClearWaveform();
}

void VoiceRecorder::stopAction() {
    const bool wasPlaying = isPlayingAudio();
    const bool wasRecording = isRecording_;
    if (wasRecording) {
        plat::Microphone* mic = microphone();
        // Read before the capture is ended, because the position decides how many frames the take
        // keeps.
        const int position = mic ? mic->getPosition(microphoneDeviceName) : 0;
        if (mic)
            mic->end(microphoneDeviceName);
        recordingElapsedTime = 0;
        // Cleared before the save, so listeners of the save events already find the recorder idle.
        isRecording_ = false;
        const std::shared_ptr<plat::AudioClip> capture = std::move(recordingClip);
        recordingClip.reset();
        // Only the recorded start of the capture clip is kept. At 16000 Hz a position of 40000
        // gives a take of 2.5 seconds; with two channels that is 80000 samples to copy. At
        // position 0 nothing is saved, no event is raised and recordingClip stays null.
        if (position > 0 && capture) {
            const int frames = std::min(position, capture->frames());
            recordingClip = plat::AudioClip::create("RecordedAudio", frames, capture->channels(), capture->frequency());
            if (recordingClip)
                recordingClip->setData(capture->data().first(std::size_t(frames) * std::size_t(capture->channels())),
                                       0);
            saveAudioClipToFile(recordingClip, fileNameFor(plat::Clock::current().utcNow()));
        }
    } else if (wasPlaying) {
        audioSource->stop();
    }
    if ((wasRecording || wasPlaying) && waveformDisplay)
        waveformDisplay->ClearWaveform();
}

// If a capture was running, stopAction leaves its trimmed take in recordingClip, so that take is
// what plays.
bool VoiceRecorder::playRecording() {
    stopAction();
    if (!recordingClip || recordingClip->frames() == 0)
        return false;
    if (!audioSource) {
        plat::AudioSource* own = gameObject().get<plat::AudioSource>();
        audioSource = own ? own : &gameObject().add<plat::AudioSource>();
    }
    audioSource->clip = recordingClip;
    if (audioSource->play())
        return true;
    DebugLogs::LogWarning("VoiceRecorder: no sound device to play on");
    return false;
}

// A null or empty clip returns without either save event.
void VoiceRecorder::saveAudioClipToFile(const std::shared_ptr<plat::AudioClip>& clip, const std::string& filename) {
    if (!clip || clip->data().empty())
        return;
    const fs::path path = audioStoragePath() / filename;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    plat::StoreError error;
    if (!plat::DataFolder::writeFileAtomic(path, plat::WavFile::encode(*clip), &error)) {
        DebugLogs::LogError("VoiceRecorder: cannot write " + path.string());
        ON_RECORDING_SAVE_FAILED.raise(path.string());
        return;
    }
    ON_RECORDING_SAVE_COMPLETE.raise(filename);
}

// A name that does not resolve to a regular file fails within this call and leaves recordingClip
// alone; a failure in loadAudioClip clears it.
void VoiceRecorder::loadRecordingFromFile(const std::string& filename) {
    stopAction();
    const std::optional<fs::path> file = resolve(filename);
    if (!file || !plat::DataFolder::isRegularFile(*file)) {
        ON_RECORDING_LOAD_FAILED.raise();
        return;
    }
    startRoutine(loadAudioClip(*file));
}

// The path is taken by value because the routine outlives the caller's local variable, and a
// reference would dangle after the first suspension.
plat::Routine VoiceRecorder::loadAudioClip(fs::path path) {
    co_await plat::nextFrame(); // loads finish on a later frame, as a media request would
    const std::optional<std::string> bytes = plat::DataFolder::readFile(path, plat::WavFile::LARGEST_FILE);
    std::shared_ptr<plat::AudioClip> clip = bytes ? plat::WavFile::decode(*bytes, path.stem().string()) : nullptr;
    if (!bytes) {
        recordingClip.reset();
        ON_RECORDING_LOAD_FAILED.raise();
        co_return;
    }
    recordingClip = std::move(clip);
    if (recordingClip)
        ON_RECORDING_LOAD_COMPLETE.raise();
    else
        ON_RECORDING_LOAD_FAILED.raise();
}

// An empty name returns without an event even when isSilent is false, so a caller that needs an
// answer checks for it first.
void VoiceRecorder::deleteFile(const std::string& filename, bool isSilent) {
    if (filename.empty())
        return;
    const std::optional<fs::path> file = resolve(filename);
    if (!file || !plat::DataFolder::isRegularFile(*file)) {
        if (!isSilent)
            ON_RECORDING_DELETE_FAILED.raise();
        return;
    }
    std::error_code ec;
    // remove returns false without an error when the file is already gone, and that counts as a
    // failed delete.
    const bool removed = fs::remove(*file, ec);
    if (isSilent)
        return;
    if (removed && !ec)
        ON_RECORDING_DELETE_COMPLETE.raise();
    else
        ON_RECORDING_DELETE_FAILED.raise();
}

void VoiceRecorder::update() {
    WaveformDisplay* display = waveformDisplay.get();
    if (!display)
        return;
    if (isRecording_ && recordingClip) {
        recordingElapsedTime += plat::Time::deltaTime;
        // With the default limit of 60 seconds the capture stops at about 59.9, just before the
        // clip is full.
        if (recordingElapsedTime >= float(maxRecordingLengthSec) - 0.1f) {
            stopAction();
            return;
        }
        drawLive(*display);
        return;
    }
    if (!isPlayingAudio()) {
        display->ClearWaveform();
        return;
    }
    if (audioSource->clip && audioSource->clip->frames() > 0) {
        liveSampleBuffer.resize(std::size_t(std::max(0, liveSampleBufferSize)));
        if (!audioSource->getOutputData(liveSampleBuffer, 0))
            DebugLogs::LogWarning("VoiceRecorder: no output samples");
        else
            display->UpdateLiveWaveform(liveSampleBuffer, 1);
    }
}

// Draws a window that trails the capture position by a lag. With n = 1024 the lag is 256: at
// position 1000 only 744 frames lie behind it, so everything from the start is drawn; at 5000 the
// window starts at 5000 - 256 - 1024 = 3720. The first branch also keeps that offset from going
// negative.
void VoiceRecorder::drawLive(WaveformDisplay& display) {
    plat::Microphone* mic = microphone();
    const int position = mic ? mic->getPosition(microphoneDeviceName) : 0;
    if (position <= 0)
        return;
    const int n = liveSampleBufferSize;
    const int lag = n < 512 ? 128 : n / 4;
    const int channels = recordingClip->channels();
    if (position - lag < n) {
        std::vector<float> start(std::size_t(position) * std::size_t(channels));
        if (recordingClip->getData(start, 0))
            display.UpdateLiveWaveform(start, channels);
        else
            DebugLogs::LogWarning("VoiceRecorder: cannot read the capture");
        return;
    }
    liveSampleBuffer.resize(std::size_t(n));
    if (recordingClip->getData(liveSampleBuffer, position - lag - n))
        display.UpdateLiveWaveform(liveSampleBuffer, channels);
    else
        DebugLogs::LogWarning("VoiceRecorder: cannot read the capture");
}

} // namespace vendrel
