// Search: what a term matches, which folders and sides are searched, the cap, and where a pick lands.
#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>

#include "library/SearchContent.h"
#include "library/TextMatcher.h"
#include "model/SaveData.h"
#include "platform/gui/InputField.h"
#include "platform/gui/Label.h"
#include "platform/store/Preferences.h"
#include "platform/text/Json.h"
#include "study/CardGesture.h"
#include "testing/Harness.h"
#include "ui/localisation/LocalisationData.h"
#include "ui/panels/PanelManager.h"
#include "ui/widgets/SwitchToggle.h"

namespace vendrel {
namespace {

TEST(TextMatcher, MatchesLiterallyWithOrWithoutCase) {
    const struct {
        const char* term;
        const char* text;
        bool ignoringCase, exactly;
    } cases[] = {
        {"abc", "xABCx", true, false},
        {"abc", "xabcx", true, true},
        {"a.c", "abc", false, false}, // no pattern: the dot is a dot
        {"a.c", "xA.Cx", true, false},
        {"(", "f(x)", true, true},
        {"STRASSE", "Straße", true, false}, // full case folding
        {"É", "caf\u0065\u0301", true, false}, // the text's e + combining accent is put in NFC
        {"\u0065\u0301", "café", true, true},  // and so is the term
        {"ΣΟΦΊΑ", "σοφία", true, false},
        {"猫", "黒い猫", true, true},
        {"k", "\u212A", true, false}, // the Kelvin sign folds to k
        {"abc", "\xff" "ABC \xe2\x82", true, false}, // broken UTF-8 around the match
        {"abc", "ab", false, false},
        // Texts past sixteen bytes: a match across a block's end, at the very end, and bytes that equal the term's
        // only once 0x20 is set ("`{" against "@[").
        {"QUOKKA", "a long text about the friendly qUoKkA", true, false},
        {"quokka", "a long text about the friendly quokka", true, true},
        {"@[", "````{{{{````{{{{````{{{{", false, false},
        {"@[", "````{{{{````{{{{````{{{{@[", true, true},
        {"", "abc", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextMatcher(c.term, false).matches(c.text), c.ignoringCase) << c.term << " in " << c.text;
        EXPECT_EQ(TextMatcher(c.term, true).matches(c.text), c.exactly) << c.term << " in " << c.text;
    }
}

// The ASCII fast path against a plain lower-case search, over random texts of bytes that are alike once 0x20 is set,
// long enough to cross the sixteen-byte blocks.
TEST(TextMatcher, AsciiFastPathAgreesWithAPlainSearch) {
    static constexpr std::string_view alphabet = "aAbB@`[{ 0P";
    std::mt19937 random(7);
    const auto make = [&](std::size_t most) {
        std::string text(random() % (most + 1), ' ');
        for (char& c : text)
            c = alphabet[random() % alphabet.size()];
        return text;
    };
    const auto lowered = [](std::string text) {
        for (char& c : text)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    for (int i = 0; i < 20000; ++i) {
        const std::string term = make(4), text = make(40);
        if (term.empty())
            continue;
        ASSERT_EQ(TextMatcher(term, false).matches(text), lowered(text).find(lowered(term)) != std::string::npos)
            << "\"" << term << "\" in \"" << text << "\"";
        ASSERT_EQ(TextMatcher(term, true).matches(text), text.find(term) != std::string::npos);
    }
}

TEST(SearchTerm, IsNormalisedTrimmedAndFreeOfZeroWidthSpaces) {
    EXPECT_EQ(SearchContent::normalisedTerm("  \u200Bcafe\u0301\u200B \n"), "café");
    EXPECT_EQ(SearchContent::normalisedTerm(" \u200B "), "");
}

// A: 150 fronts holding "hit"; B (its sub-folder): a card whose front and memo hold "both"; C: 10 cards.
std::string library() {
    std::string cards;
    for (int i = 0; i < 150; ++i)
        cards += std::string(i ? "," : "") + R"({"front":"hit )" + std::to_string(i) + R"(","back":"x"})";
    std::string ten;
    for (int i = 0; i < 10; ++i)
        ten += std::string(i ? "," : "") + R"({"front":"card )" + std::to_string(i) + R"(","back":"ten back"})";
    return R"({"folders":[{"name":"A","staticID":"a","cards":[)" + cards +
           R"(],"subfolders":[{"name":"B","staticID":"b","cards":[{"front":"both","back":"no","memo":"both"}]}]},)"
           R"({"name":"C","staticID":"c","cards":[)" + ten + R"(]}]})";
}

class Search : public ::testing::Test {
protected:
    testing::Harness app{{.libraryText = library()}};
    SearchContent& search = *app.find("Canvas/Panels/Panel search").get<SearchContent>();

    std::vector<SearchContent::SearchResult> find(const std::string& term,
                                                  SearchContent::SearchMode mode = SearchContent::SearchMode::All) {
        search.input->setText(term);
        search.searchMode = mode;
        if (search.searchAccessMode == SearchContent::SearchAccessMode::General)
            search.searchInvoke();
        else
            search.searchSpecificInvoke();
        return search.cards;
    }
    const Folder& folder(std::size_t i) { return *SaveData::instance->folders.at(i); }
};

TEST_F(Search, StopsAtOneHundredResultsAndReadsSidesInOrder) {
    EXPECT_EQ(find("HIT").size(), 100u);
    EXPECT_EQ(app.find("Canvas/Panels/Panel search/Content/Scroll View/Viewport/Content").childCount(), 100);

    const auto both = find("both");
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0].type, SearchContent::SearchType::Front);
    EXPECT_EQ(both[1].type, SearchContent::SearchType::Comment);
    EXPECT_EQ(find("both", SearchContent::SearchMode::Comment).size(), 1u);

    plat::Preferences::setInt(SearchContent::CASE_SENSITIVE_KEY, 1);
    EXPECT_TRUE(find("HIT").empty());
    plat::Preferences::setInt(SearchContent::CASE_SENSITIVE_KEY, 0);
}

TEST_F(Search, SaysWhenNothingMatchesAndOnlyThen) {
    const std::string note = "Canvas/Panels/Panel search/Content/Text no match";
    search.open();
    app.step(40);
    EXPECT_FALSE(app.isVisible(note));
    EXPECT_TRUE(find("no such word").empty());
    app.step();
    EXPECT_TRUE(app.isVisible(note));
    EXPECT_EQ(app.text(note), LocalisationData::get("ui_searchNoMatch"));
    find("both");
    app.step();
    EXPECT_FALSE(app.isVisible(note));
    find("no such word");
    find("");
    app.step();
    EXPECT_FALSE(app.isVisible(note)); // an empty term is no search
}

TEST_F(Search, LeavesOutTheOwnCardsOfASwitchedOffFolderOnly) {
    plat::Preferences::setInt("a_search", 0);
    EXPECT_TRUE(find("hit").empty());
    EXPECT_EQ(find("both").size(), 2u); // B has no key of its own: searched
    plat::Preferences::setInt("b_search", 0);
    EXPECT_TRUE(find("both").empty());
}

// A search longer than its frame slice goes on over the next frames and makes its rows when it ends; a newer search
// replaces it, and closing the panel drops it.
TEST_F(Search, ALongSearchGoesOnOverTheFramesAndANewerOneReplacesIt) {
    for (int i = 0; i < 1000; ++i) {
        auto filler = std::make_shared<Card>();
        filler->front = "filler";
        folder(0).cards->push_back(filler);
    }
    search.scanSlice = 0; // a few hundred cards a frame
    const plat::GameObject& rows = app.find("Canvas/Panels/Panel search/Content/Scroll View/Viewport/Content");

    EXPECT_TRUE(find("ten back").empty());
    EXPECT_TRUE(search.searching());
    app.step(1);
    EXPECT_TRUE(search.searching());
    EXPECT_TRUE(find("both").empty()); // the search for "ten back" is dropped
    int frames = 0;
    for (; search.searching() && frames < 100; ++frames)
        app.step(1);
    EXPECT_GT(frames, 1);
    ASSERT_EQ(search.cards.size(), 2u);
    EXPECT_EQ(search.cards[0].stringContent, "both");
    EXPECT_EQ(rows.childCount(), 2);

    find("ten back");
    search.close();
    EXPECT_FALSE(search.searching());
    app.step(3);
    EXPECT_TRUE(search.cards.empty());
}

// A large library is searched on a thread, over the last save's snapshot, over the copies the library made ahead
// of its first save, or, right after a read, over a copy of its own made over the frames; it finds what the search
// of the live records finds, in the same order.
TEST_F(Search, OnAThreadFindsWhatTheLiveSearchFinds) {
    using Mode = SearchContent::SearchMode;
    const struct {
        const char* term;
        Mode mode;
    } cases[] = {{"HIT", Mode::All}, {"both", Mode::All}, {"both", Mode::Comment}, {"BACK", Mode::Back},
                 {"card", Mode::Front}, {"x", Mode::All}, {"no such", Mode::All}};
    plat::Preferences::setInt("c_search", 0);
    enum class Basis { OwnCopy, CopiedAhead, Saved };
    for (const Basis basis : {Basis::OwnCopy, Basis::CopiedAhead, Basis::Saved}) {
        const char* const name = basis == Basis::OwnCopy ? " own copy" : basis == Basis::CopiedAhead ? " ahead" : " saved";
        if (basis == Basis::OwnCopy) {
            // Read anew, and searched with no frame between, so the library has copied nothing ahead yet.
            auto document = plat::JsonDocument::parse(library());
            ASSERT_TRUE(document);
            SaveData::instance->readData(document->root());
        } else if (basis == Basis::CopiedAhead) {
            ASSERT_TRUE(app.stepUntil([] { return SaveData::instance->latestSnapshot() != nullptr; }, 30));
        } else {
            SaveData::instance->saveData();
        }
        for (const int caseSensitive : {0, 1}) {
            plat::Preferences::setInt(SearchContent::CASE_SENSITIVE_KEY, caseSensitive);
            for (const auto& c : cases) {
                search.workerFrom = SIZE_MAX;
                const auto live = find(c.term, c.mode);
                search.workerFrom = 0;
                find(c.term, c.mode);
                EXPECT_TRUE(search.searching());
                if (basis == Basis::OwnCopy) {
                    search.finishSearch();
                } else {
                    ASSERT_TRUE(app.stepUntil([&] { return !search.searching(); }, 100));
                }
                ASSERT_EQ(search.cards.size(), live.size()) << c.term << name;
                for (std::size_t i = 0; i < live.size(); ++i) {
                    EXPECT_EQ(search.cards[i].stringContent, live[i].stringContent);
                    EXPECT_EQ(search.cards[i].folderGuid, live[i].folderGuid);
                    EXPECT_EQ(search.cards[i].index, live[i].index);
                    EXPECT_EQ(search.cards[i].type, live[i].type);
                }
            }
        }
        if (basis == Basis::OwnCopy) {
            EXPECT_EQ(SaveData::instance->latestSnapshot(), nullptr); // the search had none to read
        }
    }
    plat::Preferences::setInt(SearchContent::CASE_SENSITIVE_KEY, 0);
    EXPECT_EQ(app.find("Canvas/Panels/Panel search/Content/Scroll View/Viewport/Content").childCount(), 0);
    find("HIT");
    app.stepUntil([&] { return !search.searching(); }, 100);
    EXPECT_EQ(app.find("Canvas/Panels/Panel search/Content/Scroll View/Viewport/Content").childCount(), 100);
}

// The thread's results are the live cards': a hit whose card changed since the snapshot sends the search back to the
// live records, and a save while it runs starts it again on the newer snapshot.
TEST_F(Search, OnAThreadResultsFollowTheLiveCards) {
    search.workerFrom = 0;
    SaveData::instance->saveData();
    folder(1).cards->at(2)->front = "edited"; // not saved
    find("card 2");
    ASSERT_TRUE(app.stepUntil([&] { return !search.searching(); }, 100));
    EXPECT_TRUE(search.cards.empty());

    find("edited");
    SaveData::instance->saveData();
    ASSERT_TRUE(app.stepUntil([&] { return !search.searching(); }, 100));
    ASSERT_EQ(search.cards.size(), 1u);
    EXPECT_EQ(search.cards[0].folderGuid, folder(1).id);
    EXPECT_EQ(search.cards[0].index, 2);

    find("card 3");
    search.close(); // drops the thread's search
    EXPECT_FALSE(search.searching());
    app.step(3);
    EXPECT_TRUE(search.cards.empty());
}

TEST_F(Search, SpecificSearchKeepsToTheWorkingFolder) {
    plat::Preferences::setInt("c_search", 0);
    SaveData::instance->getFolderByGUID(folder(1).id);
    search.openSpecificSearch();
    app.step(40);
    EXPECT_EQ(find("BACK").size(), 10u);
    EXPECT_TRUE(find("hit").empty());

    // Flipping the case switch searches the same folder again at once.
    search.input->setText("BACK");
    search.caseSensitiveSwitch->onToggle();
    EXPECT_TRUE(search.cards.empty());
}

TEST_F(Search, APickOpensTheCardOfItsFolderOnTheMatchedFace) {
    plat::Preferences::setInt("c_fliporder", 1); // reversed order in C: card 2 stands at deck position 7
    search.open();
    app.step(30);
    find("ten back");
    ASSERT_EQ(search.cards.size(), 10u);
    app.step(2);
    app.tap("Canvas/Panels/Panel search/Content/Scroll View/Viewport/Content/item 3/slider/Button view");
    app.step(30);
    const CardGesture& viewer = *CardGesture::instance;
    ASSERT_NE(SaveData::instance->currentFolder, nullptr);
    EXPECT_EQ(SaveData::instance->currentFolder->name, "C");
    EXPECT_EQ(viewer.swipeIndex(), 7);
    EXPECT_EQ(viewer.shownCard()->front, "card 2");
    EXPECT_EQ(CardGesture::getCardFlipState(), CardFlip::State::Back);
    EXPECT_TRUE(search.didSelectSearchResult);
    EXPECT_TRUE(app.isVisible("Canvas/Panels/Panel card view/Content/Card"));
    EXPECT_EQ(PanelManager::instance->mode, PanelManager::Mode::CardView); // picked from the folders panel
}

// "Bookmarked only" in C hides card 3: the pick switches it off and says so rather than show card 0.
TEST_F(Search, APickOfAHiddenCardLiftsWhatHidItAndSaysSo) {
    plat::Preferences::setInt("c_bookmarks", 1);
    SaveData::instance->folders.at(1)->cards->at(0)->bookmarked = true;
    search.open();
    app.step(30);
    find("ten back");
    app.step(2);
    app.tap("Canvas/Panels/Panel search/Content/Scroll View/Viewport/Content/item 4/slider/Button view");
    app.step(2);
    ASSERT_NE(CardGesture::instance->shownCard(), nullptr);
    EXPECT_EQ(CardGesture::instance->shownCard()->front, "card 3");
    EXPECT_FALSE(CardGesture::instance->bookmarkedOnly());
    EXPECT_EQ(plat::Preferences::getInt("c_bookmarks", 1), 0);
    EXPECT_EQ(app.floatingMessages(), std::vector<std::string>{LocalisationData::get("ui_searchLiftedBookmarkedOnly")});
}

TEST_F(Search, APickWhoseFolderWentAwayChangesNothing) {
    search.open();
    app.step(30);
    find("both");
    ASSERT_FALSE(search.cards.empty());
    app.step(2);
    SaveData::instance->folders.clear();
    app.tap("Canvas/Panels/Panel search/Content/Scroll View/Viewport/Content/item 1/slider/Button view");
    app.step(30);
    EXPECT_FALSE(search.didSelectSearchResult);
    EXPECT_EQ(SaveData::instance->currentFolder, nullptr);
}

TEST_F(Search, TheFilterMenuListsEveryFolderWithItsStoredSwitch) {
    plat::Preferences::setInt("b_search", 0);
    search.open();
    search.toggleDropDownMenu();
    app.step(2);
    ASSERT_EQ(search.folderSearchFilterList.size(), 3u);
    // Rows are named by their place among their siblings, so two can share a path: read them by object.
    const auto text = [&](int i) {
        return search.folderSearchFilterList[std::size_t(i)]->find("Text")->get<plat::Label>()->text();
    };
    EXPECT_EQ(text(0), "A");
    EXPECT_EQ(text(1), "B");
    EXPECT_EQ(text(2), "C");
    const auto state = [&](int i) {
        return search.folderSearchFilterList[std::size_t(i)]->find("Button switch")->get<SwitchToggle>()->state();
    };
    EXPECT_EQ(state(0), SwitchToggle::State::On);
    EXPECT_EQ(state(1), SwitchToggle::State::Off);
    EXPECT_EQ(plat::Preferences::getInt("a_search", -1), 1); // a folder never switched stays searched
}

} // namespace
} // namespace vendrel
