// Saves that copy only the root folders marked as changed: what they write, and how changes made without a mark
// still reach the disk.
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "model/LibraryDocument.h"
#include "tests/model/LibraryFixture.h"

namespace vendrel {
namespace {

// 200 root folders of 40 cards, each with a sub-folder of 10, so the tree is held in many parts.
std::string largeLibrary() {
    FolderList folders;
    for (int f = 0; f < 200; ++f) {
        auto folder = std::make_shared<Folder>();
        folder->name = "root " + std::to_string(f);
        folder->staticID = "s" + std::to_string(f);
        folder->cards = std::make_shared<CardList>();
        for (int c = 0; c < 40; ++c)
            folder->cards->push_back(std::make_shared<Card>(Card{.front = "f" + std::to_string(c), .back = "b"}));
        auto sub = std::make_shared<Folder>();
        sub->name = "sub " + std::to_string(f);
        sub->staticID = "t" + std::to_string(f);
        sub->cards = std::make_shared<CardList>();
        for (int c = 0; c < 10; ++c)
            sub->cards->push_back(std::make_shared<Card>(Card{.front = "g" + std::to_string(c)}));
        folder->subfolders = std::make_shared<FolderList>(FolderList{sub});
        folders.push_back(std::move(folder));
    }
    return LibraryDocument::write(folders);
}

class MarkedSaveTest : public testing::LibraryFixture {
protected:
    // Started on the large library, with the frames that copy its runs ahead of the first save behind it.
    SaveData& startLarge() {
        put("userdata", largeLibrary());
        SaveData& data = start();
        frames(10);
        return data;
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            scene->step(1 / 60.f);
    }
    static Folder& sub(SaveData& data, int root) { return *data.folders[std::size_t(root)]->subfolders->at(0); }
};

TEST_F(MarkedSaveTest, AChangeWithoutAMarkIsFoundAndSavedInTheFramesAfterAMarkedSave) {
    SaveData& data = startLarge();
    data.folders[10]->cards->at(3)->front = "changed without a mark";
    sub(data, 150).cards->at(2)->memo = "marked";
    data.changed(sub(data, 150));
    ASSERT_TRUE(data.saveData());
    ASSERT_TRUE(data.finishSaving());
    // The marked save took root 10's part unread: only the comparison after it brings the change in.
    EXPECT_NE(stored()->find(R"("memo":"marked")"), std::string::npos);
    EXPECT_EQ(stored()->find("changed without a mark"), std::string::npos);
    EXPECT_EQ(data.lateChanges, 0);

    frames(10);
    EXPECT_EQ(data.lateChanges, 1);
    ASSERT_TRUE(data.finishSaving());
    EXPECT_TRUE(stored() == data.getSaveDataString());
}

// A marked save every frame, faster than a round of comparisons: each round goes on where the last stopped, so
// the last root folder is reached too.
TEST_F(MarkedSaveTest, SavesInEveryFrameStillLetTheComparisonReachEveryRootFolder) {
    SaveData& data = startLarge();
    data.folders[199]->cards->at(0)->front = "changed without a mark";
    for (int frame = 0; frame < 12 && data.lateChanges == 0; ++frame) {
        data.folders[0]->cards->at(0)->memo = "edit " + std::to_string(frame);
        data.changed(data.folders[0]);
        ASSERT_TRUE(data.saveData());
        frames(1);
    }
    EXPECT_EQ(data.lateChanges, 1);
    ASSERT_TRUE(data.finishSaving());
    EXPECT_TRUE(stored() == data.getSaveDataString());
}

TEST_F(MarkedSaveTest, QuittingRightAfterAMarkedSaveWritesChangesMadeWithoutAMark) {
    SaveData& data = startLarge();
    data.folders[199]->cards->at(0)->bookmarked = true;
    data.changed(data.folders[0]);
    ASSERT_TRUE(data.saveData());
    const std::string records = data.getSaveDataString();
    scene.reset();
    EXPECT_TRUE(stored() == records);
}

// Every way the tree operations and the screens change records, each followed by a save before any frame: the
// document read back is the records, with nothing left for the comparison after the save to find.
TEST_F(MarkedSaveTest, EveryKindOfEditIsWrittenByTheSaveThatFollowsIt) {
    const struct {
        const char* edit;
        std::function<void(SaveData&)> apply;
    } edits[] = {
        {"a card of a sub-folder changed, the sub-folder marked",
         [](SaveData& d) {
             sub(d, 77).cards->at(1)->back = "new back";
             d.changed(sub(d, 77));
         }},
        {"a working folder's card changed",
         [](SaveData& d) {
             d.getFolderByGUID(sub(d, 30).id);
             d.currentFolder->cards->at(0)->bookmarked = true;
             d.changed(d.currentFolder);
         }},
        {"a folder added", [](SaveData& d) { d.addFolder("new"); }},
        {"a sub-folder deleted", [](SaveData& d) { d.deleteFolderByGUID(sub(d, 120).id, true); }},
        {"a root folder deleted", [](SaveData& d) { d.deleteFolderByGUID(d.folders[60]->id, true); }},
        {"a sub-folder moved into another root folder",
         [](SaveData& d) {
             const Folder moved = sub(d, 5);
             d.insertFolderByGUID(d.folders[180]->id, moved, 1);
             d.deleteFolderByGUID(moved.id, false);
         }},
        {"a root folder moved after another",
         [](SaveData& d) {
             const Folder moved = *d.folders[3];
             d.insertFolderByGUID(d.folders[140]->id, moved, 0);
             d.deleteFolderByGUID(moved.id, false);
         }},
        {"a card copied into another folder",
         [](SaveData& d) { d.insertCardByGUID(sub(d, 90).id, {.front = "copy"}); }},
        {"root folders swapped without a mark", [](SaveData& d) { std::swap(d.folders[8], d.folders[9]); }},
        {"a root folder replaced by an equal copy without a mark",
         [](SaveData& d) {
             auto copy = std::make_shared<Folder>(*d.folders[40]);
             copy->name = "replaced";
             d.folders[40] = copy;
         }},
    };
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.edit);
        SaveData& data = startLarge();
        ASSERT_TRUE(data.saveData()); // the first save after start-up, so the edit's save can share parts
        // A marked change elsewhere makes the save after the edit a marked one even for edits without a mark.
        data.folders[199]->name = "marked elsewhere";
        data.changed(data.folders[199]);
        edit.apply(data);
        ASSERT_TRUE(data.saveData());
        ASSERT_TRUE(data.finishSaving());
        EXPECT_TRUE(stored() == data.getSaveDataString());
        frames(20);
        EXPECT_EQ(data.lateChanges, 0);
    }
}

// A library taken from a download brings its own copy for the writer; the marked saves after it take their
// untouched parts from that copy and still write every change.
TEST_F(MarkedSaveTest, EditsAfterALibraryTakenWithItsOwnCopyAreWrittenWhole) {
    SaveData& data = startLarge();
    auto document = plat::JsonDocument::parse(largeLibrary());
    ASSERT_TRUE(document);
    SaveData::ReadLibrary read = SaveData::readLibrary(document->root());
    read.copyForSaving();
    data.takeLibraryAndSave(std::move(read));
    ASSERT_TRUE(data.finishSaving());
    sub(data, 120).cards->at(1)->front = "marked after the download";
    data.changed(sub(data, 120));
    data.folders[40]->cards->at(5)->back = "unmarked after the download";
    ASSERT_TRUE(data.saveData());
    frames(30);
    ASSERT_TRUE(data.finishSaving());
    EXPECT_TRUE(stored() == data.getSaveDataString());
    EXPECT_EQ(data.lateChanges, 1);
}

// Once the runs copied ahead after a read hold the whole tree, untouched, they are the latest snapshot (what a
// search reads) with the tree's text; a read anew drops it, and a marked edit before the copies are whole keeps
// it back for the save.
TEST_F(MarkedSaveTest, TheRunsCopiedAheadAfterAReadBecomeTheLatestSnapshot) {
    SaveData& data = startLarge();
    ASSERT_NE(data.latestSnapshot(), nullptr);
    std::string copied;
    LibraryDocument::write(copied, *data.latestSnapshot());
    EXPECT_EQ(copied, data.getSaveDataString());

    auto document = plat::JsonDocument::parse(largeLibrary());
    ASSERT_TRUE(document);
    data.readData(document->root());
    EXPECT_EQ(data.latestSnapshot(), nullptr);
    data.changed(sub(data, 20));
    frames(10);
    EXPECT_EQ(data.latestSnapshot(), nullptr);
    sub(data, 20).cards->at(0)->front = "marked while the runs were copied";
    ASSERT_TRUE(data.saveData());
    ASSERT_TRUE(data.finishSaving());
    EXPECT_TRUE(stored() == data.getSaveDataString());
}

} // namespace
} // namespace vendrel
