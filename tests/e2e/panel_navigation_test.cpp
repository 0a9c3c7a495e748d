// A person moving between the screens with the title-bar controls and the app menu, as the panels fade in and out.
#include <gtest/gtest.h>

#include "model/SaveData.h"
#include "testing/Harness.h"
#include "ui/panels/PanelManager.h"

namespace vendrel {
namespace {

constexpr const char* folders = "Canvas/Panels/Panel folders";
constexpr const char* menuButton = "Canvas/Panels/Panel folders/Title bar/Button menu";
constexpr int fadeFrames = 30; // a fade settles in about 26 frames at 60 per second

TEST(PanelNavigation, MenuEntriesOpenTheirScreensAndBackReturnsToTheFolders) {
    const struct {
        const char* entry;
        const char* panel;
    } cases[] = {
        {"Button account", "Canvas/Panels/Panel account"},
        {"Button multi study", "Canvas/Panels/Panel multi study"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        testing::Harness app;
        app.tap(menuButton);
        app.tap(std::string(folders) + "/Menu/menu/" + c.entry);
        app.step(fadeFrames);
        EXPECT_TRUE(app.isVisible(c.panel));
        EXPECT_FALSE(app.isVisible(folders));

        app.tap(std::string(c.panel) + "/Title bar/Button back");
        app.step(fadeFrames);
        EXPECT_TRUE(app.isVisible(folders));
        EXPECT_FALSE(app.isVisible(c.panel));
    }
}

TEST(PanelNavigation, SearchFadesInOverTheFoldersAndClosesBackToThem) {
    testing::Harness app;
    app.tap("Canvas/Panels/Panel folders/Title bar/Button search");
    app.step(fadeFrames);
    EXPECT_TRUE(app.isVisible("Canvas/Panels/Panel search"));
    EXPECT_TRUE(app.isVisible(folders)); // the search lies over it; nothing was hidden

    app.type("Canvas/Panels/Panel search/Content/InputField search", "gato");
    EXPECT_EQ(app.text("Canvas/Panels/Panel search/Content/InputField search"), "gato");

    // While the search covers the folders, their controls take no taps.
    app.tap(menuButton);
    EXPECT_FALSE(app.isVisible("Canvas/Panels/Panel folders/Menu/menu"));

    app.tap("Canvas/Panels/Panel search/Title bar/Button close");
    app.step(fadeFrames);
    EXPECT_FALSE(app.isVisible("Canvas/Panels/Panel search"));
    EXPECT_TRUE(app.isVisible(folders));
}

TEST(PanelNavigation, CardScreensGoBetweenViewerAndEditor) {
    testing::Harness app;
    PanelManager::instance->openCardView(0); // a folder row's tap, once the folder list exists
    app.step(fadeFrames);
    ASSERT_TRUE(app.isVisible("Canvas/Panels/Panel card view"));

    app.tap("Canvas/Panels/Panel card view/Title bar/Button add");
    app.step(fadeFrames);
    EXPECT_TRUE(app.isVisible("Canvas/Panels/Panel card editor"));
    app.type("Canvas/Panels/Panel card editor/Content/InputField front", "la casa");
    EXPECT_EQ(app.text("Canvas/Panels/Panel card editor/Content/InputField front"), "la casa");

    app.tap("Canvas/Panels/Panel card editor/Title bar/Button save");
    app.step(fadeFrames);
    EXPECT_TRUE(app.isVisible("Canvas/Panels/Panel card view"));
    EXPECT_FALSE(app.isVisible("Canvas/Panels/Panel card editor"));

    app.tap("Canvas/Panels/Panel card view/Title bar/Button back");
    app.step(fadeFrames);
    EXPECT_TRUE(app.isVisible(folders));
    EXPECT_EQ(PanelManager::instance->mode, PanelManager::Mode::FoldersView);
}

TEST(PanelNavigation, EnterInTheFolderNameAddsTheFolderOnce) {
    testing::Harness app;
    const std::string field = std::string(folders) + "/Popup new folder/panel/container/InputField name";
    app.tap(std::string(folders) + "/Content/Button add folder");
    app.type(field, "Verbs\n");
    app.step(2);
    ASSERT_EQ(SaveData::instance->folders.size(), 1u);
    EXPECT_EQ(SaveData::instance->folders[0]->name, "Verbs");
    EXPECT_EQ(app.text(field), "");
    // The edit ended with Enter; a tap elsewhere afterwards adds nothing more.
    app.tap(menuButton);
    EXPECT_EQ(SaveData::instance->folders.size(), 1u);
}

} // namespace
} // namespace vendrel
