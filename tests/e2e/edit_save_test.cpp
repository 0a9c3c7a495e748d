// A person editing cards of a library of many root folders: each edit is on disk with the save that follows it,
// though saves copy only the root folders they were told changed.
#include <gtest/gtest.h>

#include <string>

#include "model/LibraryDocument.h"
#include "model/SaveData.h"
#include "platform/store/DataFolder.h"
#include "testing/Harness.h"
#include "tests/support/FinishBackups.h"
#include "tests/support/TempFolder.h"

namespace vendrel {
namespace {

const std::string rows = "Canvas/Panels/Panel folders/Content/Scroll View/Viewport/Content/";
const std::string viewer = "Canvas/Panels/Panel card view/";
const std::string editor = "Canvas/Panels/Panel card editor/";
const std::string cardList = viewer + "Card list/";
const std::string cardRows = cardList + "Content/Scroll View/Viewport/Content/";
constexpr int settle = 40;

// Root folders of a thousand cards each, so every one is a part of the saves of its own.
std::string library() {
    FolderList folders;
    for (int f = 0; f < 30; ++f) {
        auto folder = std::make_shared<Folder>(Folder{.name = "root " + std::to_string(f),
                                                      .staticID = "s" + std::to_string(f),
                                                      .cards = std::make_shared<CardList>()});
        for (int c = 0; c < 1000; ++c)
            folder->cards->push_back(
                std::make_shared<Card>(Card{.front = "f" + std::to_string(c), .back = "b" + std::to_string(c)}));
        folders.push_back(std::move(folder));
    }
    return LibraryDocument::write(folders);
}

TEST(EditSave, EditsInTheViewerEditorAndCardListAreOnDiskWithTheirSave) {
    plat::testing::TempFolder data;
    ASSERT_TRUE(plat::DataFolder::writeFileAtomic(data / "userdata", library()));
    testing::Harness app({.dataFolder = data.path()});
    testing::finishBackups(app);
    app.step(settle);
    SaveData& saves = *SaveData::instance;
    ASSERT_TRUE(saves.saveData()); // the first save copies every root folder; the edits' saves take them over
    auto onDisk = [&] {
        saves.finishSaving();
        return plat::DataFolder::readFile(data / "userdata") == saves.getSaveDataString();
    };
    app.tap(rows + "folder 0,0/slider");
    app.step(settle);

    app.tap(viewer + "Content/lower container/Button bookmark");
    EXPECT_TRUE(saves.folders[0]->cards->at(0)->bookmarked);
    EXPECT_TRUE(onDisk()) << "bookmark in the viewer";

    app.tap(viewer + "Filters/Upper buttons/Button edit");
    app.step(settle);
    app.type(editor + "Content/InputField front", ", edited"); // typed after the text it holds
    app.tap(editor + "Title bar/Button save");
    app.step(settle);
    EXPECT_EQ(saves.folders[0]->cards->at(0)->front, "f0, edited");
    EXPECT_TRUE(onDisk()) << "card editor";

    app.tap(viewer + "Title bar/Button card list");
    app.step(settle);
    app.tap(cardRows + "3/slider/icons/icon has bookmark");
    EXPECT_TRUE(saves.folders[0]->cards->at(3)->bookmarked);
    EXPECT_TRUE(onDisk()) << "bookmark in the card list";

    // Two cards moved into another root folder: both folders change.
    app.tap(cardList + "Content/Header/Button select");
    app.tap(cardRows + "1/slider/selection pad");
    app.tap(cardRows + "2/slider/selection pad");
    app.tap(cardList + "Content/Header/Button confirm");
    app.step(settle);
    app.tap(cardList + "Popup actions/panel/container/Button move");
    app.step(settle);
    app.tap(cardList + "Panel move target/Content/Scroll View/Viewport/Content/folder 2/slider/Button view");
    app.step(settle);
    EXPECT_EQ(saves.folders[0]->cards->size(), 998u);
    EXPECT_EQ(saves.folders[2]->cards->size(), 1002u);
    EXPECT_TRUE(onDisk()) << "cards moved";

    app.step(settle);
    EXPECT_EQ(saves.lateChanges, 0); // every edit told its save which folders it changed
}

} // namespace
} // namespace vendrel
