// What the desktop window reports and honours: the screen's size and sensor, the sleep wish, the services it
// installs for its lifetime, and screenshots written as PNG files without a display.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "platform/backend/headless/FixedTextMetrics.h"
#include "platform/backend/sdl/SdlFonts.h"
#include "platform/backend/sdl/SdlWindow.h"
#include "platform/device/Clipboard.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Gui.h"
#include "platform/gui/Image.h"
#include "platform/gui/RectTransform.h"
#include "platform/input/Screen.h"
#include "platform/scene/Scene.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace plat;

// Opens windows offscreen or on SDL's dummy driver and checks their effect on process-wide state:
// Screen, Clipboard, TextMetrics and the screen saver. Because Screen is static, the fixture
// resets it on both sides of each test. Windows whose closing matters live in an inner block, so
// that the lines after it see what their destruction leaves behind.
class ScreenTest : public ::testing::Test {
protected:
    ScreenTest() { Screen::reset(); }
    ~ScreenTest() override { Screen::reset(); }

    static SdlWindow::Options offscreen(int width, int height) {
        SdlWindow::Options options;
        options.offscreen = true;
        options.width = width;
        options.height = height;
        return options;
    }
};

TEST_F(ScreenTest, TheTargetSetsTheScreenSizeAndTheSensorFollowsItsAspectUnlessPinned) {
    {
        SdlWindow wide;
        ASSERT_TRUE(wide.open(offscreen(300, 200)));
        EXPECT_EQ(Screen::width(), 300);
        EXPECT_EQ(Screen::height(), 200);
        EXPECT_EQ(Screen::deviceOrientation(), DeviceOrientation::LandscapeLeft);
    }
    // Set before the window opens, because opening is what turns the sensor: the same 300 x 200
    // target gave LandscapeLeft above.
    Screen::setDeviceOrientation(DeviceOrientation::Portrait); // as --orientation portrait does
    SdlWindow pinned;
    ASSERT_TRUE(pinned.open(offscreen(300, 200)));
    EXPECT_EQ(Screen::deviceOrientation(), DeviceOrientation::Portrait);
}

TEST_F(ScreenTest, AWindowHonoursTheSleepWishAndLendsItsClipboardAndFontsForItsLifetime) {
    // SDL reads this hint when its video part starts, so it has to be set before open.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    // Declared outside the block so that it outlives the window, which must put this very object
    // back when it closes.
    const FixedTextMetrics before;
    TextMetrics::install(&before);
    {
        SdlWindow window;
        ASSERT_TRUE(window.open({}));
        EXPECT_EQ(Screen::width(), 540);
        EXPECT_NE(Clipboard::current(), nullptr);
        EXPECT_EQ(&TextMetrics::current(), static_cast<const TextMetrics*>(window.fonts()));
        // Assigning the wish does nothing to SDL by itself; pumpEvents passes it on, hence a pump
        // before each check.
        Screen::sleepTimeout = Screen::neverSleep;
        EXPECT_TRUE(window.pumpEvents());
        EXPECT_FALSE(SDL_IsScreenSaverEnabled());
        Screen::sleepTimeout = Screen::systemSetting;
        window.pumpEvents();
        EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    }
    EXPECT_EQ(Clipboard::current(), nullptr);
    EXPECT_EQ(&TextMetrics::current(), &before);
    // The installed pointer refers to a local, so it is withdrawn before that local goes out of
    // scope.
    TextMetrics::install(nullptr);
}

TEST_F(ScreenTest, AFileDroppedOnTheWindowIsHandedOnByItsPath) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SdlWindow window;
    ASSERT_TRUE(window.open({}));
    std::vector<std::string> dropped;
    window.onFileDropped = [&](std::string path) { dropped.push_back(std::move(path)); };
    SDL_Event event{};
    event.type = SDL_DROPFILE;
    // SDL expects whoever handles the event to release this string with SDL_free, so it must come
    // from SDL's allocator and not be a literal.
    event.drop.file = SDL_strdup("/home/me/Pictures/beach.jpg");
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    window.pumpEvents();
    EXPECT_EQ(dropped, std::vector<std::string>{"/home/me/Pictures/beach.jpg"});
}

TEST_F(ScreenTest, CaptureWritesTheSceneAsAPngWithoutADisplay) {
    Gui::install();
    // Screen and reference resolution are both 120 x 80, so one canvas unit is one pixel.
    Screen::setSize(120, 80);
    Scene scene;
    GameObject& canvas = Gui::createCanvas(scene);
    canvas.get<Canvas>()->referenceResolution = {120, 80};
    GameObject& block = scene.create("block", &canvas);
    RectTransform& rect = RectTransform::of(block);
    // With both anchors in one point, the size delta is the size itself.
    rect.setAnchorMin({0, 0});
    rect.setAnchorMax({0, 0});
    rect.setPivot({0, 0});
    rect.setSizeDelta({60, 40}); // the lower-left quarter
    block.add<Image>().color = {0, 0, 1, 1};
    scene.step(1 / 60.f);

    plat::testing::TempFolder folder;
    ASSERT_TRUE(SdlWindow::capture(scene, folder / "shot.png"));
    SDL_Surface* loaded = IMG_Load((folder / "shot.png").c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // Converted to a known 32-bit layout, since the loader picks its own; the result is a separate
    // surface to free.
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    EXPECT_EQ(shot->w, 120);
    EXPECT_EQ(shot->h, 80);
    auto at = [&](int x, int y) { // y down, as the file stores rows
        // The pitch is in bytes: with 480 per row, (10, 70) is element 70 * 480 / 4 + 10 = 8410.
        // The mask drops alpha.
        return static_cast<const Uint32*>(shot->pixels)[y * shot->pitch / 4 + x] & 0xFFFFFF;
    };
    // The block fills columns 0 to 59 and, counted downwards, rows 40 to 79.
    EXPECT_EQ(at(10, 70), 0x0000FFu);
    EXPECT_NE(at(100, 10), 0x0000FFu);
    SDL_FreeSurface(shot);
    plat::testing::LogRecorder log;
    EXPECT_FALSE(SdlWindow::capture(scene, folder / "missing-folder" / "shot.png"));
    EXPECT_EQ(log.count(LogLevel::Error), 1u);
}

} // namespace
