// A wide window (a desktop window wider than tall, a tablet held sideways) lays the viewer and the editor out
// side by side: every control on the screen, none over another, and the card as tall as the space allows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gui/InputField.h"
#include "platform/gui/Rect.h"
#include "platform/gui/RectTransform.h"
#include "platform/scene/GameObject.h"
#include "testing/Harness.h"

namespace vendrel::testing {
namespace {

// Opens the app at 1920 by 1080 and checks the geometry of what is on the screen. Object corners
// are turned into plain rectangles, which are then tested against the screen edges and against one
// another. The fixture walks to the card viewer, the editor test goes on from there, and the menu
// test starts separately from the folders panel.
constexpr int wide = 1920, high = 1080;
constexpr const char* oneFolder =
    R"({"folders":[{"name":"Words","created":"2024-05-01 09:30:00","staticID":"s1","colorID":0,"isPublic":0,)"
    R"("cards":[{"front":"one","back":"eins","memo":"a memo"},{"front":"two"}],"subfolders":[]}]})";
const std::string viewer = "Canvas/Panels/Panel card view/";
const std::string editor = "Canvas/Panels/Panel card editor/";

plat::Rect screenRect(const Harness& app, const std::string& path) {
    // Corners 0 and 2 are opposite each other, lower left and upper right, so their difference is
    // the size. World units are taken as screen pixels, with y growing upwards from the bottom
    // edge.
    const auto corners = plat::RectTransform::of(app.find(path)).getWorldCorners();
    return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}

bool overlap(const plat::Rect& a, const plat::Rect& b) {
    // The comparisons are strict, so rectangles that only share an edge do not overlap: for 0 to
    // 100 beside 100 to 200, 100 < 100 is false.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Each element lies on the screen below the title bar, and no two of them overlap.
void expectApartOnScreen(const Harness& app, const std::vector<std::string>& paths) {
    // The title bar takes the top 176 units, so an element may reach up to 1080 - 176 = 904, plus
    // half a unit of slack for rounding.
    constexpr float titleBar = 176, slack = 0.5f;
    std::vector<plat::Rect> rects;
    for (const std::string& path : paths) {
        const plat::Rect r = screenRect(app, path);
        EXPECT_GE(r.x, -slack) << path;
        EXPECT_GE(r.y, -slack) << path;
        EXPECT_LE(r.x + r.width, wide + slack) << path;
        EXPECT_LE(r.y + r.height, high - titleBar + slack) << path;
        rects.push_back(r);
    }
    // Starting j after i compares each pair once and never an element with itself. The ten editor
    // elements make 45 pairs.
    for (std::size_t i = 0; i < rects.size(); ++i)
        for (std::size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_FALSE(overlap(rects[i], rects[j])) << paths[i] << " and " << paths[j];
}

// Leaves the viewer open on the first card of the only folder. gtest builds a new fixture for each
// test, so moving on to the editor in one test does not affect the other.
class WideWindow : public ::testing::Test {
protected:
    WideWindow() : app({.libraryText = oneFolder, .screenWidth = wide, .screenHeight = high}) {
        app.step(10); // the tree is listed shortly after start
        app.tap("Canvas/Panels/Panel folders/Content/Scroll View/Viewport/Content/folder 0,0/slider");
        app.step(60);
    }
    Harness app;
};

TEST_F(WideWindow, TheViewerShowsTheCardBesideItsControls) {
    // Proves that the viewer is open with both cards before anything is measured; otherwise the
    // rectangles would say nothing about it.
    ASSERT_EQ(app.text(viewer + "Content/lower container/Text card progress"), "1/2");
    expectApartOnScreen(app, {viewer + "Content/Card", viewer + "Filters", viewer + "panels",
                              viewer + "Content/card scrubber", viewer + "Content/lower container"});
    // 0.7 of 1080 is 756, out of the 904 units left below the title bar.
    EXPECT_GT(screenRect(app, viewer + "Content/Card").height, 0.7f * high);
}

TEST_F(WideWindow, TheEditorShowsBothSidesAndEveryButton) {
    app.tap(viewer + "Filters/Upper buttons/Button edit");
    app.step(60);
    // The front text shows that the editor opened on the first card, so the layout is checked with
    // real content in it.
    ASSERT_EQ(app.find(editor + "Content/InputField front").get<plat::InputField>()->text(), "one");
    expectApartOnScreen(app, {editor + "Content/InputField front", editor + "Content/InputField back",
                              editor + "layout/front/front lang container", editor + "layout/back/back lang container",
                              editor + "layout/front/Button photo front", editor + "layout/back/Button photo back",
                              editor + "Content/InputField memo", editor + "Content/Text memo count",
                              editor + "Content/Button delete", editor + "Content/Button save and add"});
}

// Needs the folders panel, which the fixture has already left, so it starts its own harness. The
// separate suite name is required because gtest does not allow TEST and TEST_F to share one.
TEST(WideWindowMenu, ShowsEveryEntryWhole) {
    Harness app({.libraryText = oneFolder, .screenWidth = wide, .screenHeight = high});
    const std::string menu = "Canvas/Panels/Panel folders/Menu/menu";
    app.tap("Canvas/Panels/Panel folders/Title bar/Button menu");
    app.step(60);
    const plat::Rect card = screenRect(app, menu);
    // A menu collapsed to no height would pass both bounds below without showing anything.
    ASSERT_GT(card.height, 0);
    EXPECT_GE(card.y, 0) << "the menu runs off the bottom of the screen";
    // The limit is the full screen height, not the height less the title bar, so the menu may
    // cover the bar.
    EXPECT_LE(card.y + card.height, high);
}

} // namespace
} // namespace vendrel::testing
