// The folders panel's tree: rows, counts, dates, expand and collapse, opening and adding folders.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "library/FolderChildList.h"
#include "library/FolderList.h"
#include "library/ListItemInfo.h"
#include "model/SaveData.h"
#include "platform/gui/Image.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/ScrollRect.h"
#include "platform/scene/GameObject.h"
#include "platform/store/Preferences.h"
#include "testing/Harness.h"
#include "ui/panels/PanelManager.h"

namespace vendrel {
namespace {

using library::FolderList;
using testing::Harness;

TEST(FolderCreatedText, ReadsStoredUtcAsLocalMinutes) {
    struct Case {
        const char* stored;
        int offsetHours;
        const char* shown;
    };
    const Case cases[] = {
        {"2024-03-05 23:30:00", 9, "2024-03-06 08:30"},  // crosses midnight into the local day
        {"2019-07-01 09.15.42", 0, "2019-07-01 09:15"},  // older "." separator; seconds dropped
        {"2024-01-01 00:10:59", -1, "2023-12-31 23:10"}, // back over a year end
        {"2024-03-05 23:30", 0, "2024-03-05 23:30"},     // exactly the minutes
        {"2024-02-30 10:00:00", 0, ""},                  // no such day
        {"2024-03-05 25:00:00", 0, ""},
        {"2024-03-05", 0, ""}, // too short
        {"", 0, ""},
        {"2024/03/05 10:00:00", 0, ""},
        {"2024-03-05T10:00:00", 0, ""},
        {"２０２４-03-05 10:00:00", 0, ""}, // digits of another script
    };
    plat::FakeClock clock;
    plat::Clock::install(&clock);
    for (const Case& c : cases) {
        clock.offset = std::chrono::hours(c.offsetHours);
        EXPECT_EQ(FolderList::createdText(c.stored), c.shown) << c.stored;
    }
    plat::Clock::install(nullptr);
}

// A(2 cards){ B{ C }, D }, E without card or sub-folder lists, F shared and public, G shared but private, and a
// folder with no name.
constexpr const char* library =
    R"({"folders":[)"
    R"({"name":"A","created":"2024-03-05 23:30:00","staticID":"a","cards":[{"front":"1","back":"x"},)"
    R"({"front":"2","back":"y"}],"subfolders":[{"name":"B","created":"2024-03-06 00:00:00","staticID":"b",)"
    R"("cards":[],"subfolders":[{"name":"C","created":"bad","staticID":"c","cards":[],"subfolders":[]}]},)"
    R"({"name":"D","created":"2019-07-01 09.15.42","staticID":"d","cards":[],"subfolders":[]}]},)"
    R"({"name":"E","created":"2020-01-01 00:00:00","staticID":"e"},)"
    R"({"name":"F","staticID":"f","shareCode":"S1","isPublic":1,"cards":[],"subfolders":[]},)"
    R"({"name":"G","staticID":"g","shareCode":"S2","isPublic":0,"cards":[],"subfolders":[]},)"
    R"({"name":"","staticID":"h","cards":[],"subfolders":[]}]})";

constexpr const char* rows = "Canvas/Panels/Panel folders/Content/Scroll View/Viewport/Content/";

class FolderTreeTest : public ::testing::Test {
protected:
    FolderTreeTest() {
        h.driver().clock().offset = std::chrono::hours(9);
        h.step(10); // past the first build, and the rows' own start
    }

    FolderList& tree() const { return *FolderList::instance; }
    // Rows in pre-order, A B C D E F G (unnamed) once A and B are open; a closed folder's sub-folders have no rows.
    plat::GameObject& row(std::size_t i) const { return *tree().list.at(i); }
    std::string text(std::size_t i, const char* child) const { return h.text(row(i).path() + "/slider/" + child); }
    plat::RectTransform& rect(std::size_t i, const char* child) const {
        return plat::RectTransform::of(*row(i).find(std::string("slider/") + child));
    }
    float arrowAngle(std::size_t i) const { return rect(i, "Button drilldown arrow/Image").localEulerAngles().z; }
    // The names of the folders whose rows show, in list order.
    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        for (const auto& r : tree().list)
            if (r->activeInHierarchy())
                out.push_back(nameOf(SaveData::instance->folders, r->get<ListItemInfo>()->guid));
        return out;
    }
    static std::string nameOf(const vendrel::FolderList& folders, const std::string& id) {
        for (const FolderPtr& f : folders) {
            if (f->id == id)
                return f->name;
            if (std::string name = f->subfolders ? nameOf(*f->subfolders, id) : "?"; name != "?")
                return name;
        }
        return "?";
    }
    void tapArrow(std::size_t i) { h.tap(row(i).path() + "/slider/Button drilldown arrow"); }
    // Expands A and B, so every row shows and has its content.
    void openAll() {
        tapArrow(0);
        h.step();
        tapArrow(1);
        h.step();
    }
    void setDates(bool on) {
        if ((plat::Preferences::getInt(FolderList::DATE_PREFERENCE_KEY) == 1) != on)
            h.tap("Canvas/Panels/Panel folders/Content/Settings/creation date/Switch creation date");
    }
    const Folder& folder(std::size_t i) const { return *SaveData::instance->folders.at(i); }

    Harness h{Harness::Options{.libraryText = library}};
};

TEST_F(FolderTreeTest, BuildsEveryFolderInPreOrderWithNamesCountsAndIndent) {
    // Only top-level rows show until a row is expanded.
    EXPECT_EQ(shown(), (std::vector<std::string>{"A", "E", "F", "G", ""}));
    EXPECT_EQ(tree().list.size(), 5u);
    openAll();
    ASSERT_EQ(tree().list.size(), 8u);
    const std::vector<std::string> names = {"folder 0,0", "folder 0,1", "folder 0,2", "folder 1,1",
                                            "folder 1,0", "folder 2,0", "folder 3,0", "folder 4,0"};
    const std::vector<std::string> shownNames = {"A", "B", "C", "D", "E", "F", "G", "New folder"};
    const std::vector<std::string> cards = {"2", "0", "0", "0", "0", "0", "0", "0"};
    const std::vector<std::string> subfolders = {"2", "1", "0", "0", "0", "0", "0", "0"};
    const std::vector<int> depths = {0, 1, 2, 1, 0, 0, 0, 0};
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(row(i).name(), names[i]);
        EXPECT_EQ(text(i, "InputField folder name/Placeholder"), shownNames[i]);
        EXPECT_EQ(text(i, "Text card amount"), cards[i]);
        EXPECT_EQ(text(i, "Text folder amount"), subfolders[i]);
        EXPECT_EQ(plat::RectTransform::of(*row(i).find("slider")).offsetMin().x, 40.f * float(depths[i]));
        // Rows stand in the container in the same pre-order.
        EXPECT_EQ(row(i).siblingIndex(), int(i));
    }
    EXPECT_EQ(row(3).get<ListItemInfo>()->index, 1);
    EXPECT_EQ(row(3).get<ListItemInfo>()->guid, folder(0).subfolders->at(1)->id);
    EXPECT_TRUE(folder(4).name.empty()); // the shown name is not stored

    tapArrow(0); // a hidden row gives up its content
    h.step();
    EXPECT_FALSE(row(1).activeInHierarchy());
    EXPECT_FALSE(row(1).find("slider"));
}

// The counts, their glyphs, the date and the settings button keep apart, so a four-digit count stays readable.
TEST_F(FolderTreeTest, TheCountsAndTheirGlyphsStandApart) {
    setDates(true);
    h.step(2);
    const auto box = [&](const char* child) {
        const auto corners = rect(0, child).getWorldCorners();
        return std::pair{corners[0].x, corners[2].x};
    };
    const char* inOrder[] = {"Text created", "Text card amount icon", "Text card amount", "Text folder amount icon",
                             "Text folder amount", "Button folder settings"};
    for (std::size_t i = 1; i < std::size(inOrder); ++i)
        EXPECT_LE(box(inOrder[i - 1]).second, box(inOrder[i]).first) << inOrder[i - 1] << " runs into " << inOrder[i];
}

TEST_F(FolderTreeTest, ArrowOnlyWithSubFoldersAndLeafRowsShiftLeft) {
    // A closed folder shows its arrow before the rows below it are made.
    EXPECT_TRUE(row(0).find("slider/Button drilldown arrow")->activeSelf());
    openAll();
    h.step();
    for (std::size_t i : {0u, 1u, 2u, 4u}) {
        SCOPED_TRACE(i);
        const bool hasChildren = i < 2;
        EXPECT_EQ(row(i).find("slider/Button drilldown arrow")->activeSelf(), hasChildren);
        EXPECT_EQ(rect(i, "InputField folder name").offsetMin().x == FolderList::leafNameOffset, !hasChildren);
        EXPECT_EQ(rect(i, "Text created").anchoredPosition().x == FolderList::leafCreatedX, !hasChildren);
    }
}

TEST_F(FolderTreeTest, ShareIconIsGreenOnlyForSharedPublicFolders) {
    openAll();
    const auto colour = [&](std::size_t i) {
        return row(i).find("slider/Button folder share")->get<plat::Image>()->color;
    };
    EXPECT_FLOAT_EQ(colour(5).g, 217 / 255.f);
    EXPECT_FLOAT_EQ(colour(5).a, 225 / 255.f);
    for (std::size_t i : {4u, 6u}) { // unshared, and shared but private
        EXPECT_FLOAT_EQ(colour(i).g, 201 / 255.f);
        EXPECT_FLOAT_EQ(colour(i).a, 1);
    }
}

TEST_F(FolderTreeTest, DateSwitchRebuildsAtOnceWithLocalTimes) {
    openAll();
    EXPECT_EQ(text(0, "Text created"), "");
    setDates(true);
    EXPECT_EQ(plat::Preferences::getInt(FolderList::DATE_PREFERENCE_KEY), 1);
    EXPECT_EQ(text(0, "Text created"), "2024-03-06 08:30");
    EXPECT_EQ(text(3, "Text created"), "2019-07-01 18:15"); // the "." form, nine hours on
    EXPECT_EQ(text(2, "Text created"), "");                 // unreadable: no date, and the rest still built
    EXPECT_EQ(tree().list.size(), 8u);
    h.step(60); // the switch takes no flip while it slides
    setDates(false);
    EXPECT_EQ(text(0, "Text created"), "");
}

TEST_F(FolderTreeTest, ExpandAndCollapseFollowEachRowsOwnOpenState) {
    using Shown = std::vector<std::string>;
    const Shown all = {"A", "B", "C", "D", "E", "F", "G", ""};
    tapArrow(0); // A
    EXPECT_EQ(arrowAngle(0), -90);
    EXPECT_EQ(SaveData::instance->currentFolder, SaveData::instance->folders[0]);
    EXPECT_TRUE(folder(0).isOpen);
    EXPECT_EQ(shown(), (Shown{"A", "B", "D", "E", "F", "G", ""}));
    h.step();    // B's row gathers its descendants when first shown
    tapArrow(1); // B
    EXPECT_EQ(shown(), all);
    EXPECT_EQ(SaveData::instance->currentFolder, folder(0).subfolders->at(0));

    tapArrow(0); // collapsing A hides everything below it, B keeps its own state
    EXPECT_EQ(arrowAngle(0), 0);
    EXPECT_EQ(shown(), (Shown{"A", "E", "F", "G", ""}));
    EXPECT_TRUE(row(1).get<FolderChildList>()->isOpen);
    tapArrow(0);
    EXPECT_EQ(shown(), all);

    // A rebuild reads the open states back from the folders.
    tree().createList();
    EXPECT_EQ(shown(), all);
    EXPECT_EQ(arrowAngle(1), -90);
    EXPECT_EQ(arrowAngle(2), 0);
    // A folder closed at a build has its rows below made again when it next opens.
    tapArrow(0);
    tree().createList();
    EXPECT_EQ(tree().list.size(), 5u);
    tapArrow(0);
    EXPECT_EQ(shown(), all);
}

// Each row lists its descendants' rows in pre-order, and lists them again when rows below it are made on an expand.
TEST_F(FolderTreeTest, GathersEveryDescendantOnceShown) {
    tapArrow(0);
    h.step();
    const FolderChildList& a = *row(0).get<FolderChildList>();
    EXPECT_EQ(a.totalChildCount, 2);
    EXPECT_EQ(a.totalHierarchy, (std::vector<plat::Ref<plat::GameObject>>{&row(1), &row(2)})); // B D
    tapArrow(1);
    EXPECT_EQ(a.totalChildCount, 3);
    EXPECT_EQ(a.totalHierarchy, (std::vector<plat::Ref<plat::GameObject>>{&row(1), &row(2), &row(3)})); // B C D
    EXPECT_EQ(row(2).get<FolderChildList>()->totalChildCount, 0); // C's row has not shown a frame yet
}

TEST_F(FolderTreeTest, LeaveOpenTargetExpandsOneRowOfOneBuild) {
    const FolderPtr b = folder(0).subfolders->at(0);
    tree().leaveOpenTargetGuid = b->id;
    tree().createList();
    EXPECT_TRUE(tree().leaveOpenTargetGuid.empty());
    EXPECT_TRUE(b->isOpen);
    EXPECT_EQ(shown(), (std::vector<std::string>{"A", "E", "F", "G", ""})); // its parent is still collapsed
    tapArrow(0);
    EXPECT_TRUE(row(2).activeInHierarchy()); // so expanding the parent shows the target's children too
    EXPECT_EQ(arrowAngle(1), -90);
    EXPECT_TRUE(row(1).get<FolderChildList>()->isOpen);
    tree().createList(); // stays open in later builds through its folder
    EXPECT_EQ(arrowAngle(1), -90);

    // A target that is not in the tree, or is open already, waits, and changes no working folder.
    for (const std::string& waiting : {std::string("gone"), folder(0).id}) {
        SCOPED_TRACE(waiting);
        SaveData::instance->currentFolder = SaveData::instance->folders[1];
        tree().leaveOpenTargetGuid = waiting;
        tree().createList();
        EXPECT_EQ(tree().leaveOpenTargetGuid, waiting);
        EXPECT_EQ(SaveData::instance->currentFolder, SaveData::instance->folders[1]);
    }
}

TEST_F(FolderTreeTest, RebuildKeepsTheRowsOfUnchangedFoldersAndRemakesTheRest) {
    tapArrow(0); // A open, so B and D show
    h.step();
    std::vector<plat::Ref<plat::GameObject>> before(tree().list.begin(), tree().list.end()); // A B D E F G ...
    Folder& a = *SaveData::instance->folders[0];
    a.subfolders->at(1)->cards = std::make_shared<CardList>(1, std::make_shared<Card>()); // D shows one card
    Folder& c = *a.subfolders->at(0)->subfolders->at(0);
    c.subfolders = std::make_shared<vendrel::FolderList>();
    c.subfolders->push_back(std::make_shared<Folder>(Folder{.name = "C1", .id = "c1"}));
    SaveData::instance->folders[2]->name = "F2";
    SaveData::instance->folders.erase(SaveData::instance->folders.begin() + 3); // G
    SaveData::instance->addFolder("N");
    tree().createList();

    // N A B D E F2 (unnamed): the rows of A, B, E and the unnamed folder are the ones built before.
    ASSERT_EQ(tree().list.size(), 7u);
    const std::vector<plat::GameObject*> kept = {nullptr,         before[0].get(), before[1].get(), nullptr,
                                                 before[3].get(), nullptr,         before[6].get()};
    const std::vector<std::string> names = {"folder 0,0", "folder 1,0", "folder 0,1", "folder 1,1",
                                            "folder 2,0", "folder 3,0", "folder 4,0"};
    for (std::size_t i = 0; i < kept.size(); ++i) {
        SCOPED_TRACE(i);
        if (kept[i])
            EXPECT_EQ(&row(i), kept[i]);
        else
            EXPECT_TRUE(std::find(before.begin(), before.end(), &row(i)) == before.end());
        EXPECT_EQ(row(i).name(), names[i]);
        EXPECT_EQ(row(i).siblingIndex(), int(i));
        EXPECT_EQ(row(i).get<ListItemInfo>()->index, std::stoi(names[i].substr(7)));
    }
    h.step();
    EXPECT_FALSE(before[5]); // G's row is gone
    EXPECT_EQ(text(0, "InputField folder name/Placeholder"), "N");
    EXPECT_EQ(text(3, "Text card amount"), "1");
    EXPECT_EQ(text(5, "InputField folder name/Placeholder"), "F2");
    EXPECT_EQ(shown(), (std::vector<std::string>{"N", "A", "B", "D", "E", "F2", ""}));
    const FolderChildList& aRows = *row(1).get<FolderChildList>();
    EXPECT_EQ(aRows.totalHierarchy, (std::vector<plat::Ref<plat::GameObject>>{&row(2), &row(3)}));
    tapArrow(2); // B, kept, opens onto its child, made now with C's new sub-folder count
    EXPECT_EQ(shown(), (std::vector<std::string>{"N", "A", "B", "C", "D", "E", "F2", ""}));
    EXPECT_EQ(&row(2), before[1].get());
    h.step();
    EXPECT_EQ(text(3, "Text folder amount"), "1");
    EXPECT_EQ(aRows.totalHierarchy, (std::vector<plat::Ref<plat::GameObject>>{&row(2), &row(3), &row(4)}));
}

// Rows that only change places keep their objects, and each parent row's list of children follows the tree.
TEST_F(FolderTreeTest, KeptRowsThatSwapPlacesAreListedByTheirNewParentOrder) {
    openAll();
    Folder& a = *SaveData::instance->folders[0];
    std::vector<plat::Ref<plat::GameObject>> before(tree().list.begin(), tree().list.end()); // A B C D E F G ...
    std::swap(a.subfolders->at(0), a.subfolders->at(1));                                     // A{ D, B{ C } }
    tree().createList();

    ASSERT_EQ(tree().list.size(), before.size());
    EXPECT_EQ(tree().list[1], before[3]); // D
    EXPECT_EQ(tree().list[2], before[1]); // B
    EXPECT_EQ(tree().list[3], before[2]); // C
    EXPECT_EQ(row(1).name(), "folder 0,1");
    EXPECT_EQ(row(2).name(), "folder 1,1");
    EXPECT_EQ(row(0).get<FolderChildList>()->children,
              (std::vector<plat::Ref<plat::GameObject>>{before[3], before[1]}));
    EXPECT_EQ(row(2).get<FolderChildList>()->children, (std::vector<plat::Ref<plat::GameObject>>{before[2]}));
    EXPECT_EQ(shown(), (std::vector<std::string>{"A", "D", "B", "C", "E", "F", "G", ""}));
    tree().createList(); // nothing changed since: the lists stay as they are
    EXPECT_EQ(row(0).get<FolderChildList>()->children,
              (std::vector<plat::Ref<plat::GameObject>>{before[3], before[1]}));
}

TEST_F(FolderTreeTest, TappingARowOpensItsFolderInTheViewer) {
    h.tap(row(1).path() + "/slider"); // E
    EXPECT_EQ(SaveData::instance->currentFolder, SaveData::instance->folders[1]);
    EXPECT_EQ(PanelManager::instance->mode, PanelManager::Mode::CardView);
}

TEST_F(FolderTreeTest, AddingAFolderPutsItFirstSavesItAndScrollsToTheTop) {
    // Enough rows to scroll, scrolled to the bottom.
    for (int i = 0; i < 12; ++i)
        SaveData::instance->addFolder("filler");
    tree().createList();
    h.step();
    auto* scroll = h.find("Canvas/Panels/Panel folders/Content/Scroll View").get<plat::ScrollRect>();
    scroll->setVerticalNormalizedPosition(0);

    const std::string newFolder = "Canvas/Panels/Panel folders/Popup new folder/panel/container/";
    h.tap("Canvas/Panels/Panel folders/Content/Button add folder");
    h.type(newFolder + "InputField name", "Verbs");
    h.tap(newFolder + "Button create");
    EXPECT_EQ(row(0).name(), "folder 0,0");
    EXPECT_FALSE(row(0).find("slider")); // far above the viewport until the list scrolls up
    EXPECT_EQ(h.text(newFolder + "InputField name"), "");
    EXPECT_FALSE(h.isVisible(newFolder + "InputField name"));
    EXPECT_TRUE(SaveData::instance->getSaveDataString().find("\"Verbs\"") != std::string::npos);
    h.step(20);
    EXPECT_GT(scroll->verticalNormalizedPosition(), 0.5f);
    EXPECT_LT(scroll->verticalNormalizedPosition(), 1.f);
    h.step(25);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.f);
    EXPECT_EQ(text(0, "InputField folder name/Placeholder"), "Verbs");
}

// Content follows the viewport: rows far from it hold none, and what a row shows is handed on as the list scrolls,
// each tap reaching the folder of the row the content stands in now.
TEST(FolderTreeCulling, OnlyRowsNearTheViewportHoldContent) {
    std::string json = R"({"folders":[)";
    for (int i = 0; i < 60; ++i)
        json += std::string(i ? "," : "") + R"({"name":"F)" + std::to_string(i) + R"(","cards":[{"front":"x"}]})";
    Harness h{Harness::Options{.libraryText = json + "]}"}};
    h.step(10);
    const FolderList& tree = *FolderList::instance;
    ASSERT_EQ(tree.list.size(), 60u);
    const auto withContent = [&] {
        std::vector<int> rows;
        for (std::size_t i = 0; i < tree.list.size(); ++i)
            if (tree.list[i]->find("slider"))
                rows.push_back(int(i));
        return rows;
    };
    const std::vector<int> top = withContent();
    ASSERT_FALSE(top.empty());
    EXPECT_EQ(top.front(), 0);
    EXPECT_LT(top.size(), 20u); // a 1920-pixel screen shows about ten rows of 168

    auto* scroll = h.find("Canvas/Panels/Panel folders/Content/Scroll View").get<plat::ScrollRect>();
    scroll->setVerticalNormalizedPosition(0);
    h.step(2);
    const std::vector<int> bottom = withContent();
    ASSERT_FALSE(bottom.empty());
    EXPECT_EQ(bottom.back(), 59);
    EXPECT_GT(bottom.front(), top.back()); // the top rows gave theirs up
    EXPECT_EQ(h.text(tree.list[59]->path() + "/slider/InputField folder name/Placeholder"), "F59");

    h.tap(tree.list[58]->path() + "/slider");
    EXPECT_EQ(SaveData::instance->currentFolder, SaveData::instance->folders[58]);
}

TEST(FolderTreeEmpty, AnEmptyLibraryMakesNoRows) {
    Harness h{Harness::Options{.libraryText = R"({"folders":[]})"}};
    h.step(10);
    ASSERT_NE(FolderList::instance, nullptr);
    EXPECT_TRUE(FolderList::instance->list.empty());
}

} // namespace
} // namespace vendrel
