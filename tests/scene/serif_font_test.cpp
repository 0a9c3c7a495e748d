// The serif-font switch as a person uses it: folder rows and card faces change face at once and keep it.
#include <gtest/gtest.h>

#include "model/SaveData.h"
#include "platform/gui/Label.h"
#include "platform/scene/GameObject.h"
#include "testing/Harness.h"
#include "ui/localisation/FontManager.h"
#include "ui/panels/PanelManager.h"

namespace vendrel {
namespace {

using testing::Harness;

// One folder named "Words" holds one card, so the row lies at "folder 0,0" and the viewer opens on
// a card whose front reads "go".
constexpr const char* library =
    R"({"folders":[{"name":"Words","created":"2024-05-01 09:30:00","staticID":"s1","colorID":0,"isPublic":0,)"
    R"("cards":[{"front":"go","back":"行く","memo":"","bookmarked":"False","colorID":3}],"subfolders":[]}]})";

// The label read here is the placeholder of the row's name field; the test also taps it to open
// the folder.
const std::string row = "Canvas/Panels/Panel folders/Content/Scroll View/Viewport/Content/folder 0,0/slider/"
                        "InputField folder name/Placeholder";
const std::string face = "Canvas/Panels/Panel card view/Content/Card/card front/Text";

// One switch is checked in two places: on a row that is already showing, then on a card opened
// after the change. Switching back must restore "sans" on the row.
TEST(SerifFont, TheSwitchChangesTheFaceOfFolderRowsAndCards) {
    Harness app({.libraryText = library});
    app.step(30);
    ASSERT_NE(FontManager::instance, nullptr);
    // Looks the label up afresh at every call, so a check never relies on a pointer taken before
    // the screens changed.
    auto font = [&](const std::string& path) { return app.find(path).get<plat::Label>()->font; };
    EXPECT_EQ(font(row), "sans");

    app.tap("Canvas/Panels/Panel folders/Content/Settings/serif font/Switch serif font");
    app.step(30);
    EXPECT_EQ(font(row), "serif");
    app.tap(row);
    app.step(60);
    // Stops here if the tap did not open the card view, since a font read from a hidden face would
    // prove little.
    ASSERT_TRUE(app.isVisible(face));
    EXPECT_EQ(font(face), "serif");

    app.tap("Canvas/Panels/Panel card view/Title bar/Button back");
    app.step(60);
    app.tap("Canvas/Panels/Panel folders/Content/Settings/serif font/Switch serif font");
    app.step(30);
    EXPECT_EQ(font(row), "sans");
}

} // namespace
} // namespace vendrel
