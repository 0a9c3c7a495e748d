// Voice recordings of card sides in the real scene: the recorder panel opened for a side, takes attached and
// saved, recording anew, play, delete and assign, refusals, and what the user is told about each.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "editor/CardEditor.h"
#include "editor/VoiceRecorder.h"
#include "editor/VoiceRecordingManager.h"
#include "editor/WaveformDisplay.h"
#include "model/Folder.h"
#include "model/SaveData.h"
#include "platform/device/RecordingSoundSettings.h"
#include "platform/gui/Label.h"
#include "platform/media/PixelTexture.h"
#include "platform/media/WavFile.h"
#include "platform/scene/Application.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/DataFolder.h"
#include "study/CardGesture.h"
#include "testing/Harness.h"
#include "tests/support/FakeAudioDevices.h"
#include "ui/localisation/LocalisationData.h"
#include "ui/panels/PanelManager.h"
#include "ui/theme/DarkMode.h"

namespace vendrel {
namespace {
namespace fs = std::filesystem;

// Puts the manager through its work on a library of two cards, where the first card's front
// already names audio_old.wav. The manager's mode picks the side, the recorder captures or plays,
// and a finished take is written as a file, named on the card and saved with the library; an
// earlier file goes once no side names it. Cases therefore check the card, the folder, the stored
// library text and the message shown to the user together. The fake devices supply samples,
// permissions and an output that counts what it receives, and stepping frames moves playback,
// waits and time limits forward.
constexpr const char* library =
    R"({"folders":[{"name":"Words","created":"2024-05-01 09:30:00","staticID":"s1","colorID":0,"isPublic":0,)"
    R"("cards":[{"front":"go","back":"行く","memo":"","bookmarked":"False","colorID":3,"recordingF":"audio_old.wav"},)"
    R"({"front":"eat","back":"食べる","memo":"","bookmarked":"False","colorID":3}],"subfolders":[]}]})";

const std::string panel = "Canvas/Voice Recorder Instance/";

class Manager : public ::testing::Test {
protected:
    Manager() {
        SaveData::instance->currentFolder = SaveData::instance->folders.at(0);
        PanelManager::instance->openCardView(0);
        app.step(30);
        // The library names this file from the start, but it exists only from here on, so a case
        // begins with a side whose recording can be played and deleted.
        writeTake("audio_old.wav");
    }

    Card& card(int index = 0) const { return *SaveData::instance->currentFolder->cards->at(std::size_t(index)); }
    fs::path folder() const { return app.dataFolder() / "audio"; }
    void writeTake(const std::string& name) const {
        const auto clip = plat::AudioClip::create("t", 160, 1, 16000);
        ASSERT_TRUE(plat::DataFolder::writeFileAtomic(folder() / name, plat::WavFile::encode(*clip)));
    }
    // Looks for the object itself and not for its visibility: a closed panel is no longer in the
    // scene.
    bool panelOpen() const { return app.scene().find("Voice Recorder Instance") != nullptr; }
    // The texts of the floating messages now on screen, oldest first.
    std::vector<std::string> messages() const {
        std::vector<std::string> shown;
        const plat::GameObject& pool = app.find("Canvas/Floating messages");
        for (int i = 0; i < pool.childCount(); ++i)
            if (const plat::GameObject& message = pool.child(i); message.activeInHierarchy())
                if (const plat::GameObject* text = message.find("Text"))
                    shown.push_back(text->get<plat::Label>()->text());
        return shown;
    }
    // Compares with the text of the current language among the messages still on screen, so it has
    // to be asked before enough frames pass for them to leave.
    bool told(std::string_view key) const {
        for (const std::string& text : messages())
            if (text == LocalisationData::get(key))
                return true;
        return false;
    }
    // The panel opened for the front, and a capture of `samples` samples running.
    void captureFront(std::size_t samples) {
        // The capture is left running on purpose; the caller decides what ends it, be it stop,
        // play, close or the time limit.
        manager.addRecordingFront();
        app.tap(panel + "Button start recording");
        devices.microphone.feed(samples, 0.3f);
    }
    // A take of `samples` samples through the open panel's buttons.
    void recordTake(std::size_t samples) {
        app.tap(panel + "Button start recording");
        devices.microphone.feed(samples, 0.3f);
        app.tap(panel + "layout/Button stop recording");
    }
    // The raw stored text, searched for file names to tell whether a change was really saved and
    // not just made in memory. A missing file reads as empty text.
    std::string lastSaved() const {
        const auto text = plat::DataFolder::readFile(app.dataFolder() / SaveData::DEV_LIBRARY_KEY);
        return text ? *text : std::string();
    }

    // The fakes come before the harness, and the manager after it, because the reference needs the
    // singleton of the started application.
    plat::testing::FakeAudioDevices devices;
    testing::Harness app{{.libraryText = library}};
    VoiceRecordingManager& manager = *VoiceRecordingManager::instance;
};

TEST_F(Manager, ATakeRecordedForTheBackIsAttachedSavedAndTold) {
    manager.addRecordingBack();
    ASSERT_TRUE(panelOpen()); // granted already: the panel shows in the same frame
    recordTake(8000);
    // The name is made by the recorder, so the case can check its form and its file but not an
    // exact text.
    const std::string name = card().recordingB;
    EXPECT_TRUE(VoiceRecorder::isRecordingFileName(name)) << name;
    EXPECT_TRUE(VoiceRecorder::fileExists(name));
    EXPECT_EQ(card().recordingF, "audio_old.wav");
    EXPECT_NE(lastSaved().find(name), std::string::npos);
    EXPECT_TRUE(told("recordingSaveComplete"));

    app.tap(panel + "Button close");
    EXPECT_FALSE(panelOpen());
}

TEST_F(Manager, ANewTakeReplacesTheOldFileAndAnEmptyTakeLosesNothing) {
    manager.addRecordingFront();
    app.tap(panel + "Button start recording");
    app.tap(panel + "Button start recording"); // the start button also stops; nothing was captured
    EXPECT_FALSE(manager.isRecording);
    EXPECT_EQ(card().recordingF, "audio_old.wav");
    EXPECT_TRUE(VoiceRecorder::fileExists("audio_old.wav"));

    // The old file is deleted once the side names the new take, and the count of 1 shows that
    // nothing else was left behind by the empty take either.
    recordTake(800);
    EXPECT_NE(card().recordingF, "audio_old.wav");
    EXPECT_FALSE(VoiceRecorder::fileExists("audio_old.wav"));
    EXPECT_EQ(VoiceRecorder::getTotalVoiceRecordingsCount(), 1);
}

TEST_F(Manager, PlayDuringACaptureAttachesTheTakeAndPlaysIt) {
    captureFront(4000);
    // One press does three things in order: it ends the capture, attaches the take to the side,
    // and starts playing it. The 4000 samples at the output are exactly those captured.
    app.tap(panel + "layout/Button play recording");
    EXPECT_NE(card().recordingF, "audio_old.wav");
    app.step(2);
    EXPECT_TRUE(manager.isPlaying);
    EXPECT_EQ(devices.output.receivedCount(), 4000u);

    // The stop button serves playback as well as capture. With neither running, the second press
    // can just tell the user.
    app.tap(panel + "layout/Button stop recording");
    EXPECT_FALSE(VoiceRecorder::instance->isPlaying());
    app.tap(panel + "layout/Button stop recording");
    EXPECT_TRUE(told("recordingNotPlaying"));
}

TEST_F(Manager, ClosingThePanelDuringACaptureAttachesTheTake) {
    captureFront(4000);
    // Closing has to end the capture in the way the stop button does, or the samples taken so far
    // would be lost.
    app.tap(panel + "Button close");
    EXPECT_FALSE(panelOpen());
    EXPECT_NE(card().recordingF, "audio_old.wav");
    EXPECT_TRUE(VoiceRecorder::fileExists(card().recordingF));
    EXPECT_TRUE(told("recordingSaveComplete"));
}

TEST_F(Manager, DeletingTheSidesFileDetachesItAndDeletingAnotherLeavesItAttached) {
    captureFront(100);
    // A running capture has no finished file yet, so the delete is refused and the capture goes on
    // until the stop below.
    app.tap(panel + "layout/Button delete recording");
    EXPECT_TRUE(told("recordingStopRecordingFirst"));
    app.tap(panel + "layout/Button stop recording");
    const std::string name = card().recordingF;

    writeTake("audio_other.wav");
    VoiceRecorder::instance->deleteFile("audio_other.wav", false); // as from the recordings list
    // The manager hears of the deletion of any file and must compare names before it detaches;
    // otherwise deleting a stranger's take would clear the open side.
    EXPECT_EQ(card().recordingF, name);
    EXPECT_TRUE(told("recordingDeleted"));

    app.tap(panel + "layout/Button delete recording");
    EXPECT_EQ(card().recordingF, "");
    EXPECT_FALSE(VoiceRecorder::fileExists(name));
    // The detachment must reach the stored library too, or a restart would bring back a name
    // without a file.
    EXPECT_EQ(lastSaved().find(name), std::string::npos);
    app.step(70); // the messages go
    app.tap(panel + "layout/Button delete recording");
    EXPECT_TRUE(told("recordingDeleteFailed"));
    app.tap(panel + "layout/Button play recording");
    EXPECT_TRUE(told("recordingNoAudio"));
}

TEST_F(Manager, AssigningTheNamedFileDetachesItAndAnyOtherAttachesIt) {
    // Setting the mode is enough to choose the side; assigning needs no open panel.
    manager.mode = VoiceRecordingManager::Mode::Front;
    // The side holds this name already, so assigning it works as a switch and takes it off. The
    // file itself is not deleted.
    manager.assignExistingRecording("audio_old.wav");
    EXPECT_EQ(card().recordingF, "");
    EXPECT_TRUE(told("recordingSaveComplete"));
    // No such file was written: assigning attaches the name without asking for the file.
    manager.assignExistingRecording("audio_x.wav");
    EXPECT_EQ(manager.getCurrentRecordingName(), "audio_x.wav");
    EXPECT_NE(lastSaved().find("audio_x.wav"), std::string::npos);
    // The current name is looked up through the mode, so after the switch it is that of the other
    // side.
    manager.mode = VoiceRecordingManager::Mode::Back;
    EXPECT_EQ(manager.getCurrentRecordingName(), "");
}

TEST_F(Manager, ATakeSharedWithAnotherSideSurvivesRecordingAnewAndGoesWithItsLastSide) {
    manager.mode = VoiceRecordingManager::Mode::Back;
    manager.assignExistingRecording("audio_old.wav"); // through the recordings list: one take on both sides
    manager.addRecordingFront();
    // Recording anew deletes the previous file only if no other side names it, and here the back
    // still does.
    recordTake(100);
    EXPECT_NE(card().recordingF, "audio_old.wav");
    EXPECT_EQ(card().recordingB, "audio_old.wav");
    EXPECT_TRUE(VoiceRecorder::fileExists("audio_old.wav"));

    manager.addRecordingBack(); // the last side naming it records anew: now it goes
    recordTake(100);
    EXPECT_FALSE(VoiceRecorder::fileExists("audio_old.wav"));
    // The two remaining files are the new takes, one for each side.
    EXPECT_EQ(VoiceRecorder::getTotalVoiceRecordingsCount(), 2);
}

TEST_F(Manager, TakesOfANewCardGoWithItWhenItIsCancelledOrTheProgramQuits) {
    const std::function<void()> endings[] = {[] { CardEditor::instance->cancelEdit(); },
                                             [] { plat::Application::ON_QUIT.raise(); }};
    for (const auto& end : endings) {
        // The library has two cards, so the added one gets index 2. Both endings have to drop it
        // together with the take that belongs to it alone.
        CardGesture::instance->onAdd();
        manager.addRecordingFront();
        recordTake(100);
        manager.mode = VoiceRecordingManager::Mode::Back;
        manager.assignExistingRecording("audio_old.wav"); // still the first card's too: it stays
        // A copy, because the card that holds the name is removed by the ending before the name is
        // used again.
        const std::string take = card(2).recordingF;
        ASSERT_TRUE(VoiceRecorder::fileExists(take));
        end();
        EXPECT_EQ(SaveData::instance->currentFolder->cards->size(), 2u);
        EXPECT_FALSE(VoiceRecorder::fileExists(take));
        EXPECT_TRUE(VoiceRecorder::fileExists("audio_old.wav"));
        // The one file left is audio_old.wav: the first card still names it, so the cancelled card
        // must not take it along.
        EXPECT_EQ(VoiceRecorder::getTotalVoiceRecordingsCount(), 1);
        // Hides the recorder so that the second ending starts from the same state as the first.
        manager.onHideRecorder();
    }
}

TEST_F(Manager, StudyPlaysANamedFileAndAnEmptyNameIsTold) {
    // Plays by file name without a panel or a chosen side; the 160 samples are the full length of
    // writeTake's clip.
    manager.onPlayVoiceMemo("audio_old.wav");
    app.step(2);
    EXPECT_TRUE(manager.isPlaying);
    EXPECT_EQ(devices.output.receivedCount(), 160u);
    manager.onStopRecording();
    EXPECT_FALSE(VoiceRecorder::instance->isPlaying());
    manager.onPlayVoiceMemo("");
    EXPECT_TRUE(told("recordingNoAudio"));
}

TEST_F(Manager, ARefusedPermissionOpensNoPanelAndOffersTheSoundSettings) {
    const std::string question = "Canvas/Popup confirm/panel/container/";
    // The installed settings programs, and what yes starts: the first one found, else a message on how to allow it.
    struct Case {
        std::set<std::string> installed;
        std::vector<std::string> started;
    };
    // With both programs present the first wins and is started with the argument sound. The other
    // one is started without arguments, and with neither the user gets a written explanation.
    const Case cases[] = {{{"gnome-control-center", "pavucontrol"}, {"gnome-control-center", "sound"}},
                          {{"pavucontrol"}, {"pavucontrol"}},
                          {{}, {}}};
    devices.permissions.granted = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.started.empty() ? "none installed" : c.started[0]);
        // Made afresh for each case, so that the started list holds just what this case's press on
        // yes brought about.
        plat::RecordingSoundSettings settings;
        settings.installedPrograms = c.installed;
        manager.addRecordingFront();
        app.step(10); // no dialog came: refused for good
        EXPECT_FALSE(panelOpen());
        ASSERT_TRUE(app.isVisible(question + "Button yes"));
        EXPECT_EQ(app.text(question + "Text message"), LocalisationData::get("recordingGrantMicrophoneAccess"));
        app.tap(question + "Button yes");
        app.step(30);
        if (c.started.empty()) {
            EXPECT_TRUE(settings.started.empty());
            EXPECT_TRUE(told("recordingAllowMicrophoneHowTo"));
        } else {
            // A list holding one command line, so starting a second program as well would fail
            // here.
            EXPECT_EQ(settings.started, std::vector<std::vector<std::string>>{c.started});
        }
    }
    // One request for each of the three cases: an earlier refusal does not keep the manager from
    // asking again.
    EXPECT_EQ(devices.permissions.requests.size(), 3u);

    devices.permissions.grantOnRequest = true; // this time the user allows it
    manager.addRecordingFront();
    app.step();
    EXPECT_TRUE(panelOpen());
}

TEST_F(Manager, WithoutMicrophoneOrSoundDeviceTheUserIsTold) {
    devices.microphone.deviceNames.clear();
    // The recorder remembers its device by name, so clearing the list of devices is not enough to
    // leave it without a microphone.
    VoiceRecorder::instance->microphoneDeviceName.clear();
    manager.addRecordingFront();
    app.tap(panel + "Button start recording");
    EXPECT_FALSE(manager.isRecording);
    EXPECT_TRUE(told("recordingNoMicrophone"));
    // The start has to fail before the old take is touched, since no new one will replace it.
    EXPECT_TRUE(VoiceRecorder::fileExists(card().recordingF)); // the side keeps its recording

    plat::FakeAudioOutput silent(false);
    plat::AudioOutput::install(&silent);
    manager.onPlayVoiceMemo("audio_old.wav");
    app.step(2);
    EXPECT_TRUE(told("recordingNoSoundDevice"));
    EXPECT_FALSE(manager.isPlaying);
    // The installed output is a plain pointer to a local object, so the fixture's output must be
    // put back before that object goes out of scope.
    plat::AudioOutput::install(&devices.output);
}

} // namespace
} // namespace vendrel

namespace vendrel {
namespace {

// Pixels of the recorder panel's waveform in a colour.
int pixelsOf(const testing::Harness& app, plat::Color colour) {
    const auto* display = app.find("Canvas/Voice Recorder Instance").get<WaveformDisplay>();
    const auto pixels = plat::PixelTexture::read(*display->waveformTexture);
    // Palette colours are floats from 0 to 1 and the texture holds bytes, so both sides have to be
    // rounded to the same step for an exact comparison; 0.5 becomes 128.
    const auto byte = [](float v) { return int(std::lround(v * 255)); };
    int count = 0;
    for (int y = 0; y < pixels->height; ++y)
        for (int x = 0; x < pixels->width; ++x) {
            const auto* p = pixels->at(x, y);
            // Adds 1 for a pixel whose red, green and blue all match; alpha is left out.
            count += p[0] == byte(colour.r) && p[1] == byte(colour.g) && p[2] == byte(colour.b);
        }
    return count;
}
// Bars are drawn in the accent colour, so counting its pixels measures how much waveform is on the
// panel.
int barPixels(const testing::Harness& app) {
    return pixelsOf(app, DarkMode::palette().accent);
}

TEST_F(Manager, TheWaveformRestsOnThePanelsColoursInBothLooks) {
    for (const bool dark : {false, true}) {
        DarkMode::instance->darkMode = dark ? 1 : 0; // the look the panel is built in
        manager.addRecordingFront();
        app.step();
        const auto* display = app.find("Canvas/Voice Recorder Instance").get<WaveformDisplay>();
        // Before a capture no bar may be there, so the background count has to equal the full area
        // of the texture.
        const int all = display->textureWidth * display->textureHeight;
        EXPECT_EQ(pixelsOf(app, DarkMode::palette().surfaceVariant), all) << dark;
        // The panel is closed so that the next round builds a new one; one left open would keep
        // the colours of the first look.
        manager.onHideRecorder();
        app.step();
    }
    DarkMode::instance->darkMode = 0;
}

TEST_F(Manager, TheOpenPanelDrawsTheCaptureAndStopsItAtTheTimeLimitAsAUserStopWould) {
    VoiceRecorder::instance->maxRecordingLengthSec = 2; // a limit of 1.9 s
    captureFront(400);
    app.step();
    const int early = barPixels(app); // fewer samples than the live window: all of them are drawn
    // Added to the running capture, so the waveform must grow with the samples as they arrive and
    // not wait for the stop.
    devices.microphone.feed(4000, 0.5f);
    app.step();
    EXPECT_GT(barPixels(app), early);
    EXPECT_GT(early, 0);

    // At 60 frames a second the limit of 1.9 s is 114 frames. The 2 steps above and these 100 stay
    // below it, and the next 20 pass it at 122.
    app.step(100);
    EXPECT_TRUE(manager.isRecording);
    EXPECT_EQ(card().recordingF, "audio_old.wav");
    app.step(20);
    EXPECT_FALSE(VoiceRecorder::instance->isRecording());
    // Reaching the limit has to do what the stop button does: the side names a new take and not
    // the old one. The elapsed time also returns to 0, ready for the next capture.
    EXPECT_TRUE(VoiceRecorder::isRecordingFileName(card().recordingF));
    EXPECT_NE(card().recordingF, "audio_old.wav");
    EXPECT_EQ(VoiceRecorder::instance->recordingElapsedTime, 0);
}

} // namespace
} // namespace vendrel
