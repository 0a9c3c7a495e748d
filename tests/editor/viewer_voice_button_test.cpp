// The card viewer's voice recording button: shown for a side whose recording file exists, following flips and
// card changes, and pressing it plays or stops that side's recording.
#include <gtest/gtest.h>

#include <string>

#include "editor/VoiceRecorder.h"
#include "editor/VoiceRecordingManager.h"
#include "model/Folder.h"
#include "model/SaveData.h"
#include "platform/media/WavFile.h"
#include "platform/store/DataFolder.h"
#include "study/CardFlip.h"
#include "study/CardGesture.h"
#include "testing/Harness.h"
#include "tests/support/FakeAudioDevices.h"
#include "ui/panels/PanelManager.h"

namespace vendrel {
namespace {

constexpr const char* library =
    R"({"folders":[{"name":"Words","created":"2024-05-01 09:30:00","staticID":"s1","colorID":0,"isPublic":0,)"
    R"("cards":[{"front":"go","back":"行く","memo":"","bookmarked":"False","colorID":3,"recordingB":"audio_b.wav"},)"
    R"({"front":"eat","back":"食べる","memo":"","bookmarked":"False","colorID":3,"recordingF":"audio_gone.wav"}],)"
    R"("subfolders":[]}]})";

const std::string viewer = "Canvas/Panels/Panel card view/";
const std::string button = viewer + "Content/lower container/Button voice recording";

class ViewerButton : public ::testing::Test {
protected:
    ViewerButton() {
        const auto clip = plat::AudioClip::create("t", 800, 1, 16000);
        EXPECT_TRUE(plat::DataFolder::writeFileAtomic(VoiceRecorder::audioStoragePath() / "audio_b.wav",
                                                      plat::WavFile::encode(*clip)));
        SaveData::instance->currentFolder = SaveData::instance->folders.at(0);
        PanelManager::instance->openCardView(0);
        app.step(30);
    }
    void flip() {
        app.tap(viewer + "Content/Card");
        app.step(30);
    }

    plat::testing::FakeAudioDevices devices;
    testing::Harness app{{.libraryText = library}};
};

TEST_F(ViewerButton, FollowsTheShownSideAndItsFile) {
    EXPECT_FALSE(app.isVisible(button)); // the front has no recording
    flip();
    ASSERT_EQ(CardGesture::getCardFlipState(), CardFlip::State::Back);
    EXPECT_TRUE(app.isVisible(button));

    // The second card's front names a file that is not there.
    app.drag(viewer + "Content/Card", -300, 0, 6);
    app.step(CardGesture::cardMoveSpeed + 2);
    ASSERT_EQ(CardGesture::instance->cardIndex(), 1);
    EXPECT_FALSE(app.isVisible(button));
}

TEST_F(ViewerButton, PlaysTheShownSideAndAPressWhilePlayingStops) {
    flip();
    app.tap(button);
    app.step(2);
    EXPECT_EQ(VoiceRecordingManager::instance->mode, VoiceRecordingManager::Mode::Back);
    EXPECT_TRUE(VoiceRecorder::instance->isPlaying());
    EXPECT_EQ(devices.output.receivedCount(), 800u);

    app.tap(button);
    EXPECT_FALSE(VoiceRecorder::instance->isPlaying());
    app.tap(button); // from the start again
    app.step(2);
    EXPECT_TRUE(VoiceRecorder::instance->isPlaying());
    EXPECT_EQ(devices.output.receivedCount(), 1600u);

    flip(); // to a side without a recording: the button goes, the playback goes on
    EXPECT_FALSE(app.isVisible(button));
    EXPECT_TRUE(VoiceRecorder::instance->isPlaying());
}

} // namespace
} // namespace vendrel
