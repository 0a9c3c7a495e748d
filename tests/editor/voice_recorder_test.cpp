// The voice recorder of the real scene: takes trimmed and written as WAV files, empty takes, refusals, loads,
// deletes, the count, and names that must not reach outside the recordings folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/VoiceRecorder.h"
#include "platform/media/WavFile.h"
#include "platform/scene/Clock.h"
#include "platform/store/DataFolder.h"
#include "testing/Harness.h"
#include "tests/support/FakeAudioDevices.h"
#include "tests/support/TempFolder.h"

namespace vendrel {
namespace {
namespace fs = std::filesystem;

// Drives the recorder with a fake microphone, a fake output and a fixed clock, and notes its save,
// load and delete events as text, so a test can check which came and in what order. A take runs
// through startRecording, a feed of samples and stopAction, which has trimmed, saved and reported
// it by the time it returns. Loading an existing file ends on a later frame and needs a step
// before events is read; deletes and missing files report at once. Existence checks, loads and
// deletes all refuse names that lead out of the folder.
class Recorder : public ::testing::Test {
protected:
    Recorder() {
        plat::Clock::install(&clock);
        recorder.ON_RECORDING_SAVE_COMPLETE.subscribe([this](const std::string& name) { events.push_back("saved " + name); });
        recorder.ON_RECORDING_SAVE_FAILED.subscribe([this](const std::string& path) { events.push_back("save failed " + path); });
        recorder.ON_RECORDING_LOAD_COMPLETE.subscribe([this] { events.push_back("loaded"); });
        recorder.ON_RECORDING_LOAD_FAILED.subscribe([this] { events.push_back("load failed"); });
        recorder.ON_RECORDING_DELETE_COMPLETE.subscribe([this] { events.push_back("deleted"); });
        recorder.ON_RECORDING_DELETE_FAILED.subscribe([this] { events.push_back("delete failed"); });
        // Picks the fake microphone now, so a test can record without stepping a frame first.
        recorder.getMicrophones();
    }
    // The installed clock is a member of this fixture. A destructor body runs before the members
    // are destroyed, so the pointer is withdrawn while the clock still exists.
    ~Recorder() override { plat::Clock::install(nullptr); }

    fs::path folder() const { return harness.dataFolder() / "audio"; }
    void record(std::size_t samples, float value = 0.25f) {
        recorder.startRecording();
        devices.microphone.feed(samples, value);
        recorder.stopAction();
    }
    void writeTake(const std::string& name, int frames = 160) {
        const auto clip = plat::AudioClip::create("t", frames, 1, 16000);
        ASSERT_TRUE(plat::DataFolder::writeFileAtomic(folder() / name, plat::WavFile::encode(*clip)));
    }

    plat::testing::FakeAudioDevices devices;
    plat::FakeClock clock;
    testing::Harness harness;
    // Has to stand after harness, because the instance it binds to comes from the scene that
    // harness builds.
    VoiceRecorder& recorder = *VoiceRecorder::instance;
    std::vector<std::string> events;
};

TEST_F(Recorder, AStopTrimsTheTakeToWhatWasCapturedAndWritesIt) {
    recorder.startRecording();
    EXPECT_TRUE(recorder.isRecording());
    EXPECT_EQ(devices.microphone.lastFrequency, 16000);
    EXPECT_EQ(devices.microphone.lastLength, 60);
    // Without looping, the samples lie in the order they arrived, so cutting the clip at the
    // captured count keeps the whole take.
    EXPECT_FALSE(devices.microphone.lastLoop);
    devices.microphone.feed(16000, 0.5f);
    recorder.stopAction();

    // 2026-01-01 12:00 UTC as a Windows file time.
    const std::string name = "audio_134117424000000000.wav";
    // The clock stands still, so the name is known beforehand: 13411742400 seconds since 1601,
    // counted in steps of 100 nanoseconds.
    EXPECT_EQ(events, std::vector<std::string>{"saved " + name});
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_FALSE(devices.microphone.capturing());
    ASSERT_TRUE(recorder.recordingClip);
    EXPECT_EQ(recorder.recordingClip->name, "RecordedAudio");
    EXPECT_EQ(recorder.recordingClip->frames(), 16000);
    const auto bytes = plat::DataFolder::readFile(folder() / name);
    ASSERT_TRUE(bytes);
    // The header takes 44 bytes, and each of the 16000 samples takes two.
    EXPECT_EQ(bytes->size(), 44u + 32000u);
    // The first sample follows the header, low byte first. 0.5 * 32767 = 16383.5, and the fraction
    // is dropped.
    EXPECT_EQ(std::int16_t(std::uint8_t((*bytes)[44]) | std::uint8_t((*bytes)[45]) << 8), 16383);
    EXPECT_TRUE(VoiceRecorder::fileExists(name));
    EXPECT_EQ(VoiceRecorder::getTotalVoiceRecordingsCount(), 1);
}

TEST_F(Recorder, AStopBeforeAnySampleSavesNothingAndLeavesNoClip) {
    record(0);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(recorder.recordingClip);
    EXPECT_EQ(VoiceRecorder::getTotalVoiceRecordingsCount(), 0);
    // With no clip the call returns false and hands nothing to the output.
    EXPECT_FALSE(recorder.playRecording());
    EXPECT_EQ(devices.output.receivedCount(), 0u);
    recorder.stopAction(); // idle: nothing
    EXPECT_TRUE(events.empty());
}

TEST_F(Recorder, ACaptureIsRefusedWithoutDeviceOrPermissionOrWhenItWillNotStart) {
    devices.permissions.granted = false;
    recorder.startRecording();
    EXPECT_FALSE(recorder.isRecording());
    // Permission is checked before the microphone is touched, so not even an attempt is counted.
    EXPECT_EQ(devices.microphone.startCount, 0);

    devices.permissions.granted = true;
    devices.microphone.refuseStart = true;
    recorder.startRecording();
    EXPECT_FALSE(recorder.isRecording());

    devices.microphone.refuseStart = false;
    // Both the remembered name and the device list are emptied, or the recorder could go on with
    // the device chosen in the constructor.
    recorder.microphoneDeviceName.clear();
    devices.microphone.deviceNames.clear();
    recorder.getMicrophones();
    recorder.startRecording();
    EXPECT_FALSE(recorder.isRecording());
    // The one start counted is the attempt that the microphone refused; the cases without
    // permission or device never got that far.
    EXPECT_EQ(devices.microphone.startCount, 1);
    EXPECT_TRUE(events.empty());

    // A device plugged in after the recorder looked is found a second later.
    devices.microphone.deviceNames = {"USB headset"};
    // 62 frames are just over a second at 60 frames a second.
    harness.step(62);
    EXPECT_EQ(recorder.microphoneDeviceName, "USB headset");
}

TEST_F(Recorder, LoadsEndOnALaterFrameAndAMissingFileFailsAtOnce) {
    writeTake("audio_1.wav", 320);
    recorder.loadRecordingFromFile("audio_1.wav");
    EXPECT_TRUE(events.empty());
    harness.step();
    EXPECT_EQ(events, std::vector<std::string>{"loaded"});
    ASSERT_TRUE(recorder.recordingClip);
    EXPECT_EQ(recorder.recordingClip->frames(), 320);

    events.clear();
    recorder.loadRecordingFromFile((folder() / "audio_1.wav").string()); // its full path is the same file
    harness.step();
    EXPECT_EQ(events, std::vector<std::string>{"loaded"});

    events.clear();
    recorder.loadRecordingFromFile("audio_2.wav");
    // No step comes before this check: a missing file fails inside the call itself.
    EXPECT_EQ(events, std::vector<std::string>{"load failed"});

    events.clear();
    // This file exists, so the failure shows only when its content is decoded, and that takes a
    // frame.
    ASSERT_TRUE(plat::DataFolder::writeFileAtomic(folder() / "audio_3.wav", "not a sound"));
    recorder.loadRecordingFromFile("audio_3.wav");
    harness.step();
    EXPECT_EQ(events, std::vector<std::string>{"load failed"});
    // The clip of the earlier load must not stay, or a later play would sound the wrong take.
    EXPECT_FALSE(recorder.recordingClip);
}

TEST_F(Recorder, NamesThatReachOutsideTheRecordingsFolderAreMissingFiles) {
    plat::testing::TempFolder outside;
    const auto clip = plat::AudioClip::create("t", 10, 1, 16000);
    ASSERT_TRUE(plat::DataFolder::writeFileAtomic(outside / "audio_9.wav", plat::WavFile::encode(*clip)));
    // This copy makes ../audio_9.wav lead to a real sound file, so its failure below comes from
    // the refusal and not from absence.
    ASSERT_TRUE(plat::DataFolder::writeFileAtomic(harness.dataFolder() / "audio_9.wav", plat::WavFile::encode(*clip)));
    // The names cover a full path elsewhere, a plain climb, a full path that starts in the folder
    // and leaves it, and a climb hidden behind a subfolder.
    for (const std::string& name : {(outside / "audio_9.wav").string(), std::string("../audio_9.wav"),
                                    (folder() / ".." / "audio_9.wav").string(), std::string("a/../../audio_9.wav")}) {
        EXPECT_FALSE(VoiceRecorder::fileExists(name)) << name;
        events.clear();
        recorder.loadRecordingFromFile(name);
        recorder.deleteFile(name, false);
        EXPECT_EQ(events, (std::vector<std::string>{"load failed", "delete failed"})) << name;
    }
    // Both files still being there shows that the refused deletes did more than report failure:
    // they removed nothing.
    EXPECT_TRUE(fs::exists(outside / "audio_9.wav"));
    EXPECT_TRUE(fs::exists(harness.dataFolder() / "audio_9.wav"));
}

TEST_F(Recorder, DeletesTellTheirOutcomeUnlessSilent) {
    writeTake("audio_1.wav");
    writeTake("audio_2.wav");
    // An empty name raises no event even though the call is not silent.
    recorder.deleteFile("", false);
    recorder.deleteFile("audio_missing.wav", true);
    recorder.deleteFile("audio_2.wav", true);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(VoiceRecorder::fileExists("audio_2.wav"));
    recorder.deleteFile("audio_missing.wav", false);
    recorder.deleteFile("audio_1.wav", false);
    EXPECT_EQ(events, (std::vector<std::string>{"delete failed", "deleted"}));
    EXPECT_FALSE(VoiceRecorder::fileExists("audio_1.wav"));
}

TEST_F(Recorder, CountsFilesWithThePrefixAndSuffixInAnyCase) {
    // The first three match. The others fail on an extra letter in front, another ending, no
    // prefix, and a further suffix after .wav.
    for (const char* name : {"audio_1.wav", "AUDIO_2.WAV", "Audio_3.Wav", "xaudio_4.wav", "audio_5.mp3", "6.wav",
                             "audio_7.wav.bak"})
        writeTake(name);
    fs::create_directories(folder() / "audio_8.wav"); // a folder is no recording
    EXPECT_EQ(VoiceRecorder::getTotalVoiceRecordingsCount(), 3);
    fs::remove_all(folder());
    EXPECT_EQ(VoiceRecorder::getTotalVoiceRecordingsCount(), 0);
}

TEST_F(Recorder, ATakeThatCannotBeWrittenIsReportedWithItsPath) {
    fs::remove_all(folder());
    // A plain file now holds the folder's path, so nothing can be created beneath it and the save
    // has to fail.
    ASSERT_TRUE(plat::DataFolder::writeFileAtomic(folder(), "a file where the folder should be"));
    record(100);
    ASSERT_EQ(events.size(), 1u);
    // A failed save reports the full path, whereas a successful one reports the bare file name.
    EXPECT_EQ(events[0], "save failed " + (folder() / "audio_134117424000000000.wav").string());
}

TEST_F(Recorder, PlayingATakeSendsItToTheSoundDeviceAndStopEndsIt) {
    record(1600, 0.5f);
    ASSERT_TRUE(recorder.playRecording());
    EXPECT_TRUE(recorder.isPlaying());
    // The whole take is handed over inside playRecording, with no frame stepped.
    EXPECT_EQ(devices.output.receivedCount(), 1600u);
    // The call that ends a recording also ends playback.
    recorder.stopAction();
    EXPECT_FALSE(recorder.isPlaying());
}

} // namespace
} // namespace vendrel
