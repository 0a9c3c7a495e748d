// The multi-folder study panel in the real scene: picking folders from the tree, up to three viewers side by side,
// each stepping, flipping and marking its own card, and what a redraw does after the library changed elsewhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/VoiceRecorder.h"
#include "editor/VoiceRecordingManager.h"
#include "model/CardColourSettings.h"
#include "model/SaveData.h"
#include "platform/gui/Button.h"
#include "platform/gui/Image.h"
#include "platform/gui/Label.h"
#include "platform/gui/Rect.h"
#include "platform/gui/RectTransform.h"
#include "platform/media/WavFile.h"
#include "platform/scene/GameObject.h"
#include "platform/store/DataFolder.h"
#include "library/FolderSpecificSettings.h"
#include "study/MultiFolderCardItem.h"
#include "study/MultiFolderCardMode.h"
#include "study/TTSManager.h"
#include "testing/Harness.h"
#include "tests/support/FakeAudioDevices.h"
#include "tests/support/FakeSpeech.h"
#include "ui/localisation/LocalisationData.h"
#include "ui/panels/PanelManager.h"
#include "ui/widgets/ButtonActiveColour.h"

namespace vendrel::testing {
namespace {

// Words (3 cards; the first back has a recording, the second front names a missing one) holds Verbs, which holds
// Irregular; an unnamed empty folder and a Hebrew one follow.
constexpr const char* library =
    R"({"folders":[)"
    R"({"name":"Words","created":"2024-05-01 09:30:00","staticID":"s1","colorID":0,"isPublic":0,"cards":[)"
    R"({"front":"one","back":"uno","memo":"first","colorID":-1,"recordingB":"audio_b.wav"},)"
    R"({"front":"two","back":"dos","langB":"es-ES","colorID":3,"recordingF":"audio_gone.wav"},)"
    R"({"front":"","back":"three","imageUriF":"cat.png","colorID":1}],)"
    R"("subfolders":[{"name":"Verbs","created":"2024-05-01 09:30:00","staticID":"s2","cards":[{"front":"go"}],)"
    R"("subfolders":[{"name":"Irregular","created":"2024-05-01 09:30:00","staticID":"s3",)"
    R"("cards":[{"front":"went"}],"subfolders":[]}]}]},)"
    R"({"name":"","created":"2024-05-01 09:30:00","staticID":"s4","cards":[],"subfolders":[]},)"
    R"({"name":"Hebrew","created":"2024-05-01 09:30:00","staticID":"s5",)"
    R"("cards":[{"front":"שלום 123 abc","back":"hello"}],"subfolders":[]}]})";

// Ends in a slash so that child paths can be appended; find is also given it as it stands.
const std::string panel = "Canvas/Panels/Panel multi study/";
const std::string addButton = panel + "Content/Button add folder";

// Corner 0 serves as the origin and corner 2 as the one opposite, so their differences are the
// width and the height as they appear on the screen, with any scaling of the parents included.
plat::Rect screenRect(const plat::GameObject& object) {
    const auto corners = plat::RectTransform::of(object).getWorldCorners();
    return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}

plat::Vec2 centre(const plat::GameObject& object) {
    const plat::Rect r = screenRect(object);
    return {r.x + r.width / 2, r.y + r.height / 2};
}

std::string textOf(const plat::GameObject& object, std::string_view path) {
    const plat::GameObject* child = object.find(path);
    const plat::Label* label = child ? child->get<plat::Label>() : nullptr;
    return label ? label->storedText() : "<none>";
}

class MultiStudy : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the fake devices are there
    // before the app starts and remain until it is gone.
    plat::testing::FakeAudioDevices devices;
    Harness app{{.libraryText = library}};

    void SetUp() override {
        // The 800 samples are the number the voice test later expects at the output.
        const auto clip = plat::AudioClip::create("t", 800, 1, 16000);
        // Written before the panel opens, under the name given by the back of the first card. The
        // other name in the library, audio_gone.wav, is deliberately left without a file.
        ASSERT_TRUE(plat::DataFolder::writeFileAtomic(VoiceRecorder::audioStoragePath() / "audio_b.wav",
                                                      plat::WavFile::encode(*clip)));
        app.step(10);
        PanelManager::instance->openMultiFolderStudyMode();
        // The panel needs some steps to open; taps aimed before that could miss.
        app.step(40);
    }

    MultiFolderCardMode& mode() const { return *app.find(panel).get<MultiFolderCardMode>(); }
    // at() throws for a viewer that is not there, so a test that closed one too many stops instead
    // of reading past the end. The index is the present place in the list and changes when an
    // earlier viewer closes.
    MultiFolderCardItem& item(int i) const { return *mode().cardList.at(std::size_t(i))->get<MultiFolderCardItem>(); }
    plat::GameObject& viewer(int i) const { return *mode().cardList.at(std::size_t(i)); }

    // Opens the picker and picks the row of the folder with that name.
    void pick(const std::string& name) {
        // The rows exist only while the picker is open, so it is opened first and the list read
        // afterwards. The first row with the name is taken.
        app.tap(addButton);
        app.step(2);
        for (const auto& row : mode().folderList)
            if (textOf(*row, "slider/Text folder name") == name) {
                app.tapAt(centre(*row->find("slider/Button view")));
                app.step(2);
                // Leaves at once, because the pick can change the list this loop is walking.
                return;
            }
        // FAIL leaves only this helper and not the test, so the checks after a failed pick still
        // run and may fail as well.
        FAIL() << "no row for " << name;
    }

    // The path is relative to the viewer, so the same call works for any of the viewers side by
    // side.
    void tapIn(int i, std::string_view path) {
        app.tapAt(centre(*viewer(i).find(path)));
        app.step(2);
    }

    void dragCard(int i, float dx) {
        // Measured once before the press, so the later points do not depend on where the card is
        // in the meantime.
        const plat::Vec2 start = centre(*viewer(i).find("Card"));
        app.driver().input().press(start);
        app.step();
        // Eight equal moves with a step after each: a dx of -300 goes 37.5 units to the left at a
        // time.
        for (int f = 1; f <= 8; ++f) {
            app.driver().input().move(start + plat::Vec2{dx * float(f) / 8, 0});
            app.step();
        }
        app.driver().input().release();
        app.step(2);
    }

    // The main text only. A side with a photo has its caption elsewhere, so this is empty for the
    // front of the third card.
    std::string shown(int i) const { return textOf(viewer(i), "Card/Face/Text"); }
};

TEST_F(MultiStudy, ThePickerListsTheWholeTreeNumberedPerLevelAndRefusesEmptyFolders) {
    EXPECT_TRUE(app.isVisible(panel + "Content/Text hint"));
    app.tap(addButton);
    app.step(2);
    ASSERT_TRUE(app.isVisible(panel + "Folder picker"));
    struct Row {
        std::string name, number, count;
        float indent;
        bool pickable;
    };
    // The numbers start again on each level: Verbs and Irregular are both the first child of their
    // parent and get "1.", while the top level runs from 1 to 3. Each level adds 40 to the indent,
    // and a folder without cards cannot be picked.
    const std::vector<Row> expected{{"Words", "1.", "3", 0, true},
                                    {"Verbs", "1.", "1", 40, true},
                                    {"Irregular", "1.", "1", 80, true},
                                    {LocalisationData::get("newFolder"), "2.", "0", 0, false},
                                    {"Hebrew", "3.", "1", 0, true}};
    // Must stop here on a mismatch, because the loop reads the rows by the expected count.
    ASSERT_EQ(mode().folderList.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const plat::GameObject& row = *mode().folderList[i];
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(textOf(row, "slider/Text folder name"), expected[i].name);
        EXPECT_EQ(textOf(row, "slider/Text folder number"), expected[i].number);
        EXPECT_EQ(textOf(row, "slider/Text card count"), expected[i].count);
        EXPECT_FLOAT_EQ(plat::RectTransform::of(*row.find("slider")).offsetMin().x, expected[i].indent);
        EXPECT_EQ(row.find("slider/Button view")->get<plat::Button>()->interactable, expected[i].pickable);
        const plat::Color count = row.find("slider/Text card count")->get<plat::Label>()->color;
        // Compares two yes-or-no answers: the count is red exactly when the row cannot be picked.
        EXPECT_EQ(count == (plat::Color{1, 0, 0, 1}), !expected[i].pickable);
    }

    // A tap on the empty folder's row picks nothing.
    app.tapAt(centre(*mode().folderList[3]->find("slider/Button view")));
    app.step(2);
    EXPECT_TRUE(mode().cardList.empty());
    app.tap(panel + "Folder picker/Dialog/Button cancel");
    app.step(2);
    EXPECT_FALSE(app.find(panel + "Folder picker").activeSelf());
    // Cancelling drops both the list and the row objects, so the next opening starts from nothing
    // and shows no row twice.
    EXPECT_TRUE(mode().folderList.empty());
    EXPECT_EQ(app.find(panel + "Folder picker/Dialog/Scroll View/Viewport/Content").childCount(), 0);
}

TEST_F(MultiStudy, UpToThreeViewersShareTheWidthAndClosingOneOffersTheAddButtonAgain) {
    pick("Words");
    // Each pick makes its folder the current one, so this follows the latest viewer.
    EXPECT_EQ(SaveData::instance->currentFolder->name, "Words");
    EXPECT_FALSE(app.isVisible(panel + "Content/Text hint"));
    pick("Irregular");
    EXPECT_EQ(SaveData::instance->currentFolder->name, "Irregular");
    EXPECT_TRUE(app.isVisible(addButton));
    // Measured while the button is still visible, since the third pick hides it. Both later checks
    // on the height of the viewers compare with this place.
    const plat::Rect button = screenRect(app.find(addButton));
    pick("Words");
    app.step(2);
    ASSERT_EQ(mode().cardList.size(), 3u);
    EXPECT_FALSE(app.isVisible(addButton));
    // The hidden button leaves no empty band: the viewers reach up to where it stood.
    auto top = [](const plat::Rect& r) { return r.y + r.height; };
    // y grows upward, so the top edge is y plus the height.
    EXPECT_NEAR(top(screenRect(viewer(0))), top(button), 1);

    // Side by side, the same size, apart, and on the screen.
    for (int i = 0; i < 3; ++i) {
        const plat::Rect r = screenRect(viewer(i));
        EXPECT_NEAR(r.width, screenRect(viewer(0)).width, 0.5f);
        EXPECT_GE(r.x, 0);
        EXPECT_LE(r.x + r.width, 1080);
        EXPECT_GT(r.height, 900);
        if (i > 0) {
            // Strictly greater: a viewer starts to the right of where the one before it ends, so
            // they neither overlap nor touch.
            EXPECT_GT(r.x, screenRect(viewer(i - 1)).x + screenRect(viewer(i - 1)).width);
        }
    }
    EXPECT_EQ(textOf(viewer(1), "Header/Text folder name"), "Irregular");

    tapIn(1, "Header/Button close");
    ASSERT_EQ(mode().cardList.size(), 2u);
    EXPECT_TRUE(app.isVisible(addButton));
    // Closing the middle viewer moves the third one down, so index 1 now stands for the second
    // "Words".
    EXPECT_EQ(item(1).currentFolder->name, "Words");
    app.step(2);
    EXPECT_LT(top(screenRect(viewer(0))), button.y); // below the button again
    EXPECT_NEAR(screenRect(viewer(0)).width, screenRect(viewer(1)).width, 0.5f);
    // The position bar follows its viewer's new width: the cursor still marks the first of three cards.
    const plat::GameObject& bar = *viewer(0).find("Footer/Position/Scrubber");
    // The first card's place is the left edge of the bar, so the centre of the cursor must lie
    // exactly there after the bar has grown wider.
    EXPECT_NEAR(centre(*bar.find("Cursor")).x, screenRect(bar).x, 0.5f);
}

TEST_F(MultiStudy, EachViewerStepsFlipsAndWrapsOnItsOwnAndItsCardStaysInPlace) {
    pick("Words");
    pick("Words"); // the same folder twice: two positions, two faces
    app.step(2);
    // Measured after the second pick, because adding a viewer narrows the first one and moves its
    // card.
    const plat::Rect rest = screenRect(*viewer(0).find("Card"));
    EXPECT_EQ(shown(0), "one");

    dragCard(0, -300); // towards the next card
    EXPECT_EQ(shown(0), "two");
    EXPECT_EQ(shown(1), "one");
    tapIn(0, "Card");
    EXPECT_EQ(shown(0), "dos");
    EXPECT_EQ(shown(1), "one");
    dragCard(0, 60); // too short to count
    // The back is still shown, so the short drag counted neither as a step nor as a tap, which
    // would have turned the card to "two".
    EXPECT_EQ(shown(0), "dos");
    // The viewer stood on the back of "two". The step goes to the card before and also returns to
    // the front, hence "one" and not "uno".
    dragCard(0, 300);
    EXPECT_EQ(shown(0), "one") << "a step shows the front";
    dragCard(0, 300);
    // The front of the third card has a photo and no text, so its caption is empty; index 2 and
    // "3/3" confirm which card it is.
    EXPECT_EQ(textOf(viewer(0), "Card/Face/Caption/Text"), "") << "the first card's previous is the last";
    EXPECT_EQ(item(0).currentIndex, 2);
    EXPECT_EQ(textOf(viewer(0), "Footer/Position/Scrubber/Text position"), "3/3");
    tapIn(0, "Footer/Position/Button next");
    EXPECT_EQ(shown(0), "one") << "the last card's next is the first";

    // The first pass measures after the steps, and the tap at its end flips the card, so the
    // second pass measures after a flip. The last tap turns it back to the front.
    for (const char* after : {"steps", "a flip"}) {
        const plat::Rect now = screenRect(*viewer(0).find("Card"));
        EXPECT_NEAR(now.x, rest.x, 0.5f) << after;
        EXPECT_NEAR(now.y, rest.y, 0.5f) << after;
        EXPECT_NEAR(now.width, rest.width, 0.5f) << after;
        EXPECT_NEAR(now.height, rest.height, 0.5f) << after;
        tapIn(0, "Card");
    }
    EXPECT_EQ(shown(1), "one");
}

TEST_F(MultiStudy, TheScrubberJumpsToAPositionOnTheFront) {
    pick("Words");
    // Turns the card first, so that the front seen after the jump was brought back by the jump.
    tapIn(0, "Card");
    const plat::GameObject& bar = *viewer(0).find("Footer/Position/Scrubber");
    const plat::Rect r = screenRect(bar);
    // Three cards lie at the start, the middle and the end of the bar, so a tap at half its width
    // picks index 1, and the cursor goes to that same half.
    app.tapAt({r.x + r.width * 0.5f, r.y + r.height / 2});
    app.step(2);
    EXPECT_EQ(item(0).currentIndex, 1);
    EXPECT_TRUE(item(0).showingFront);
    EXPECT_EQ(shown(0), "two");
    EXPECT_NEAR(centre(*bar.find("Cursor")).x, r.x + r.width * 0.5f, 0.5f);
}

TEST_F(MultiStudy, TheShownCardsColourPhotoMemoAndBookmark) {
    pick("Words");
    pick("Words");
    const CardColourSettings& palette = *CardColourSettings::instance;
    // Reads the face on each call, so the same lambda serves before and after a step or a flip.
    const auto colour = [&](int i) { return viewer(i).find("Card/Face")->get<plat::Image>()->color; };
    // No colour (-1) shows the palette's first entry.
    EXPECT_EQ(colour(0), palette.colorSets[0].front);
    EXPECT_TRUE(viewer(0).find("Footer/Buttons/Button memo")->activeSelf());
    tapIn(0, "Footer/Buttons/Button memo");
    EXPECT_TRUE(viewer(0).find("Memo")->activeSelf());
    EXPECT_EQ(textOf(viewer(0), "Memo/Sheet/Text"), "first");
    // A tap on the memo overlay itself closes it again.
    tapIn(0, "Memo");
    EXPECT_FALSE(viewer(0).find("Memo")->activeSelf());

    tapIn(0, "Footer/Position/Button next");
    EXPECT_EQ(colour(0), palette.colorSets[3].front);
    EXPECT_FALSE(viewer(0).find("Footer/Buttons/Button memo")->activeSelf()) << "no memo, no memo button";
    tapIn(0, "Card");
    EXPECT_EQ(colour(0), palette.colorSets[3].back);

    // A photo with no text on its side: the photo shows without a caption band.
    tapIn(0, "Footer/Position/Button next");
    EXPECT_TRUE(viewer(0).find("Card/Face/Photo")->get<plat::Image>()->enabled());
    EXPECT_FALSE(viewer(0).find("Card/Face/Caption")->get<plat::Image>()->enabled());
    EXPECT_EQ(shown(0), "");
    // The photo belongs to the front only, so the flip must hide it as well as bring in the text
    // of the back.
    tapIn(0, "Card");
    EXPECT_FALSE(viewer(0).find("Card/Face/Photo")->get<plat::Image>()->enabled());
    EXPECT_EQ(shown(0), "three");

    // A bookmark set in one viewer is saved, and the other shows it when it next draws the card.
    tapIn(1, "Footer/Buttons/Button bookmark");
    EXPECT_TRUE(SaveData::instance->folders[0]->cards->at(0)->bookmarked);
    EXPECT_EQ(item(1).bookmarkButton->state(), ButtonActiveColour::State::Active);
    // The first viewer stood on the third card, so this step wraps to the first, the one
    // bookmarked in the other viewer. Drawing it reads the mark from the shared card.
    tapIn(0, "Footer/Position/Button next");
    EXPECT_EQ(item(0).bookmarkButton->state(), ButtonActiveColour::State::Active);
}

// A text longer than its card scrolls there, and a bar beside it shows that more follows; a short one shows none.
TEST_F(MultiStudy, ALongTextShowsItsScrollBarAndAShortOneNone) {
    pick("Words");
    const std::string cue = viewer(0).find("Card/Face/Text")->path() + "/Scroll cue/Handle";
    app.step(2);
    EXPECT_FALSE(app.isVisible(cue)) << "\"one\" fits its card";
    std::string longText;
    for (int i = 0; i < 120; ++i)
        longText += "a rather long sentence to read aloud ";
    SaveData::instance->folders[0]->cards->at(0)->front = longText;
    item(0).refreshData();
    app.step(2);
    EXPECT_TRUE(app.isVisible(cue));
}

TEST_F(MultiStudy, TheVoiceButtonPlaysTheRecordingOfTheSideItsViewerShows) {
    pick("Words");
    pick("Words");
    // Looks the button up without a tap, so its presence can be checked in both viewers
    // independently.
    const auto voice = [&](int i) { return viewer(i).find("Footer/Buttons/Button voice"); };
    EXPECT_FALSE(voice(0)->activeSelf()) << "the front has no recording";
    tapIn(0, "Card");
    ASSERT_TRUE(voice(0)->activeSelf());
    EXPECT_FALSE(voice(1)->activeSelf()) << "the other viewer still shows the front";

    tapIn(0, "Footer/Buttons/Button voice");
    // The back is the side on show, so the manager must have been switched to the back's recording
    // before playing.
    EXPECT_EQ(VoiceRecordingManager::instance->mode, VoiceRecordingManager::Mode::Back);
    EXPECT_TRUE(VoiceRecorder::instance->isPlaying());
    // All 800 samples of the clip written in SetUp have reached the output.
    EXPECT_EQ(devices.output.receivedCount(), 800u);
    tapIn(0, "Footer/Buttons/Button voice");
    EXPECT_FALSE(VoiceRecorder::instance->isPlaying()) << "a press during playback stops it";

    tapIn(0, "Footer/Position/Button next");
    // The card does name a recording for this side, so it is the file on disk that decides whether
    // the button shows.
    EXPECT_FALSE(voice(0)->activeSelf()) << "the second front names a file that is not there";
}

TEST(MultiStudySpeech, SpeaksTheShownSideInItsLocaleOrTheDefault) {
    // Declared before the app, so it is in place when the app starts and outlives it. This is also
    // why the test builds its own Harness instead of using the fixture.
    FakeSpeech speech;
    speech.onSpeak = FakeSpeech::Answer::Nothing; // stays "not started", so each tap speaks
    Harness app({.libraryText = library});
    app.step(10);
    PanelManager::instance->openMultiFolderStudyMode();
    app.step(40);
    MultiFolderCardMode& mode = *app.find(panel).get<MultiFolderCardMode>();
    app.tap(addButton);
    app.step(2);
    app.tapAt(centre(*mode.folderList.at(0)->find("slider/Button view")));
    app.step(2);
    MultiFolderCardItem& item = *mode.cardList.at(0)->get<MultiFolderCardItem>();
    const auto speak = [&] {
        app.tapAt(centre(*item.gameObject().find("Footer/Buttons/Button speak")));
        app.step(2);
    };
    // The first card's front has no locale, so the default is spoken. The next card's back names
    // es-ES, which takes both a step and a flip to reach.
    speak();
    item.nextCard();
    item.flipCard();
    speak();
    EXPECT_EQ(speech.spoken(), (std::vector<std::string>{"one", "dos"}));
    const std::vector<std::string> locales = speech.argsOf("setLocale");
    ASSERT_FALSE(locales.empty());
    // The last locale set must belong to the last text spoken. The default is searched for in the
    // whole list, so other calls around it do not matter.
    EXPECT_EQ(locales.back(), "es-ES");
    EXPECT_NE(std::find(locales.begin(), locales.end(), "en-GB"), locales.end())
        << "an empty locale speaks the default";
}

TEST_F(MultiStudy, ARedrawFindsTheFolderAgainKeepsAValidCardOrClosesTheViewer) {
    pick("Words");
    pick("Hebrew");
    // One step back from the first card wraps to the last, index 2, a position that no longer
    // exists once a card is deleted below.
    item(0).previousCard(); // the last card
    ASSERT_EQ(item(0).currentIndex, 2);

    // The library is read again (a restore or a download): every record is new.
    ASSERT_TRUE(SaveData::instance->saveData());
    SaveData::instance->finishSaving();
    // Kept for comparison: after the reload the viewer must hold a different object for the same
    // folder.
    const FolderPtr old = item(0).currentFolder;
    ASSERT_TRUE(SaveData::instance->refreshLoadedData());
    // Elsewhere, a card of Words was deleted and the Hebrew folder too.
    SaveData::instance->folders[0]->cards->pop_back();
    SaveData::instance->folders.pop_back();

    // The viewers learn of the changes when the panel is opened again and redraws them; closing it
    // does not drop them.
    PanelManager::instance->closeMultiFolderStudyMode();
    app.step(40);
    PanelManager::instance->openMultiFolderStudyMode();
    app.step(2);
    ASSERT_EQ(mode().cardList.size(), 1u) << "the viewer of the deleted folder closed";
    EXPECT_NE(item(0).currentFolder, old);
    EXPECT_EQ(item(0).currentFolder, SaveData::instance->folders[0]);
    // Two cards are left, so the old index 2 is pulled back to 1, which shows "two" and reads 2/2.
    EXPECT_EQ(item(0).currentIndex, 1) << "the position past the end shows the last card";
    EXPECT_EQ(shown(0), "two");
    EXPECT_EQ(textOf(viewer(0), "Footer/Position/Scrubber/Text position"), "2/2");
    EXPECT_TRUE(app.isVisible(addButton));
}

// Deleting the folder of one viewer closes that viewer only; the others stay where they were.
TEST_F(MultiStudy, AViewerKeepsItsPlaceWhenAnotherViewersFolderIsDeleted) {
    pick("Hebrew");
    pick("Words");
    item(1).previousCard(); // the last card: 3/3
    const std::string hebrew = item(0).currentFolder->id;
    app.step(2);
    SaveData::instance->deleteFolderByGUID(hebrew, true);
    PanelManager::instance->closeMultiFolderStudyMode();
    app.step(40);
    PanelManager::instance->openMultiFolderStudyMode();
    app.step(40);
    ASSERT_EQ(mode().cardList.size(), 1u);
    EXPECT_EQ(item(0).currentIndex, 2);
    EXPECT_EQ(shown(0), "");
    EXPECT_EQ(textOf(viewer(0), "Footer/Position/Scrubber/Text position"), "3/3");
    // The cursor stands at the right end of the bar, which is now the whole width.
    const plat::Rect bar = screenRect(*viewer(0).find("Footer/Position/Scrubber"));
    EXPECT_NEAR(centre(*viewer(0).find("Footer/Position/Scrubber/Cursor")).x, bar.x + bar.width, 2);
}

// The same through the folders panel's delete, with the multi-study panel closed and opened again: the deleted
// folder deep below, a child of a sibling, or before the staying one in the tree and open in two viewers.
TEST_F(MultiStudy, AViewerKeepsItsLastCardWhateverFolderTheFoldersPanelDeletes) {
    Folder& hebrew = *SaveData::instance->folders.at(2);
    for (int k = 0; k < 4; ++k)
        hebrew.cards->push_back(std::make_shared<Card>(Card{.front = "h" + std::to_string(k)}));
    struct Case {
        std::vector<std::string> picks;
        int depth; // of the deleted folder, on the line Words > Verbs > Irregular
    };
    // Each case deletes from what the ones before it left; Hebrew is always the last pick and stays.
    const Case cases[] = {{{"Irregular", "Hebrew"}, 2}, {{"Verbs", "Hebrew"}, 1}, {{"Words", "Words", "Hebrew"}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        while (!mode().cardList.empty())
            mode().removeFolderFromList(viewer(0));
        app.step(2);
        for (const std::string& name : c.picks)
            pick(name);
        const int stay = int(c.picks.size()) - 1;
        item(stay).previousCard(); // 5/5
        app.step(2);
        PanelManager::instance->closeMultiFolderStudyMode();
        app.step(40);
        const Folder* gone = SaveData::instance->folders.at(0).get();
        for (int d = 0; d < c.depth; ++d)
            gone = gone->subfolders->at(0).get();
        app.find("Canvas/Panels/Panel folders").get<FolderSpecificSettings>()->deleteFolder(gone->id);
        app.step(40);
        PanelManager::instance->openMultiFolderStudyMode();
        app.step(40);
        ASSERT_EQ(mode().cardList.size(), 1u);
        EXPECT_EQ(item(0).currentIndex, 4);
        EXPECT_EQ(textOf(viewer(0), "Footer/Position/Scrubber/Text position"), "5/5");
    }
}

} // namespace
} // namespace vendrel::testing
