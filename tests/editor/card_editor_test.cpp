// Tests of the card editor on the real scene: visits that add, edit, save, cancel and delete cards, the counter of
// visits towards the interstitial, the memo counter, the locale chooser, and the speech locale list.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "editor/CardEditor.h"
#include "model/SaveData.h"
#include "platform/device/RecordingAnalytics.h"
#include "platform/gui/Image.h"
#include "platform/scene/GameObject.h"
#include "platform/store/Preferences.h"
#include "study/TTSLanguageSelect.h"
#include "testing/Harness.h"
#include "ui/localisation/LocalisationData.h"
#include "ui/panels/PanelManager.h"

namespace vendrel {
namespace {

// Drives the one CardEditor of a real scene, partly through its methods and partly through taps
// and typing by scene path. The fixture replaces the viewer with hooks, so a test decides which
// card index, filter or swipe position the editor is told about. Edits change the shared SaveData
// in memory, and storedCards reloads the library to show what was really written. That reload
// replaces the objects in memory, so its place in a test matters. Two plain tests at the end cover
// the default speech locale and the list of locales.
const std::string panel = "Canvas/Panels/Panel card editor";
const std::string frontButton = panel + "/layout/front/front lang container/Button select language front";
const std::string backButton = panel + "/layout/back/back lang container/Button select language back";
const std::string chooser = panel + "/Popup language";
constexpr int fadeFrames = 40;

// Gives each test its own scene with one folder, "Words", that is also the current folder.
class CardEditorTest : public ::testing::Test {
protected:
    // The harness member is already built when this body runs, so the singletons exist; analytics
    // is installed after that, so events from the scene's start are not recorded.
    CardEditorTest() {
        plat::Analytics::install(&analytics);
        SaveData::instance->addFolder("Words");
        folder = SaveData::instance->folders.front();
        SaveData::instance->currentFolder = folder;
        editor.hooks = {}; // each test binds only the viewer it needs
        editor.hooks.onAdd = [this] { ++adds; };
        editor.hooks.showInterstitialAd = [this] { ++interstitials; };
    }
    // The recorder is destroyed before the harness, as it is declared after it, so it must be
    // uninstalled here first.
    ~CardEditorTest() override { plat::Analytics::install(nullptr); }

    CardList& cards() { return *folder->cards; }
    // Changes memory only: the card reaches the stored library when something later saves it. A
    // folder without cards may hold a null list, which is created here.
    void addCard(Card card) {
        if (!folder->cards)
            folder->cards = std::make_shared<CardList>();
        folder->cards->push_back(std::make_shared<Card>(std::move(card)));
    }
    // The stored library, read back: what a restart would find.
    std::size_t storedCards() {
        // Loading replaces the folder objects, so folder and currentFolder are fetched again;
        // unsaved changes are lost, and cards() reads the loaded copy from here on.
        SaveData::instance->refreshLoadedData();
        folder = SaveData::instance->folders.front();
        SaveData::instance->currentFolder = folder;
        return folder->cards ? folder->cards->size() : 0;
    }
    int countEvents(const std::string& name) const {
        // Events are recorded with a platform prefix: "card_added" is counted as
        // "android_card_added".
        return int(std::count(analytics.events.begin(), analytics.events.end(), "android_" + name));
    }
    std::string frontIcon() const { return editor.frontLanguage(); }

    // Must stay the first member: the editor reference below is bound from CardEditor::instance,
    // which the scene sets up.
    testing::Harness app;
    plat::RecordingAnalytics analytics;
    CardEditor& editor = *CardEditor::instance;
    FolderPtr folder;
    int adds = 0, interstitials = 0;
};

// Index 0 equals the size of an empty folder, and setData takes an index just past the end as a
// request for a new card.
TEST_F(CardEditorTest, EditOnAnEmptyFolderAppendsASavedCardWithTheFolderDefaults) {
    folder->colorID = 4;
    folder->langF = "fr-FR";
    // The default locale is looked up while the card is made, so the key matters only during
    // setData. It is static and would carry over into later tests if not put back.
    LocalisationData::languageKey = "kor";
    editor.setData(0);
    LocalisationData::languageKey = "eng";

    ASSERT_EQ(cards().size(), 1u);
    EXPECT_EQ(cards()[0]->colorID, 4);
    EXPECT_EQ(cards()[0]->langF, "fr-FR"); // the folder's
    EXPECT_EQ(cards()[0]->langB, "ko-KR"); // the app language's default
    EXPECT_TRUE(editor.didAddNewCards);
    EXPECT_EQ(countEvents("card_added"), 1);
    // The new card is stored by setData itself; saveData was not called.
    EXPECT_EQ(storedCards(), 1u);
}

// The front locale is copied from the last card, while its empty back locale gives way to the
// default for the app language, here en-GB.
TEST_F(CardEditorTest, ANewCardTakesTheLocalesOfTheLastCard) {
    addCard({.front = "a", .langF = "ja-JP", .langB = ""});
    editor.addNewCard();
    ASSERT_EQ(cards().size(), 2u);
    EXPECT_EQ(editor.cardIndex, 1);
    EXPECT_EQ(cards()[1]->langF, "ja-JP");
    EXPECT_EQ(cards()[1]->langB, "en-GB");
}

TEST_F(CardEditorTest, SaveWritesTheFieldsAndLocalesAndReturnsToTheViewer) {
    addCard({.front = "old", .langF = "de-DE", .langB = "it-IT"});
    PanelManager::instance->openCardEdit();
    editor.setData(0);
    app.step(fadeFrames);
    EXPECT_EQ(app.text(panel + "/Content/InputField front"), "old");
    EXPECT_EQ(frontIcon(), "de-DE");

    // Typing adds to what the field holds, so "old" becomes the old text followed by the new word.
    app.type(panel + "/Content/InputField front", " مرحبا");
    EXPECT_EQ(app.text(panel + "/Content/InputField front/Text display"), "old مرحبا"); // shaped when drawn
    // Two code points go in, U+0065 and U+0301, and the saved text holds the single U+00E9, bytes
    // C3 A9.
    app.type(panel + "/Content/InputField back", "e\xCC\x81");                          // e + combining acute
    app.tap(panel + "/Title bar/Button save");
    app.step(fadeFrames);

    EXPECT_FALSE(app.isVisible(panel));
    // This reload comes first so that the checks below read the stored card and not the one edited
    // in memory.
    EXPECT_EQ(storedCards(), 1u);
    EXPECT_EQ(cards()[0]->front, "old مرحبا"); // the field's text, not the display's
    EXPECT_EQ(cards()[0]->back, "\xC3\xA9");   // kept in NFC
    EXPECT_EQ(cards()[0]->langF, "de-DE");
    EXPECT_EQ(cards()[0]->langB, "it-IT");
    EXPECT_FALSE(editor.saveButton->interactable);
    EXPECT_EQ(countEvents("save_data"), 1);
}

TEST_F(CardEditorTest, SavedCardJoinsTheBookmarkAndColourFilterInForce) {
    struct Case {
        bool bookmarkedOnly, showAllColours;
        // Indexed by colour ID, where a nonzero entry keeps that colour. In the third case entries
        // 3 and 7 are set, so the card moves from 9 to 3; in the first, showAllColours leaves
        // entry 3 without effect.
        std::vector<int> settings;
        bool bookmarked;
        int colorID;
    };
    const Case cases[] = {
        {false, true, {0, 0, 0, 1}, false, 9},              // no filter: unchanged
        {true, true, {}, true, 9},                          // bookmarked only
        {false, false, {0, 0, 0, 1, 0, 0, 0, 1}, false, 3}, // the lowest kept colour
        {false, false, {0, 0, 0, 0}, false, 9},             // none kept: unchanged
    };
    for (const Case& c : cases) {
        // A fresh card for each case, so a bookmark or colour set by the case before cannot make
        // the next one pass.
        folder->cards = std::make_shared<CardList>();
        addCard({.front = "x", .colorID = 9});
        editor.hooks.bookmarkedOnly = [&] { return c.bookmarkedOnly; };
        editor.hooks.showAllColours = [&] { return c.showAllColours; };
        editor.hooks.colourSettings = [&] { return c.settings; };
        editor.setData(0);
        editor.saveData();
        EXPECT_EQ(cards()[0]->bookmarked, c.bookmarked);
        EXPECT_EQ(cards()[0]->colorID, c.colorID);
    }
}

// Card 0 is loaded first so that its ko-KR and vi-VN would still show if setData skipped sides
// without a usable locale. Saving must then write back the card's own values, not the default that
// was only displayed.
TEST_F(CardEditorTest, ASideWithoutALocaleKeepsNoneAndShowsTheDefaultNotThePreviousCards) {
    addCard({.front = "a", .langF = "ko-KR", .langB = "vi-VN"});
    addCard({.front = "b", .langF = "", .langB = "no-such-locale"});
    editor.setData(0);
    editor.setData(1);
    EXPECT_EQ(frontIcon(), TTSLanguageSelect::getDefaultLanguage());
    EXPECT_EQ(editor.backLanguage(), TTSLanguageSelect::getDefaultLanguage());
    editor.saveData();
    EXPECT_EQ(cards()[1]->langF, "");
    EXPECT_EQ(cards()[1]->langB, "no-such-locale");
}

TEST_F(CardEditorTest, OnlyVisitsThatAddACardCountTowardsTheInterstitial) {
    addCard({.front = "kept"});
    editor.setData(0); // an edit only
    editor.saveData();
    editor.addNewCard(); // a visit ending in a deletion
    // deleteData removes the card the viewer names, so this points it at the one just added.
    editor.hooks.viewerCardIndex = [this] { return int(cards().size()) - 1; };
    editor.deleteData();
    EXPECT_EQ(editor.adDisplayCounter, 0);
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(plat::Preferences::getInt(CardEditor::AD_COUNTER_KEY, -1), 0);

    // Cancelled visits and saved ones count alike, also a cancel that takes its new card back out.
    for (int visit = 1; visit <= 10; ++visit) {
        // An index equal to the card count appends a card, so each of the ten visits adds one.
        editor.setData(int(cards().size())); // the viewer's add
        if (visit % 2) {
            editor.cancelEdit();
        } else {
            editor.setFront("card " + std::to_string(visit));
            editor.saveData();
        }
        // The tenth visit shows the ad and sets the counter back to 0, hence visit % 10 below.
        EXPECT_EQ(interstitials, visit == 10 ? 1 : 0) << visit;
        EXPECT_EQ(plat::Preferences::getInt(CardEditor::AD_COUNTER_KEY), visit % 10) << visit;
    }
    // The five even visits saved a card and the five odd ones took theirs back out: 5 plus "kept"
    // makes 6.
    EXPECT_EQ(storedCards(), 6u);
}

TEST_F(CardEditorTest, ANewCardCancelledOrSavedBlankLeavesNoCardBehind) {
    addCard({.front = "kept"});
    int swipeIndex = 0;
    editor.hooks.viewerSwipeIndex = [&] { return swipeIndex; };
    editor.hooks.setSwipeIndex = [&](int index) { swipeIndex = index; };
    // addNewCard appends the card and setData then opens that last index; being inside the list,
    // it adds no second one.
    const auto newCardVisit = [&](const std::string& front, bool save) {
        editor.addNewCard(); // the viewer's "+"
        editor.setData(int(cards().size()) - 1);
        editor.setFront(front);
        save ? editor.saveData() : editor.cancelEdit();
    };
    struct Case {
        std::string front;
        bool save;
        std::size_t stored;
    };
    // The stored counts include "kept", so 1 means the new card is gone and 2 means it stayed.
    const Case cases[] = {
        {"typed, then cancelled", false, 1},
        {"", false, 1},
        {"", true, 1}, // a second tap on "+" lands on Save
        {"saved", true, 2},
    };
    for (const Case& c : cases) {
        // Drops the card the case before may have saved, leaving "kept" alone.
        folder->cards->resize(1);
        swipeIndex = 0;
        newCardVisit(c.front, c.save);
        EXPECT_EQ(storedCards(), c.stored) << c.front << c.save;
        EXPECT_EQ(cards()[0]->front, "kept");
        // Back where the user was; a kept card is shown where the viewer puts a saved card.
        if (c.stored == 1) {
            EXPECT_EQ(swipeIndex, 0) << c.front << c.save;
        }
    }
    // A blank card that is not new is saved as it is.
    folder->cards->resize(1);
    editor.setData(0);
    editor.setFront("");
    editor.saveData();
    EXPECT_EQ(storedCards(), 1u);
    EXPECT_EQ(cards()[0]->front, "");
}

// The add hook here only counts calls and makes no card, so the test itself calls setData(1) to do
// the viewer's part.
TEST_F(CardEditorTest, SaveAndAddStartsTheNextCardAtOnceAndABlankNewCardStaysPut) {
    addCard({.front = "a"});
    PanelManager::instance->openCardEdit();
    editor.setData(0);
    app.step(fadeFrames);
    editor.setFront("b");
    app.tap(panel + "/Content/Button save and add");
    EXPECT_EQ(adds, 1);
    EXPECT_EQ(cards()[0]->front, "b");
    EXPECT_EQ(storedCards(), 1u);

    editor.setData(1); // the new card the viewer's add makes; left blank, a second tap keeps to it
    app.tap(panel + "/Content/Button save and add");
    // The blank new card is neither followed by another nor removed: adds stays at 1 and the
    // folder at two cards.
    EXPECT_EQ(adds, 1);
    EXPECT_EQ(cards().size(), 2u);
}

// The editor is on card 0 while the viewer reports 1; "b" goes, which shows that the viewer's
// index decides.
TEST_F(CardEditorTest, DeleteRemovesTheViewersCard) {
    for (const char* front : {"a", "b", "c"})
        addCard({.front = front});
    editor.setData(0);
    editor.hooks.viewerCardIndex = [] { return 1; };
    int assigned = 0;
    editor.hooks.assignNextAvailableSwipeIndex = [&] { ++assigned; };
    editor.deleteData();
    ASSERT_EQ(storedCards(), 2u);
    EXPECT_EQ(cards()[0]->front, "a");
    EXPECT_EQ(cards()[1]->front, "c");
    EXPECT_EQ(assigned, 1);
    EXPECT_EQ(countEvents("card_deleted"), 1);
}

TEST_F(CardEditorTest, SaveAndDeleteLeaveTheFolderAloneForACardIndexOutsideIt) {
    addCard({.front = "only"});
    // With one card only index 0 is valid; these are one below, one just past the end and one far
    // past it.
    for (int index : {-1, 1, 7}) {
        // Set directly because setData(1) would append a card and so make the index valid.
        editor.cardIndex = index;
        editor.hooks.viewerCardIndex = [index] { return index; };
        editor.saveData();
        editor.deleteData();
        ASSERT_EQ(cards().size(), 1u) << index;
        EXPECT_EQ(cards()[0]->front, "only");
    }
    EXPECT_EQ(countEvents("save_data") + countEvents("card_deleted"), 0);
    EXPECT_EQ(storedCards(), 0u); // the folder was stored before its card was added; nothing saved since
}

TEST_F(CardEditorTest, MemoCounterShowsTheLengthInUtf16Units) {
    const std::string counter = panel + "/Content/Text memo count";
    // The counter counts neither bytes nor characters: the three Japanese letters take 9 bytes in
    // UTF-8 but 3 units, and the emoji is one character but a surrogate pair, so 2.
    const std::pair<const char*, const char*> cases[] = {
        {"hello", "5/1000"}, {"", "0/1000"}, {"日本語", "3/1000"}, {"😀", "2/1000"}};
    for (const auto& [memo, shown] : cases) {
        folder->cards = std::make_shared<CardList>();
        addCard({.memo = memo});
        editor.setData(0);
        EXPECT_EQ(app.text(counter), shown) << memo;
    }
    // The editor still holds the card of the last case, whose memo is the emoji.
    PanelManager::instance->openCardEdit();
    app.step(fadeFrames);
    app.type(panel + "/Content/InputField memo", "ab");
    EXPECT_EQ(app.text(counter), "4/1000"); // the emoji and two letters
}

TEST_F(CardEditorTest, LocaleChooserSetsTheSideItWasOpenedFor) {
    addCard({.front = "a", .langF = "en-GB", .langB = "en-GB"});
    PanelManager::instance->openCardEdit();
    editor.setData(0);
    app.step(fadeFrames);

    app.tap(frontButton);
    EXPECT_TRUE(app.isVisible(chooser));
    EXPECT_TRUE(editor.isFrontLanguage);
    // Half a second is 30 frames at 60 per second, so 35 leaves a few to spare.
    app.step(35); // the highlight moves onto the icon's locale after half a second
    EXPECT_TRUE(app.find(chooser + "/container/highlight").get<plat::Image>()->enabled());
    app.tap(chooser + "/container/ko-KR");
    EXPECT_EQ(editor.frontLanguage(), "ko-KR");
    EXPECT_EQ(cards()[0]->langF, "ko-KR"); // at once, in memory
    EXPECT_EQ(app.text(frontButton + "/Text code"), "ko-KR");
    // A pick closes the chooser, so the next tap reaches what lies under it.
    EXPECT_FALSE(app.isVisible(chooser));
    EXPECT_FALSE(app.find(chooser + "/container/highlight").get<plat::Image>()->enabled());

    app.tap(backButton);
    EXPECT_TRUE(app.isVisible(chooser));
    EXPECT_FALSE(editor.isFrontLanguage);
    app.step(fadeFrames); // the box has popped in
    app.tap(chooser + "/container/ar-SA");
    EXPECT_EQ(cards()[0]->langB, "ar-SA");
    // The second pick must leave the front as the first one set it.
    EXPECT_EQ(cards()[0]->langF, "ko-KR");
    // Checked last because the reload discards the card and both picks, which were only in memory.
    EXPECT_EQ(storedCards(), 0u); // no save from the chooser
}

// Side 1 turns the card to its front and 0 to its back; 2 turns nothing but still opens the
// browser, so there are two faces for three openings.
TEST_F(CardEditorTest, PhotoButtonsTurnTheViewersCardToTheirSide) {
    std::vector<bool> faces;
    int opened = 0;
    editor.hooks.showCardAFace = [&](bool front) { faces.push_back(front); };
    editor.hooks.openFileBrowser = [&] { ++opened; };
    for (int side : {1, 0, 2})
        editor.openFileBrowser(side);
    EXPECT_EQ(faces, (std::vector<bool>{true, false}));
    EXPECT_EQ(opened, 3);
}

// Of the keys tried, only Japanese, Korean and Vietnamese lead away from en-GB; French, German,
// Arabic and Chinese fall back to it although the chooser offers locales for them, and so does an
// empty key.
TEST(DefaultSpeechLocale, FollowsTheAppLanguage) {
    const std::pair<const char*, const char*> cases[] = {
        {"jpn", "ja-JP"}, {"kor", "ko-KR"}, {"eng", "en-GB"}, {"vnm", "vi-VN"}, {"chz", "en-GB"},
        {"fre", "en-GB"}, {"arb", "en-GB"}, {"ger", "en-GB"}, {"", "en-GB"},
    };
    for (const auto& [key, locale] : cases) {
        LocalisationData::languageKey = key;
        EXPECT_EQ(TTSLanguageSelect::getDefaultLanguage(), locale) << key;
    }
    // The key is static, so it is put back for the tests that follow.
    LocalisationData::languageKey = "eng";
}

TEST(SpeechLocaleList, OffersEachAppLanguageWithAnExampleAndTheChooserShowsIt) {
    std::ifstream file(std::string(VENDREL_RESOURCES) + "/speech_locales.json");
    const nlohmann::json list = nlohmann::json::parse(file);
    ASSERT_TRUE(list.is_array());
    std::set<std::string> codes;
    for (const auto& entry : list) {
        // A missing key reads as an empty string, so absent and blank values fail alike.
        for (const char* key : {"lng_str", "lng_code", "example"})
            EXPECT_FALSE(entry.value(key, "").empty()) << entry.dump();
        // insert reports false in second when the code is already in the set, which is how a
        // duplicate entry shows.
        EXPECT_TRUE(codes.insert(entry.value("lng_code", "")).second) << "twice: " << entry.dump();
    }
    // These must be present, but the list may offer more.
    for (const char* code :
         {"ar-SA", "pt-BR", "zh-CN", "en-GB", "fr-FR", "de-DE", "hi-IN", "it-IT", "ja-JP", "ko-KR", "es-ES", "vi-VN"})
        EXPECT_TRUE(codes.count(code)) << code;

    testing::Harness app;
    // Chooser rows are named by their locale code, so every code in the file, not just those
    // required above, must lead to an object in the scene.
    for (const std::string& code : codes)
        EXPECT_NO_THROW(app.find(chooser + "/container/" + code)) << code;
}

} // namespace
} // namespace vendrel
