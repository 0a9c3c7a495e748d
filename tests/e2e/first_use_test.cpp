// A new user's first session: a folder, three cards in three scripts, studying them, and finding it all again.
#include <gtest/gtest.h>

#include "model/SaveData.h"
#include "study/CardGesture.h"
#include "testing/Harness.h"
#include "tests/support/TempFolder.h"

namespace vendrel {
namespace {

const std::string folders = "Canvas/Panels/Panel folders/";
const std::string viewer = "Canvas/Panels/Panel card view/";
const std::string editor = "Canvas/Panels/Panel card editor/";
const std::string progress = viewer + "Content/lower container/Text card progress";
const std::string firstRow = folders + "Content/Scroll View/Viewport/Content/folder 0,0";
constexpr int settle = 40; // a fade or a save-and-add pause, with room to spare

void addCard(testing::Harness& app, const std::string& front, const std::string& back, const std::string& then) {
    app.type(editor + "Content/InputField front", front);
    app.type(editor + "Content/InputField back", back);
    app.tap(then);
    app.step(settle);
}

TEST(FirstUse, MakesAFolderWritesCardsStudiesThemAndFindsThemAfterARestart) {
    plat::testing::TempFolder data;
    {
        testing::Harness app({.dataFolder = data.path()});
        app.tap(folders + "Content/Button add folder");
        app.type(folders + "Popup new folder/panel/container/InputField name", "Vocabulary");
        app.tap(folders + "Popup new folder/panel/container/Button create");
        app.step(10);
        app.tap(firstRow);
        app.step(settle);
        EXPECT_TRUE(app.isVisible(viewer + "No cards"));

        app.tap(viewer + "Title bar/Button add");
        app.step(settle);
        addCard(app, "猫", "cat", editor + "Content/Button save and add");
        addCard(app, "كتاب", "book", editor + "Content/Button save and add");
        addCard(app, "apple", "pomme", editor + "Title bar/Button save");
        EXPECT_EQ(app.text(progress), "3/3");

        // Back to the first card, one swipe at a time.
        for (const char* expected : {"2/3", "1/3"}) {
            app.drag(viewer + "Content/Card", 300, 0, 6);
            app.step(CardGesture::cardMoveSpeed + 2);
            EXPECT_EQ(app.text(progress), expected);
        }
        app.tap(viewer + "Content/Card");
        app.step(30);
        EXPECT_EQ(CardGesture::getCardFlipState(), CardFlip::State::Back);

        app.tap(viewer + "Content/lower container/Button bookmark");
        app.tap(viewer + "Filters/Button bookmarked");
        app.step(2);
        EXPECT_EQ(app.text(progress), "1/1");
    }

    testing::Harness again({.dataFolder = data.path()});
    ASSERT_EQ(SaveData::instance->folders.size(), 1u);
    const Folder& folder = *SaveData::instance->folders.at(0);
    EXPECT_EQ(folder.name, "Vocabulary");
    ASSERT_EQ(folder.cards->size(), 3u);
    EXPECT_EQ(folder.cards->at(0)->front, "猫");
    EXPECT_EQ(folder.cards->at(1)->front, "كتاب");
    EXPECT_EQ(folder.cards->at(2)->back, "pomme");
    EXPECT_TRUE(folder.cards->at(0)->bookmarked);
    EXPECT_FALSE(folder.cards->at(1)->bookmarked);

    // The bookmarked-only option was stored with the folder and holds when it is opened again.
    again.step(10); // the tree is listed shortly after start
    again.tap(firstRow);
    again.step(settle);
    EXPECT_EQ(again.text(progress), "1/1");
}

} // namespace
} // namespace vendrel
