// A person adding, cancelling and deleting cards in the viewer and the editor, as the screens show it.
#include <gtest/gtest.h>

#include <string>

#include "model/SaveData.h"
#include "platform/scene/Application.h"
#include "platform/scene/GameObject.h"
#include "testing/Harness.h"
#include "ui/panels/PanelFade.h"
#include "ui/panels/PanelManager.h"

namespace vendrel {
namespace {

const std::string viewer = "Canvas/Panels/Panel card view/";
const std::string editor = "Canvas/Panels/Panel card editor/";
const std::string folders = "Canvas/Panels/Panel folders";
const std::string confirm = "Canvas/Popup confirm/panel/container/";
constexpr int fadeFrames = 40;

// The cards of the folder as stored: what a restart would find.
std::size_t storedCards() {
    // Reloading works on the live SaveData, and some tests carry on editing or deleting
    // afterwards. currentFolder is therefore pointed at the folder just read, so later steps don't
    // work on one from before the reload. A folder without a card list counts as 0.
    SaveData::instance->refreshLoadedData();
    const FolderPtr folder = SaveData::instance->folders.at(0);
    SaveData::instance->currentFolder = folder;
    return folder->cards ? folder->cards->size() : 0;
}

// The viewer open on a stored folder of one card.
class CardVisit : public ::testing::Test {
protected:
    // The card is put straight into the model and saved, so storage holds it before any screen is
    // used. openFolders comes after that so the row can be tapped, and the tap on its slider opens
    // the viewer.
    CardVisit() {
        SaveData::instance->addFolder("Words");
        SaveData::instance->folders.at(0)->cards =
            std::make_shared<CardList>(CardList{std::make_shared<Card>(Card{.front = "casa", .back = "house"})});
        SaveData::instance->saveData();
        PanelManager::instance->openFolders();
        app.step(fadeFrames);
        app.tap(folders + "/Content/Scroll View/Viewport/Content/folder 0,0/slider");
        app.step(fadeFrames);
    }
    testing::Harness app;
};

TEST_F(CardVisit, ANewCardIsTitledSoHasNoDeleteAndACancelTakesItBack) {
    app.tap(viewer + "Title bar/Button add");
    app.step(fadeFrames);
    EXPECT_EQ(app.text(editor + "Title bar/Text title"), "New card");
    EXPECT_FALSE(app.isVisible(editor + "Content/Button delete"));
    // Text is typed first so that Cancel has to discard a card with content, not just an empty
    // one.
    app.type(editor + "Content/InputField front", "perro");
    app.tap(editor + "Title bar/Button cancel");
    app.step(fadeFrames);
    EXPECT_TRUE(app.isVisible(viewer));
    EXPECT_EQ(app.text(viewer + "Content/lower container/Text card progress"), "1/1");
    EXPECT_EQ(storedCards(), 1u);

    // Editing a stored card offers Delete again under its own title.
    app.tap(viewer + "Filters/Upper buttons/Button edit");
    app.step(fadeFrames);
    EXPECT_EQ(app.text(editor + "Title bar/Text title"), "Edit card");
    // Delete was hidden for the new card, so this also shows that the hiding doesn't carry over to
    // the next visit.
    EXPECT_TRUE(app.isVisible(editor + "Content/Button delete"));
}

TEST_F(CardVisit, SaveAndAddGoesStraightToTheNextNewCardWithoutShowingTheViewer) {
    app.tap(viewer + "Title bar/Button add");
    app.step(fadeFrames);
    app.type(editor + "Content/InputField front", "perro");
    app.tap(editor + "Content/Button save and add");
    // Both panels are checked after every frame, because a check at the end alone would miss a
    // viewer that faded in and out again. The assertions stop at the first wrong frame and print
    // its number.
    for (int frame = 0; frame < fadeFrames; ++frame) {
        app.step();
        ASSERT_EQ(app.find("Canvas/Panels/Panel card editor").get<PanelFade>()->alpha(), 1.f) << frame;
        ASSERT_EQ(app.find("Canvas/Panels/Panel card view").get<PanelFade>()->alpha(), 0.f) << frame;
    }
    EXPECT_EQ(app.text(editor + "Title bar/Text title"), "New card");
    // An empty front shows that the editor has moved on from "perro" to a fresh card.
    EXPECT_EQ(app.text(editor + "Content/InputField front"), "");
    EXPECT_EQ(storedCards(), 3u); // the saved card, and the new one the editor shows
}

TEST_F(CardVisit, QuittingWhileAddingACardLeavesNoBlankCardStored) {
    app.tap(viewer + "Title bar/Button add");
    app.step(fadeFrames);
    app.type(editor + "Content/InputField front", "perro");
    // Neither Save nor Cancel is tapped, so the quit event alone has to take the unfinished card
    // out of storage. The typed "perro" doesn't keep it: the count is back to the fixture's one
    // card.
    plat::Application::ON_QUIT.raise();
    EXPECT_EQ(storedCards(), 1u);
}

TEST_F(CardVisit, ADoubleTapOnAddSavesNoBlankCard) {
    // The second tap lands on the editor's Save, which lies where "+" was.
    const plat::Vec2 add = app.screenCentre(viewer + "Title bar/Button add");
    app.tapAt(add);
    app.tapAt(add);
    app.step(fadeFrames);
    EXPECT_TRUE(app.isVisible(viewer));
    EXPECT_EQ(app.text(viewer + "Content/lower container/Text card progress"), "1/1");
    EXPECT_EQ(storedCards(), 1u);
}

TEST_F(CardVisit, DeleteAsksFirstAndTheLastCardGoneShowsTheFolders) {
    app.tap(viewer + "Filters/Upper buttons/Button edit");
    app.step(fadeFrames);
    app.tap(editor + "Content/Button delete");
    ASSERT_TRUE(app.isVisible(confirm));
    EXPECT_EQ(app.text(confirm + "Text message"), "Delete this card?");
    // Answering No must leave both the stored card and the open editor alone, so that Delete can
    // be tapped again from the same place.
    app.tap(confirm + "Button no");
    EXPECT_EQ(storedCards(), 1u);
    EXPECT_TRUE(app.isVisible(editor));

    app.tap(editor + "Content/Button delete");
    app.tap(confirm + "Button yes");
    app.step(fadeFrames);
    // Only the card goes: storedCards reads folders.at(0), so the emptied folder must still be in
    // the library.
    EXPECT_EQ(storedCards(), 0u);
    EXPECT_TRUE(app.isVisible(folders));
    EXPECT_FALSE(app.isVisible(viewer));
    EXPECT_FALSE(app.isVisible(editor));
    EXPECT_EQ(PanelManager::instance->mode, PanelManager::Mode::FoldersView);
}

} // namespace
} // namespace vendrel
