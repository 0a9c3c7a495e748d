// Where the first window opens: inside the display's usable area, phone-shaped, and back where the user left it
// only when that place still fits.
#include <gtest/gtest.h>

#include "platform/backend/sdl/WindowPlacement.h"

namespace {

using plat::WindowPlacement;
using plat::WindowRect;

TEST(WindowPlacementTest, TheFirstWindowIsAPhoneShapeCentredInsideTheUsableArea) {
    struct Case {
        WindowRect usable;
        bool wide;
    };
    const Case cases[] = {
        {{0, 0, 1366, 740}, false},    // the common laptop, less a panel
        {{0, 32, 1920, 1048}, false},  // a panel at the top
        {{0, 0, 2560, 1400}, false},
        {{1920, 0, 1280, 720}, false}, // a second display to the right
        {{0, 0, 600, 500}, false},     // smaller than the least window
        {{0, 0, 1366, 740}, true},
        {{0, 0, 800, 1280}, true},     // a portrait display with a wide window: the width decides
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.usable.width) + "x" + std::to_string(c.usable.height));
        const WindowRect window = WindowPlacement::place(c.usable, std::nullopt, c.wide);
        EXPECT_TRUE(c.usable.contains(window));
        EXPECT_LE(window.height, int(c.usable.height * 0.9f) + 1);
        const float ratio = float(window.width) / float(window.height);
        EXPECT_NEAR(ratio, c.wide ? 16.f / 9 : 9.f / 16, 0.01f);
        EXPECT_NEAR(window.x + window.width / 2, c.usable.x + c.usable.width / 2, 1);
        EXPECT_NEAR(window.y + window.height / 2, c.usable.y + c.usable.height / 2, 1);
    }
    // 1366x768 less its panel: a 666-pixel-tall window, never the 960 of a phone layout.
    EXPECT_EQ(WindowPlacement::place({0, 0, 1366, 740}, std::nullopt, false).height, 666);
}

TEST(WindowPlacementTest, ARememberedWindowComesBackOnlyWhileItFits) {
    const WindowRect usable{0, 0, 1920, 1050};
    const WindowRect fresh = WindowPlacement::place(usable, std::nullopt, false);
    const WindowRect kept{100, 50, 1280, 720};
    EXPECT_EQ(WindowPlacement::place(usable, kept, false), kept);
    const WindowRect refused[] = {
        {100, 50, 1280, 1100}, // taller than the area (a larger display then)
        {-20, 50, 800, 900},   // partly off its left edge
        {1500, 50, 800, 900},  // partly off its right edge
        {100, 50, 200, 300},   // below the least size
    };
    for (const WindowRect& old : refused)
        EXPECT_EQ(WindowPlacement::place(usable, old, false), fresh) << old.x << "," << old.y << " " << old.width;
    EXPECT_EQ(WindowPlacement::minimum(usable), (WindowRect{0, 0, 360, 600}));
    EXPECT_EQ(WindowPlacement::minimum({0, 0, 320, 480}), (WindowRect{0, 0, 320, 480}));
}

} // namespace
