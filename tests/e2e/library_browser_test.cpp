// Reorganising a library: a folder dragged into another, two cards moved into it, one found by search, and
// yesterday's library brought back from its backup.
#include <gtest/gtest.h>

#include <chrono>

#include "model/SaveData.h"
#include "platform/scene/GameObject.h"
#include "platform/store/DataFolder.h"
#include "study/CardGesture.h"
#include "testing/Harness.h"
#include "tests/support/FinishBackups.h"
#include "tests/support/TempFolder.h"

namespace vendrel {
namespace {

const std::string folders = "Canvas/Panels/Panel folders/";
const std::string rows = folders + "Content/Scroll View/Viewport/Content/";
const std::string viewer = "Canvas/Panels/Panel card view/";
const std::string cardList = viewer + "Card list/";
const std::string cardRows = cardList + "Content/Scroll View/Viewport/Content/";
const std::string search = "Canvas/Panels/Panel search/";
constexpr int settle = 40;
constexpr float folderPitch = 168 + 24; // a folder row and the gap after it, in screen pixels at this size

constexpr const char* library = R"({"folders":[
  {"name":"French","staticID":"fr","cards":[{"front":"apple","back":"pomme"},{"front":"book","back":"livre"},
     {"front":"cat","back":"chat"}]},
  {"name":"Spanish","staticID":"es","cards":[{"front":"house","back":"casa"}]}]})";

const Folder& root(std::size_t i) {
    return *SaveData::instance->folders.at(i);
}

TEST(LibraryBrowser, DragsAFolderInMovesCardsFindsOneAndRestoresYesterday) {
    plat::testing::TempFolder data;
    ASSERT_TRUE(plat::DataFolder::writeFileAtomic(data / "userdata", library));
    testing::Harness app({.dataFolder = data.path()});
    testing::finishBackups(app);
    app.step(settle); // the tree is listed

    // Spanish's handle, dragged up to 0.2 of a row below French's middle: into French.
    app.drag(rows + "folder 1,0/slider/Button drag handle", 0, folderPitch * 0.8f, 8);
    app.step(2);
    ASSERT_EQ(SaveData::instance->folders.size(), 1u);
    ASSERT_EQ(root(0).subfolders->size(), 1u);
    const Folder& spanish = *root(0).subfolders->at(0);
    EXPECT_EQ(spanish.name, "Spanish");
    EXPECT_EQ(spanish.staticID, "es");
    EXPECT_TRUE(app.isVisible(rows + "folder 0,1")); // French's row was built open

    // French's first two cards, ticked in the card list and moved to Spanish.
    app.tap(rows + "folder 0,0/slider");
    app.step(settle);
    app.tap(viewer + "Title bar/Button card list");
    app.step(settle);
    app.tap(cardList + "Content/Header/Button select");
    app.tap(cardRows + "0/slider/selection pad");
    app.tap(cardRows + "1/slider/selection pad");
    app.tap(cardList + "Content/Header/Button confirm");
    app.step(settle);
    app.tap(cardList + "Popup actions/panel/container/Button move");
    app.step(settle);
    // The targets list the tree in order: French, then Spanish inside it.
    app.tap(cardList + "Panel move target/Content/Scroll View/Viewport/Content/folder 1/slider/Button view");
    app.step(settle);
    ASSERT_EQ(root(0).cards->size(), 1u);
    EXPECT_EQ(root(0).cards->at(0)->front, "cat");
    ASSERT_EQ(spanish.cards->size(), 3u);
    EXPECT_EQ(spanish.cards->at(1)->front, "apple");
    EXPECT_EQ(spanish.cards->at(2)->front, "book");

    // From the folders panel, "LIVRE" finds the moved card's back; picking it shows that card, back up.
    app.tap(cardList + "Title bar/Button close");
    app.step(settle);
    app.tap(viewer + "Title bar/Button back");
    app.step(settle);
    app.tap(folders + "Title bar/Button search");
    app.type(search + "Content/InputField search", "LIVRE");
    app.step(settle);
    ASSERT_EQ(app.find(search + "Content/Scroll View/Viewport/Content").childCount(), 1);
    EXPECT_EQ(app.text(search + "Content/Scroll View/Viewport/Content/item 1/slider/Text content"), "livre");
    app.tap(search + "Content/Scroll View/Viewport/Content/item 1/slider/Button view");
    app.step(settle);
    ASSERT_NE(CardGesture::instance->shownCard(), nullptr);
    EXPECT_EQ(CardGesture::instance->shownCard()->front, "book");
    EXPECT_EQ(SaveData::instance->currentFolder->name, "Spanish");
    EXPECT_EQ(CardGesture::getCardFlipState(), CardFlip::State::Back);
    EXPECT_TRUE(app.isVisible(viewer + "Content/Card"));

    // A day later today's backup is made; yesterday's brings the library back as it was.
    app.driver().clock().advance(std::chrono::hours(24));
    testing::finishBackups(app);
    app.tap(viewer + "Title bar/Button back");
    app.step(settle);
    app.tap(folders + "Title bar/Button menu");
    app.step(settle);
    app.tap(folders + "Menu/menu/Button backups");
    app.step(settle);
    const std::string yesterday = folders + "Panel backups/Content/Scroll View/Viewport/Content/Back up 26-01-01 12-00-00";
    ASSERT_TRUE(app.isVisible(yesterday));
    EXPECT_EQ(app.find(folders + "Panel backups/Content/Scroll View/Viewport/Content").childCount(), 2);
    EXPECT_EQ(app.text(yesterday + "/Text card count"), "4");
    app.tap(yesterday);
    app.step(settle);
    app.tap(folders + "Panel backups/Popup restore/panel/container/Button yes");
    app.step(settle);
    ASSERT_EQ(SaveData::instance->folders.size(), 2u);
    EXPECT_EQ(root(0).cards->size(), 3u);
    EXPECT_EQ(root(1).name, "Spanish");
    EXPECT_EQ(root(1).cards->size(), 1u);
    EXPECT_TRUE(app.isVisible(rows + "folder 1,0"));
}

} // namespace
} // namespace vendrel
