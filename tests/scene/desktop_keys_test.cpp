// The keys of a desktop keyboard, each in the screens where it means something: Escape closes what lies in front
// or goes back a screen, Enter answers a dialog, Tab and an opening dialog place the caret, and the viewer's arrows
// and Space swipe and turn the card.
#include <gtest/gtest.h>

#include <string>

#include "model/SaveData.h"
#include "platform/gui/EventSystem.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "study/CardFlip.h"
#include "study/CardGesture.h"
#include "testing/Harness.h"
#include "ui/messages/Popup.h"
#include "ui/panels/PanelManager.h"

namespace vendrel::testing {
namespace {

constexpr const char* threeCards =
    R"({"folders":[{"name":"Words","staticID":"s1","colorID":0,"isPublic":0,)"
    R"("cards":[{"front":"one","back":"eins"},{"front":"two"},{"front":"three"}],"subfolders":[]}]})";
const std::string folders = "Canvas/Panels/Panel folders";
const std::string row = folders + "/Content/Scroll View/Viewport/Content/folder 0,0/slider";
const std::string settings = folders + "/Popup folder settings/panel";
const std::string viewer = "Canvas/Panels/Panel card view";
constexpr int fadeFrames = 40;

class DesktopKeys : public ::testing::Test {
protected:
    DesktopKeys() : app({.libraryText = threeCards}) { app.step(10); }

    void press(plat::Key key) {
        app.driver().input().key(key);
        app.step(2);
    }
    std::string selected() const {
        const plat::GameObject* object = plat::EventSystem::current()->currentSelected();
        return object ? object->path() : "";
    }
    std::string progress() const { return app.text(viewer + "/Content/lower container/Text card progress"); }

    Harness app;
};

TEST_F(DesktopKeys, EscapeClosesWhatLiesInFrontFirstThenGoesBackAScreen) {
    app.tap(row + "/Button folder settings");
    app.step(30);
    ASSERT_TRUE(app.isVisible(settings));
    press(plat::Key::Escape);
    EXPECT_FALSE(app.isVisible(settings));

    app.tap(folders + "/Title bar/Button menu"); // a pop-out menu
    app.step(5);
    ASSERT_TRUE(app.isVisible(folders + "/Menu/menu"));
    press(plat::Key::Escape);
    EXPECT_FALSE(app.isVisible(folders + "/Menu/menu"));

    press(plat::Key::Escape); // the folder list is the first screen: nothing to go back to
    EXPECT_TRUE(app.isVisible(folders));

    app.tap(row);
    app.step(fadeFrames);
    ASSERT_TRUE(app.isVisible(viewer));
    press(plat::Key::Escape);
    app.step(fadeFrames);
    EXPECT_TRUE(app.isVisible(folders));
    EXPECT_FALSE(app.isVisible(viewer));
}

TEST_F(DesktopKeys, ArrowsSwipeAndSpaceTurnsTheCardInTheViewerOnly) {
    press(plat::Key::Right); // on the folder list nothing moves, and no folder's name field takes the caret
    EXPECT_EQ(plat::EventSystem::current()->currentSelected(), nullptr);
    app.tap(row);
    app.step(fadeFrames);
    ASSERT_EQ(progress(), "1/3");
    press(plat::Key::Right);
    app.step(60);
    EXPECT_EQ(progress(), "2/3");
    press(plat::Key::Right);
    app.step(60);
    press(plat::Key::Right); // past the end: stays
    app.step(60);
    EXPECT_EQ(progress(), "3/3");
    press(plat::Key::Left);
    app.step(60);
    EXPECT_EQ(progress(), "2/3");

    // In full screen the arrows still move the viewer, and Escape closes full screen first.
    app.tap(viewer + "/panels/Panel sound/buttons/Button enter fullscreen mode");
    app.step(10);
    ASSERT_TRUE(CardGesture::instance->isFullScreenMode());
    press(plat::Key::Right);
    app.step(60);
    EXPECT_EQ(progress(), "3/3");
    press(plat::Key::Escape);
    EXPECT_FALSE(CardGesture::instance->isFullScreenMode());
    EXPECT_TRUE(app.isVisible(viewer));
    press(plat::Key::Left);
    app.step(60);
    EXPECT_EQ(progress(), "2/3");

    const CardFlip& card = *CardGesture::instance->cardA->get<CardFlip>();
    const CardFlip::State before = card.state();
    press(plat::Key::Space);
    app.step(60);
    EXPECT_NE(card.state(), before);
}

TEST_F(DesktopKeys, ADialogWithFieldsOpensWithTheCaretInItsFirstAndEnterAnswersIt) {
    app.tap(row + "/Button folder settings");
    app.step(30);
    EXPECT_EQ(selected(), settings + "/container/InputField name");
    press(plat::Key::Tab); // its only field: the caret stays there
    EXPECT_EQ(selected(), settings + "/container/InputField name");
    press(plat::Key::Escape);

    // The new-folder name takes Enter itself and creates one folder, not two.
    app.tap(folders + "/Content/Button add folder");
    app.step(30);
    const std::string field = folders + "/Popup new folder/panel/container/InputField name";
    EXPECT_EQ(selected(), field);
    app.driver().input().type("Verbs");
    press(plat::Key::Enter);
    app.step(10);
    ASSERT_EQ(SaveData::instance->folders.size(), 2u);
    EXPECT_TRUE(SaveData::instance->folders[0]->name == "Verbs" || SaveData::instance->folders[1]->name == "Verbs");

    // A question without fields: Enter is its main answer, here to delete the folder.
    app.tap(row + "/Button folder settings");
    app.step(30);
    app.tap(settings + "/container/Button delete");
    app.step(30);
    ASSERT_TRUE(app.isVisible(folders + "/Popup delete folder/panel"));
    press(plat::Key::Enter);
    app.step(30);
    EXPECT_EQ(SaveData::instance->folders.size(), 1u);
}

TEST(DesktopKeysFields, TabMovesThroughTheFieldsOfADialogAndWrapsAround) {
    Harness app;
    PanelManager::instance->openLogin();
    app.step(fadeFrames);
    auto selected = [] { return plat::EventSystem::current()->currentSelected(); };
    ASSERT_NE(selected(), nullptr); // a screen with a form opens with the caret in it
    EXPECT_EQ(selected()->path(), "Canvas/Panels/Panel account/Content/Sign in/InputField email");
    app.find("Canvas/Panels/Panel account/Popup new password").get<Popup>()->show();
    app.step(30);
    const std::string box = "Canvas/Panels/Panel account/Popup new password/panel/container/";
    ASSERT_NE(selected(), nullptr);
    EXPECT_EQ(selected()->path(), box + "InputField password");
    for (const char* expected : {"InputField confirm", "InputField password"}) {
        app.driver().input().key(plat::Key::Tab);
        app.step(2);
        EXPECT_EQ(selected()->path(), box + expected);
    }
}

} // namespace
} // namespace vendrel::testing
