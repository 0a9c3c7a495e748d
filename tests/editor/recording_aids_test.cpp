// The developer aids for recordings: loading by a typed name, playing a data-folder file on its own player, and
// the refused-microphone message in each language.
#include <gtest/gtest.h>

#include "editor/AudioPlayback.h"
#include "editor/DebugLocalizedPermissionsMessage.h"
#include "editor/RecordingLoaderUI.h"
#include "editor/VoiceRecorder.h"
#include "platform/gui/InputField.h"
#include "platform/media/WavFile.h"
#include "platform/store/DataFolder.h"
#include "testing/Harness.h"
#include "tests/support/FakeAudioDevices.h"
#include "ui/localisation/LocalisationData.h"

namespace vendrel {
namespace {

// Drives the aids by taps and typed text and judges playback by the number of samples the fake
// sound output has received. The fixture activates the two object trees that hold the aids, writes
// takes of a known length as WAV files, and steps frames so that a started playback reaches the
// device. The fake devices are declared before the harness, so they are in place when the
// application starts and outlast it. The closing test does without the fixture and calls the same
// actions by object path and method name while both trees are inactive.
class RecordingAids : public ::testing::Test {
protected:
    RecordingAids() {
        app.find("Developer aids").setActive(true);
        app.find("Canvas/Recording aids").setActive(true);
    }
    void writeTake(const std::filesystem::path& file, int frames) const {
        const auto clip = plat::AudioClip::create("t", frames, 1, 16000);
        ASSERT_TRUE(plat::DataFolder::writeFileAtomic(file, plat::WavFile::encode(*clip)));
    }

    plat::testing::FakeAudioDevices devices;
    testing::Harness app;
};

TEST_F(RecordingAids, TheLoaderPlaysATypedNameAndIgnoresBlankText) {
    writeTake(VoiceRecorder::audioStoragePath() / "audio_1.wav", 300);
    auto& loader = *app.find("Canvas/Recording aids/Recording loader").get<RecordingLoaderUI>();
    loader.fileNameInputField->setText("  ");
    app.tap("Canvas/Recording aids/Recording loader/Button load");
    app.step(2);
    EXPECT_EQ(devices.output.receivedCount(), 0u);
    loader.fileNameInputField->setText("audio_1.wav");
    app.tap("Canvas/Recording aids/Recording loader/Button load");
    app.step(2);
    // The count equals the frames of the written file, so the take arrived whole and once.
    EXPECT_EQ(devices.output.receivedCount(), 300u); // the manager plays what the recorder loads
}

TEST_F(RecordingAids, PlaybackPlaysOnlyFilesOfTheDataFolder) {
    writeTake(app.dataFolder() / "take.wav", 200);
    auto& playback = *app.find("Developer aids/Audio playback").get<AudioPlayback>();
    app.step();
    // The last name leads to the existing take.wav when resolved, and is refused all the same: a
    // path with a step upwards does not count as inside the folder.
    for (const char* name : {"missing.wav", "../take.wav", "audio/../take.wav"})
        playback.playSavedAudio(name);
    app.step(2);
    EXPECT_EQ(devices.output.receivedCount(), 0u);
    playback.playSavedAudio("take.wav");
    app.step(2);
    EXPECT_EQ(devices.output.receivedCount(), 200u);
    EXPECT_FALSE(VoiceRecorder::instance->isPlaying()); // its own player, not the recorder's
}

TEST_F(RecordingAids, EachLanguageButtonShowsTheMessageInThatLanguage) {
    app.tap("Canvas/Recording aids/Permission message check/Japanese");
    EXPECT_EQ(LocalisationData::languageKey, "jpn");
    const plat::GameObject& pool = app.find("Canvas/Floating messages");
    bool shown = false;
    // A message that is no longer active may still carry its text, so just the active ones are
    // compared.
    for (int i = 0; i < pool.childCount(); ++i)
        if (const plat::GameObject* text = pool.child(i).find("Text"); text && pool.child(i).activeInHierarchy())
            shown = shown || app.text(text->path()) == LocalisationData::get("recordingGrantMicrophoneAccess");
    EXPECT_TRUE(shown);
    EXPECT_NE(LocalisationData::get("recordingGrantMicrophoneAccess"), "Allow microphone access to record.");
    // The language key is static and outlives the harness, so it is set back for the tests that
    // follow.
    LocalisationData::instance->setLanguage("eng");
}

} // namespace
} // namespace vendrel

namespace vendrel {
namespace {

TEST(RecordingAidsByName, RunFromAScriptWhileTheyAreHidden) {
    plat::testing::FakeAudioDevices devices;
    testing::Harness app;
    const auto clip = plat::AudioClip::create("t", 300, 1, 16000);
    ASSERT_TRUE(plat::DataFolder::writeFileAtomic(VoiceRecorder::audioStoragePath() / "audio_1.wav",
                                                  plat::WavFile::encode(*clip)));
    ASSERT_TRUE(plat::DataFolder::writeFileAtomic(app.dataFolder() / "take.wav", plat::WavFile::encode(*clip)));
    ASSERT_FALSE(app.find("Canvas/Recording aids").activeInHierarchy());
    ASSERT_FALSE(app.find("Developer aids").activeInHierarchy());

    // The call has to reach a component on an inactive object, which a tap on its button could
    // not.
    app.call("Canvas/Recording aids/Recording loader", "loadRecording", "audio_1.wav");
    app.step(2);
    EXPECT_EQ(devices.output.receivedCount(), 300u);
    app.call("Developer aids/Audio playback", "playSavedAudio", "take.wav");
    app.step();
    // The count runs on across both playbacks: 300 from the loader and 300 from take.wav.
    EXPECT_EQ(devices.output.receivedCount(), 600u);
}

} // namespace
} // namespace vendrel
