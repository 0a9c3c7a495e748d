// The recordings inspector of the real scene: which files it lists and in what order, each row's texts, and its
// play, delete and assign buttons, the count label and the recorder panel's button tints.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "editor/UIRecordingList.h"
#include "editor/UiRecordingButtonColor.h"
#include "editor/VoiceRecorder.h"
#include "editor/VoiceRecordingManager.h"
#include "model/Folder.h"
#include "model/SaveData.h"
#include "platform/gui/Image.h"
#include "platform/media/WavFile.h"
#include "platform/store/DataFolder.h"
#include "testing/Harness.h"
#include "tests/support/FakeAudioDevices.h"
#include "ui/panels/PanelManager.h"
#include "ui/theme/DarkMode.h"
#include "ui/theme/Theme.h"

namespace vendrel {
namespace {
namespace fs = std::filesystem;

// Works on a library with a single card whose front names audio_2.wav, and that name decides which
// row counts as attached. A case writes its takes first and then opens the inspector through the
// recorder panel, because the rows are built from the files found at that time. Rows are addressed
// by index with the newest at 0, so the file behind an index changes with each rebuilt list. Taps
// go through the visible buttons, and their effect is read from icons, texts, the card, the folder
// and the samples sent to the fake output.
constexpr const char* library =
    R"({"folders":[{"name":"Words","created":"2024-05-01 09:30:00","staticID":"s1","colorID":0,"isPublic":0,)"
    R"("cards":[{"front":"go","back":"行く","memo":"","bookmarked":"False","colorID":3,"recordingF":"audio_2.wav"}],)"
    R"("subfolders":[]}]})";

const std::string inspector = "Canvas/Recordings inspector/";
const std::string rows = inspector + "Box/Scroll View/Viewport/Content/";

class Inspector : public ::testing::Test {
protected:
    Inspector() {
        SaveData::instance->currentFolder = SaveData::instance->folders.at(0);
        PanelManager::instance->openCardView(0);
        app.step(30);
    }
    // Takes written one after another, so their creation times follow that order.
    void writeTakes(const std::vector<std::pair<std::string, int>>& takes) const {
        for (const auto& [name, frames] : takes) {
            const auto clip = plat::AudioClip::create("t", frames, 1, 16000); // none for 0: a bare header
            ASSERT_TRUE(plat::DataFolder::writeFileAtomic(VoiceRecorder::audioStoragePath() / name,
                                                          clip ? plat::WavFile::encode(*clip) : std::string(44, 0)));
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
    }
    void open() {
        // The inspector's button sits on the recorder panel, so that panel is opened first. It
        // also picks the front as the side that the assign and delete buttons work on.
        VoiceRecordingManager::instance->addRecordingFront();
        app.tap("Canvas/Voice Recorder Instance/Button recordings inspector");
    }
    UIRecordingList& list() const { return *app.find("Canvas/Recordings inspector").get<UIRecordingList>(); }
    std::vector<std::string> names() const {
        std::vector<std::string> shown;
        for (const auto& row : list().list)
            shown.push_back(app.text(row->path() + "/Text name"));
        return shown;
    }
    // A row shows its state by swapping icons, so the visible stop icon stands for playing, as the
    // unattach icon does for attached below.
    bool playing(int row) const { return app.isVisible(rows + std::to_string(row) + "/Button play/Stop icon"); }
    bool offersDetach(int row) const {
        return app.isVisible(rows + std::to_string(row) + "/Button assign/Unattach icon");
    }
    Card& card() const { return *SaveData::instance->currentFolder->cards->at(0); }

    // Declared before the harness, so the fakes are there when the application starts and are
    // destroyed after it.
    plat::testing::FakeAudioDevices devices;
    testing::Harness app{{.libraryText = library}};
};

TEST_F(Inspector, ListsRecordingsNewestFirstWithTheirStampLengthAndAttachment) {
    writeTakes({{"audio_1.wav", 16000},
                {"AUDIO_2.WAV", 0},
                {"audio_2.wav", 8000},
                {"audio_3.mp3", 10},
                {"take_4.wav", 10},
                {"audio_5.wav", 479200}});
    open();
    // The match on audio_ and .wav ignores case, but the name is shortened just for the exact
    // lower-case form, so AUDIO_2.WAV appears in full. The mp3 file and take_4.wav are left out.
    EXPECT_EQ(names(), (std::vector<std::string>{"5", "2", "AUDIO_2.WAV", "1"}));
    // 479200 frames at 16000 a second are 29.95 s.
    EXPECT_EQ(app.text(rows + "0/Text length"), "0:29.950");
    EXPECT_EQ(app.text(rows + "1/Text length"), "0:00.500");
    EXPECT_EQ(app.text(rows + "3/Text length"), "0:01.000");
    EXPECT_EQ(app.text(rows + "3/Text created").size(), 16u); // yyyy-MM-dd HH:mm
    // The side names audio_2.wav exactly, so only that row offers to detach.
    EXPECT_FALSE(offersDetach(0));
    EXPECT_TRUE(offersDetach(1));
    EXPECT_FALSE(offersDetach(2));
    EXPECT_TRUE(app.isVisible(rows + "2/Button assign/Attach icon"));
    EXPECT_EQ(app.text(inspector + "Box/Text count"), "Recordings: 4");
}

TEST_F(Inspector, TheLengthColumnReadsTheHeadersRateAndTheSamplesWritten) {
    const fs::path folder = VoiceRecorder::audioStoragePath();
    struct Case {
        int frames, channels, rate;
        std::size_t keptBytes; // the file cut to this many bytes; 0 keeps it whole
        std::string text;
    };
    // Channels do not lengthen a take: 22050 frames at 44100 are half a second in stereo too. 8
    // frames at 16000 are 0.0005 s and round up to 0.001. The take cut to 44 + 16000 bytes has
    // 8000 samples of two bytes left, so it lasts 0.5 s although its header still announces a full
    // second.
    const Case cases[] = {
        {16000, 1, 16000, 0, "0:01.000"},      {48000, 1, 48000, 0, "0:01.000"},
        {22050, 2, 44100, 0, "0:00.500"},      {8, 1, 16000, 0, "0:00.001"},
        {16000 * 61, 1, 16000, 0, "1:01.000"}, {16000, 1, 16000, 44 + 16000, "0:00.500"}, // a take cut short
        {16000, 1, 16000, 44, "0:00.000"},     {16000, 1, 16000, 20, "0:00.000"},         // no samples; no header
    };
    for (const Case& c : cases) {
        std::string bytes = plat::WavFile::encode(*plat::AudioClip::create("t", c.frames, c.channels, c.rate));
        if (c.keptBytes)
            bytes.resize(c.keptBytes);
        ASSERT_TRUE(plat::DataFolder::writeFileAtomic(folder / "audio_x.wav", bytes));
        EXPECT_EQ(UIRecordingList::getLengthOfFile((folder / "audio_x.wav").string()), c.text) << c.rate << c.keptBytes;
    }
    // As long as a one-second take, but the zero bytes form no WAV header, so the size alone must
    // not yield a length.
    ASSERT_TRUE(plat::DataFolder::writeFileAtomic(folder / "audio_x.wav", std::string(44 + 32000, '\0')));
    EXPECT_EQ(UIRecordingList::getLengthOfFile((folder / "audio_x.wav").string()), "0:00.000"); // not a WAV file
    EXPECT_EQ(UIRecordingList::getLengthOfFile((folder / "audio_missing.wav").string()), "0:00.000");
}

TEST_F(Inspector, NoRecordingsNoRows) {
    open();
    EXPECT_TRUE(list().list.empty());
    // A missing folder has to be taken like an empty one when the list is refreshed.
    fs::remove_all(VoiceRecorder::audioStoragePath());
    list().refreshList();
    EXPECT_TRUE(list().list.empty());
}

TEST_F(Inspector, PlayPressesPlayStopAndSwitchRows) {
    writeTakes({{"audio_1.wav", 1600}, {"audio_2.wav", 800}});
    open();
    app.tap(rows + "0/Button play");
    app.step(2);
    EXPECT_TRUE(playing(0));
    EXPECT_TRUE(VoiceRecorder::instance->isPlaying());
    EXPECT_EQ(devices.output.receivedCount(), 800u); // audio_2, the newest

    app.tap(rows + "0/Button play"); // the playing row: a stop
    EXPECT_FALSE(playing(0));
    EXPECT_FALSE(VoiceRecorder::instance->isPlaying());

    app.tap(rows + "0/Button play");
    app.step(2);
    app.tap(rows + "1/Button play"); // another row: the first stops, the second starts
    app.step(2);
    EXPECT_FALSE(playing(0));
    EXPECT_TRUE(playing(1));
    // The count is never reset: audio_2 was started twice with 800 samples each, then audio_1
    // added its 1600.
    EXPECT_EQ(devices.output.receivedCount(), 800u + 800u + 1600u);

    devices.output.holdPlayback = false; // the device has played it all
    // No button is pressed here; the row has to notice by itself that the playback ended.
    app.step(40);
    EXPECT_FALSE(playing(1));
}

TEST_F(Inspector, DeletingAsksFirstDetachesOnlyTheSidesFileAndRefreshesAMomentLater) {
    writeTakes({{"audio_1.wav", 100}, {"audio_2.wav", 100}});
    open();
    app.tap(rows + "1/Button delete");
    ASSERT_TRUE(app.isVisible(inspector + "Deletion confirmation"));
    app.tap(inspector + "Deletion confirmation/Box/Button no");
    EXPECT_FALSE(app.isVisible(inspector + "Deletion confirmation"));
    EXPECT_TRUE(VoiceRecorder::fileExists("audio_1.wav"));

    app.tap(rows + "1/Button delete"); // audio_1: the side does not name it
    app.tap(inspector + "Deletion confirmation/Box/Button yes");
    EXPECT_FALSE(VoiceRecorder::fileExists("audio_1.wav"));
    EXPECT_EQ(card().recordingF, "audio_2.wav");
    // The file is gone at once, but the rows stay until the delayed refresh. Until then the list
    // takes no presses, since a row could still point at the deleted file.
    EXPECT_FALSE(list().isInteractive);
    EXPECT_EQ(list().list.size(), 2u);
    app.step(8);
    EXPECT_EQ(names(), std::vector<std::string>{"2"});
    EXPECT_EQ(app.text(inspector + "Box/Text count"), "Recordings: 2"); // counted again only every 10 s

    // After the refresh row 0 is audio_2, the file the side names, so this deletion must also
    // clear the card.
    app.tap(rows + "0/Button delete");
    app.tap(inspector + "Deletion confirmation/Box/Button yes");
    EXPECT_EQ(card().recordingF, "");
    app.step(8);
    EXPECT_TRUE(list().list.empty());
    // 600 frames at 60 a second make up the 10 s after which the label counts again.
    app.step(600);
    EXPECT_EQ(app.text(inspector + "Box/Text count"), "Recordings: 0");
}

TEST_F(Inspector, AssigningAttachesAndAssigningTheAttachedRowDetaches) {
    writeTakes({{"audio_1.wav", 100}, {"audio_2.wav", 100}});
    open();
    // Row 1 is audio_1, the older file. Attaching it replaces audio_2 on the side, so row 0 has to
    // lose its detach icon in the same press.
    app.tap(rows + "1/Button assign");
    EXPECT_EQ(card().recordingF, "audio_1.wav");
    EXPECT_TRUE(offersDetach(1));
    EXPECT_FALSE(offersDetach(0));
    app.tap(rows + "1/Button assign");
    EXPECT_EQ(card().recordingF, "");
    EXPECT_FALSE(offersDetach(1));
}

TEST_F(Inspector, TheRecorderButtonsAreTintedWhileTheyRunAndGetTheirColourBack) {
    writeTakes({{"audio_2.wav", 100}});
    VoiceRecordingManager::instance->addRecordingFront();
    const std::string panel = "Canvas/Voice Recorder Instance/";
    const plat::Image& record = *app.find(panel + "Button start recording").get<plat::Image>();
    // The colour is copied while record stays a reference to the live image, so later comparisons
    // see what the running panel did to it.
    const plat::Color before = record.color;
    app.tap(panel + "Button start recording");
    app.step();
    EXPECT_NE(record.color, before);
    // Without samples the stop would have no take to keep, and the play button below needs one.
    devices.microphone.feed(100, 0.2f);
    app.tap(panel + "layout/Button stop recording");
    app.step();
    EXPECT_EQ(record.color, before);

    const plat::Image& play = *app.find(panel + "layout/Button play recording").get<plat::Image>();
    const plat::Color idle = play.color;
    app.tap(panel + "layout/Button play recording");
    app.step(2);
    EXPECT_NE(play.color, idle);
    // The playback now runs out without a press, and the button must get its colour back from that
    // alone.
    devices.output.holdPlayback = false;
    app.step(2);
    EXPECT_EQ(play.color, idle);
}

} // namespace
} // namespace vendrel

namespace vendrel {
namespace {

TEST_F(Inspector, PanelsMadeInTheDarkLookAreDark) {
    ASSERT_NE(DarkMode::instance, nullptr);
    // Set before open(), because the panels take their colours from the look in force when they
    // are built.
    DarkMode::instance->darkMode = 1;
    open();
    for (const std::string& path :
         {std::string("Canvas/Voice Recorder Instance/Box"), inspector + "Box", inspector + "Box/Scroll View"})
        EXPECT_EQ(app.find(path).get<plat::Image>()->color, Theme::dark.surface) << path;
    DarkMode::instance->darkMode = 0;
}

} // namespace
} // namespace vendrel
