// The folder settings popup: what it shows of a folder's cards, what a save changes, deleting, and new folders.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "library/FolderSpecificSettings.h"
#include "model/SaveData.h"
#include "platform/device/RecordingAnalytics.h"
#include "platform/gui/Button.h"
#include "platform/gui/Label.h"
#include "platform/gui/RectTransform.h"
#include "platform/store/Preferences.h"
#include "testing/Harness.h"
#include "ui/localisation/LocalisationData.h"

namespace vendrel {
namespace {

// These paths end in a slash so that a child's name can be appended directly. panel must stay
// first: the two below are built from it, and strings in one source file are initialised in the
// order they are defined.
const std::string panel = "Canvas/Panels/Panel folders/";
const std::string rows = panel + "Content/Scroll View/Viewport/Content/";
const std::string popup = panel + "Popup folder settings/panel/container/";

// A: colours 2, 2, 2 and fronts in fr-FR; B: colours 2 and 3; C: no cards; D: published.
constexpr const char* library = R"({"folders":[
  {"name":"A","staticID":"a","colorID":"0","cards":[{"front":"1","colorID":"2","langF":"fr-FR","langB":"ja-JP"},
     {"front":"2","colorID":"2","langF":"fr-FR"},{"front":"3","colorID":"2","langF":"fr-FR"}]},
  {"name":"B","staticID":"b","cards":[{"front":"1","colorID":"2"},{"front":"2","colorID":"3"}]},
  {"name":"C","staticID":"c","cards":[]},
  {"name":"D","staticID":"d","shareCode":"XYZ","cards":[]}]})";

// Every test starts from a fresh app loaded with the library above, works it by taps on scene
// paths, and then compares the popup's texts or the folders held by SaveData. Nothing is shared
// between tests through the fixture itself.
class FolderSettings : public ::testing::Test {
protected:
    // The members are built before this body runs, so the recorder takes events from here on and
    // none from the app's own construction. The ten frames let the folder rows appear before a
    // test taps them.
    FolderSettings() {
        plat::Analytics::install(&analytics);
        app.step(10);
    }
    // Runs before the members are destroyed, so the installed pointer is cleared while the
    // recorder still exists.
    ~FolderSettings() override { plat::Analytics::install(nullptr); }

    // Takes the place of a top-level folder in the list; the ",0" in the row's name is its depth.
    // Places shift when a folder is added or deleted.
    void openFor(int row) {
        app.tap(rows + "folder " + std::to_string(row) + ",0/slider/Button folder settings");
        app.step(40); // past the colour highlight's delay
    }
    // Looks the folder up afresh on each call, and at() throws on a place past the end, so a wrong
    // index fails the test instead of reading stray memory.
    Folder& folder(std::size_t i) { return *SaveData::instance->folders.at(i); }
    bool saveEnabled() { return app.find(popup + "Button save").get<plat::Button>()->interactable; }

    plat::RecordingAnalytics analytics;
    testing::Harness app{{.libraryText = library}};
    // Bound while the fixture is being built, so it has to stay below app, whose scene the lookup
    // needs.
    FolderSpecificSettings& settings = *app.find("Canvas/Panels/Panel folders").get<FolderSpecificSettings>();
};

// Three libraries of cards, three outcomes: A's cards agree on colour and front, B's differ in
// colour, and C has none to agree.
TEST_F(FolderSettings, OpensOnWhatTheCardsShare) {
    openFor(0);
    EXPECT_EQ(app.text(popup + "InputField name"), "A");
    EXPECT_FALSE(saveEnabled()); // filling the name is no edit
    EXPECT_TRUE(app.isVisible(popup + "Colours/Colour highlight"));
    EXPECT_EQ(app.text(popup + "Tab front/Text language"), "Français");
    // Only A's first card has a back language, ja-JP; the other two have none. A mix of set and
    // unset counts as various.
    EXPECT_EQ(app.text(popup + "Tab back/Text language"), settings.langVariousText);
    app.tap(popup + "Button close");

    // Colours 2 and 3 have no common value to ring. The popup was last showing A's ring, so this
    // also proves the ring is taken away again.
    openFor(1);
    EXPECT_FALSE(app.isVisible(popup + "Colours/Colour highlight"));
    app.tap(popup + "Button close");
    // With no cards there is nothing to share, which gives the same result as cards that differ:
    // no ring, and the various text.
    openFor(2);
    EXPECT_FALSE(app.isVisible(popup + "Colours/Colour highlight"));
    EXPECT_EQ(app.text(popup + "Tab front/Text language"), settings.langVariousText);
}

TEST_F(FolderSettings, ARenameKeepsColoursAndLanguages) {
    openFor(0);
    app.type(popup + "InputField name", "s");
    EXPECT_TRUE(saveEnabled());
    app.tap(popup + "Button save");
    EXPECT_EQ(folder(0).name, "As");
    // The folder's own colour is 0 while its cards have 2. The popup rings the cards' colour, and
    // a save without a pick must not copy it to the folder.
    EXPECT_EQ(folder(0).colorID, 0);
    for (const CardPtr& card : *folder(0).cards) {
        EXPECT_EQ(card->colorID, 2);
        EXPECT_EQ(card->langF, "fr-FR");
    }
}

TEST_F(FolderSettings, AColourAndAFrontLanguageReachEveryCardAndTheFolder) {
    openFor(1);
    app.tap(popup + "Colours/5");
    // The tab comes first because it decides which side the language goes to; the back stays empty
    // in the folder and in its cards.
    app.tap(popup + "Tab front");
    app.tap(popup + "Languages/de-DE");
    app.tap(popup + "Button save");
    EXPECT_EQ(folder(1).colorID, 5);
    EXPECT_EQ(folder(1).langF, "de-DE");
    EXPECT_EQ(folder(1).langB, "");
    for (const CardPtr& card : *folder(1).cards) {
        EXPECT_EQ(card->colorID, 5);
        EXPECT_EQ(card->langF, "de-DE");
        EXPECT_EQ(card->langB, "");
    }
}

// A colour picked before the delayed placement of the ring keeps the ring: what it shows is what Save stores.
TEST_F(FolderSettings, APickInsideTheFirstHalfSecondKeepsTheRingOnIt) {
    // Does not use openFor, whose 40 frames would already carry the popup past the delay. Five
    // frames leave the pick inside it, and the 40 after the pick let the delayed placement run.
    app.tap(rows + "folder 0,0/slider/Button folder settings");
    app.step(5);
    app.tap(popup + "Colours/7");
    app.step(40);
    // Corners 0 and 2 are diagonal opposites, so their mean is the centre: (10, 20) and (30, 60)
    // give (20, 40).
    const auto centre = [&](const std::string& path) {
        const auto corners = plat::RectTransform::of(app.find(path)).getWorldCorners();
        return (corners[0] + corners[2]) * 0.5f;
    };
    EXPECT_TRUE(app.isVisible(popup + "Colours/Colour highlight"));
    EXPECT_NEAR(centre(popup + "Colours/Colour highlight").x, centre(popup + "Colours/7").x, 1);
    EXPECT_NEAR(centre(popup + "Colours/Colour highlight").y, centre(popup + "Colours/7").y, 1);
    app.tap(popup + "Button save");
    EXPECT_EQ(folder(0).colorID, 7);
    EXPECT_EQ(app.floatingMessages(), std::vector<std::string>{LocalisationData::get("ui_saved")});
}

TEST_F(FolderSettings, TheDeleteQuestionNamesTheFolderAndWhatGoesWithIt) {
    SaveData::instance->folders.at(0)->subfolders = std::make_shared<FolderList>();
    auto sub = std::make_shared<Folder>();
    sub->name = "Sub";
    // Copies B's list, not its cards: both lists then point to the same two. A has three of its
    // own, which makes the five expected in the question.
    sub->cards = std::make_shared<CardList>(*folder(1).cards);
    SaveData::instance->folders.at(0)->subfolders->push_back(sub);
    openFor(0);
    app.tap(popup + "Button delete");
    const std::string question = app.text(panel + "Popup delete folder/panel/container/Text title");
    EXPECT_NE(question.find("“A”"), std::string::npos) << question;
    // The space before the number keeps a longer one from matching: "11 sub-folders" does not
    // contain " 1 sub-folders".
    EXPECT_NE(question.find(" 1 sub-folders"), std::string::npos) << question;
    EXPECT_NE(question.find(" 5 cards"), std::string::npos) << question;
}

TEST_F(FolderSettings, EditsLeftByADeleteQuestionDoNotReachTheNextFolder) {
    openFor(1);
    app.tap(popup + "Colours/7");
    app.tap(popup + "Button delete");
    app.tap(panel + "Popup delete folder/panel/container/Button cancel");
    openFor(0);
    // An unedited popup has Save disabled, so this tap can store something only if the 7 picked
    // for B was carried over to A.
    app.tap(popup + "Button save");
    EXPECT_EQ(folder(0).cards->at(0)->colorID, 2);
    EXPECT_EQ(folder(1).cards->at(0)->colorID, 2);
}

TEST_F(FolderSettings, DeletingRemovesTheFolderAndItsKeys) {
    // The key is the folder's id, "c", followed by "_shuffle", so it belongs to the folder about
    // to be deleted.
    plat::Preferences::setInt("c_shuffle", 1);
    openFor(2);
    app.tap(popup + "Button delete");
    app.tap(panel + "Popup delete folder/panel/container/Button yes");
    // Stops the test here on a wrong count, since the lines below rely on D having moved from
    // place 3 to place 2.
    ASSERT_EQ(SaveData::instance->folders.size(), 3u);
    EXPECT_EQ(folder(2).name, "D");
    EXPECT_FALSE(plat::Preferences::hasKey("c_shuffle"));
    EXPECT_EQ(std::count(analytics.events.begin(), analytics.events.end(), "android_folder_deleted"), 1);

    // A published folder needs its share withdrawn first, which needs an account.
    openFor(2);
    app.tap(popup + "Button delete");
    app.tap(panel + "Popup delete folder/panel/container/Button yes");
    EXPECT_EQ(SaveData::instance->folders.size(), 3u);
    EXPECT_EQ(app.text(panel + "Popup share outcome/panel/container/Text folder name"),
              LocalisationData::get("shareSignIn"));
}

TEST_F(FolderSettings, TheLanguageTabsNameTheirSideOnOneLineInEveryLanguage) {
    openFor(0);
    for (const std::string_view language : LocalisationData::LANGUAGE_KEYS) {
        LocalisationData::instance->setLanguage(std::string(language));
        app.step();
        for (const char* tab : {"Tab front/Text", "Tab back/Text"})
            EXPECT_EQ(app.find(popup + tab).get<plat::Label>()->layout().lines.size(), 1u) << language << " " << tab;
    }
    // EXPECT does not end the test on a failure, so the language is set back even when a label
    // wraps.
    LocalisationData::instance->setLanguage("eng");
}

// Delete, Close and Save sit apart, inside the popup, each wide enough for its one-line label in every language.
TEST_F(FolderSettings, TheButtonsStandApartInsideThePopupInEveryLanguage) {
    openFor(0);
    // Turns two opposite corners into origin and size: (100, 50) and (300, 110) become x 100, y
    // 50, width 200, height 60.
    auto rect = [&](const std::string& path) {
        const auto corners = plat::RectTransform::of(app.find(path)).getWorldCorners();
        return plat::Rect{corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
    };
    const plat::Rect box = rect(popup);
    for (const std::string_view language : LocalisationData::LANGUAGE_KEYS) {
        LocalisationData::instance->setLanguage(std::string(language));
        app.step();
        const char* buttons[] = {"Button delete", "Button close", "Button save"};
        for (int i = 0; i < 3; ++i) {
            const plat::Rect r = rect(popup + buttons[i]);
            EXPECT_GE(r.x, box.x) << language << " " << buttons[i];
            EXPECT_LE(r.x + r.width, box.x + box.width) << language << " " << buttons[i];
            // The first button has no left neighbour. For the others, a neighbour at x 100 with
            // width 200 ends at 300, so the next may start at 316 at the earliest.
            if (i > 0) {
                const plat::Rect left = rect(popup + buttons[i - 1]);
                EXPECT_GE(r.x - (left.x + left.width), 16) << language << " " << buttons[i];
            }
            EXPECT_EQ(app.find(popup + buttons[i] + "/Text").get<plat::Label>()->layout().lines.size(), 1u)
                << language << " " << buttons[i];
        }
    }
    LocalisationData::instance->setLanguage("eng");
}

// Four folders become five, and the new one takes place 0, which moves the others one place down.
TEST_F(FolderSettings, ANewFolderComesFirst) {
    app.tap(panel + "Content/Button add folder");
    app.type(panel + "Popup new folder/panel/container/InputField name", "New");
    app.tap(panel + "Popup new folder/panel/container/Button create");
    EXPECT_EQ(folder(0).name, "New");
    EXPECT_EQ(SaveData::instance->folders.size(), 5u);
}

} // namespace
} // namespace vendrel
