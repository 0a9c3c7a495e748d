// The card viewer drawn for real with a banner loaded: the strip the banner covers is left empty by the app.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>
#include <memory>

#include "ads/AdmobBanner.h"
#include "model/SaveData.h"
#include "platform/backend/sdl/SdlWindow.h"
#include "platform/device/Reachability.h"
#include "platform/sdk/FakeAds.h"
#include "testing/Harness.h"
#include "ui/panels/PanelManager.h"

namespace {

// Loads a banner in the running app, captures the scene to a picture and compares its pixels.
// pixelAt finds a pixel through the surface's own pitch and pixel size and keeps the low 24 bits,
// so a fourth byte plays no part; the coordinates must lie inside the surface. The test takes the
// bottom-left pixel as the empty colour and looks for other colours in the strip and just above
// it.
Uint32 pixelAt(const SDL_Surface& surface, int x, int yFromTop) {
    Uint32 value = 0;
    const auto* row = static_cast<const Uint8*>(surface.pixels) + yFromTop * surface.pitch;
    SDL_memcpy(&value, row + x * surface.format->BytesPerPixel, surface.format->BytesPerPixel);
    return value & 0xFFFFFF;
}

TEST(BannerScreenshot, TheViewerEndsAboveTheBannerStrip) {
    plat::Reachability::set(true);
    plat::FakeAds ads;
    vendrel::testing::Harness app;
    vendrel::SaveData::instance->addFolder("Words");
    vendrel::SaveData::instance->folders.at(0)->cards = std::make_shared<vendrel::CardList>(
        vendrel::CardList{std::make_shared<vendrel::Card>(vendrel::Card{.front = "casa", .back = "house"})});
    vendrel::SaveData::instance->saveData();
    vendrel::PanelManager::instance->openFolders();
    app.step(40);
    app.tap("Canvas/Panels/Panel folders/Content/Scroll View/Viewport/Content/folder 0,0/slider");
    ASSERT_TRUE(app.stepUntil([&] { return !ads.banners.empty(); }, 60));
    ads.banners.back()->answerLoaded();
    app.step(40);
    // Without a loaded banner the picture would say nothing about the strip.
    ASSERT_TRUE(vendrel::AdmobBanner::instance->bannerView);

    // Kept in the build folder so a person can look at it.
    const std::filesystem::path file = std::filesystem::current_path() / "banner_viewer.png";
    ASSERT_TRUE(plat::SdlWindow::capture(app.scene(), file));
    SDL_Surface* shot = IMG_Load(file.string().c_str());
    ASSERT_NE(shot, nullptr);
    // Scales the height from a screen 1920 pixels tall to the picture: 150 becomes 75 in a picture
    // 960 high. The division rounds down, so a partly covered top row is not counted.
    const int strip = ads.bannerHeight * shot->h / 1920;
    const Uint32 empty = pixelAt(*shot, 0, shot->h - 1);
    int drawnInStrip = 0, drawnAbove = 0;
    for (int x = 0; x < shot->w; ++x) {
        for (int y = shot->h - strip; y < shot->h; ++y)
            drawnInStrip += pixelAt(*shot, x, y) != empty;
        // The strip's first row is h - strip; going two rows up skips the one at the edge, where
        // rounding could mix both sides.
        drawnAbove += pixelAt(*shot, x, shot->h - strip - 2) != empty;
    }
    EXPECT_EQ(drawnInStrip, 0);
    EXPECT_GT(drawnAbove, 0); // the viewer's own background reaches down to the strip
    SDL_FreeSurface(shot);
    plat::Reachability::set(std::nullopt);
}

} // namespace
