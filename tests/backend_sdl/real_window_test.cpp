// The desktop window on a real X display (the real_window test starts one of 1366 x 768): it opens inside the
// screen, and after a resize to 1280 x 720 the folder settings dialog draws its Save button inside the window.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/backend/sdl/SdlWindow.h"
#include "platform/gui/RectTransform.h"
#include "platform/input/Screen.h"
#include "testing/Harness.h"
#include "ui/theme/Theme.h"

namespace {

bool onARealDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return std::getenv("DISPLAY") && driver && std::string(driver) == "x11";
}

// Pumps the window's events until the screen has had the size for a few frames (the X server resizes the
// window's drawable after it reports the size), or two seconds have passed.
bool waitForSize(plat::SdlWindow& window, int width, int height) {
    int settled = 0;
    for (int i = 0; i < 200 && settled < 10; ++i) {
        window.pumpEvents();
        window.present();
        const bool sized = plat::Screen::width() == width && plat::Screen::height() == height;
        settled = sized ? settled + 1 : 0;
        SDL_Delay(10);
    }
    return settled >= 10;
}

TEST(RealWindow, OpensInsideTheScreenAndDrawsTheDialogsActionsAfterAResize) {
    if (!onARealDisplay())
        GTEST_SKIP() << "needs an X display and SDL_VIDEODRIVER=x11, as the real_window test gives it";
    plat::SdlWindow window;
    plat::SdlWindow::Options options;
    options.fitDisplay = true;
    ASSERT_TRUE(window.open(options));
    window.pumpEvents();
    SDL_Rect screen;
    ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0);
    const std::optional<plat::WindowRect> place = window.placement();
    ASSERT_TRUE(place);
    EXPECT_TRUE((plat::WindowRect{screen.x, screen.y, screen.w, screen.h}).contains(*place))
        << place->x << "," << place->y << " " << place->width << "x" << place->height << " on " << screen.w << "x"
        << screen.h;
    EXPECT_LT(place->width, place->height);

    SDL_SetWindowSize(window.window(), 1280, 720);
    ASSERT_TRUE(waitForSize(window, 1280, 720));
    vendrel::testing::Harness app(
        {.libraryText = R"({"folders":[{"name":"Words","staticID":"s1","cards":[],"subfolders":[]}]})",
         .screenWidth = 1280,
         .screenHeight = 720});
    app.step(10);
    app.tap("Canvas/Panels/Panel folders/Content/Scroll View/Viewport/Content/folder 0,0/slider/Button folder settings");
    app.step(30);
    const std::string save = "Canvas/Panels/Panel folders/Popup folder settings/panel/container/Button save";
    EXPECT_EQ(app.unreachable(save), std::nullopt);

    // What the window shows there is the button's own fill (left of its caption).
    window.draw(app.scene());
    const auto corners = plat::RectTransform::of(app.find(save)).getWorldCorners();
    const plat::Vec2 fill{corners[0].x + 0.1f * (corners[2].x - corners[0].x), (corners[0].y + corners[2].y) / 2};
    Uint32 argb = 0;
    const SDL_Rect one{int(fill.x), 720 - 1 - int(fill.y), 1, 1};
    ASSERT_EQ(SDL_RenderReadPixels(window.renderer(), &one, SDL_PIXELFORMAT_ARGB8888, &argb, 4), 0);
    const plat::Color accent = vendrel::Theme::light.accent;
    EXPECT_NEAR(int(argb >> 16 & 0xFF), int(accent.r * 255), 3);
    EXPECT_NEAR(int(argb >> 8 & 0xFF), int(accent.g * 255), 3);
    EXPECT_NEAR(int(argb & 0xFF), int(accent.b * 255), 3);
}

} // namespace
