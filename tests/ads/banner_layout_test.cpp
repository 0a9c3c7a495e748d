// The app's screens with a banner at the bottom: every control of every panel stays above the advertisement.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ads/AdmobBanner.h"
#include "ads/AdmobDefine.h"
#include "model/SaveData.h"
#include "platform/device/Reachability.h"
#include "platform/gui/Button.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/RectTransform.h"
#include "platform/sdk/FakeAds.h"
#include "testing/Harness.h"
#include "ui/panels/PanelManager.h"

namespace vendrel {
namespace {

struct Window {
    const char* name;
    int width, height;
};

// The phone in portrait, and a wide window that lays the viewer and the editor out side by side.
class BannerLayoutTest : public ::testing::TestWithParam<Window> {
protected:
    BannerLayoutTest() { plat::Reachability::set(true); }
    ~BannerLayoutTest() override { plat::Reachability::set(std::nullopt); }

    // The lowest edge of any button shown on the panel, in screen pixels.
    float lowestControl(const std::string& panelPath) const {
        float lowest = 1e9f;
        for (const std::string& path : app.paths()) {
            if (path.rfind(panelPath + "/", 0) != 0)
                continue;
            const plat::GameObject& object = app.find(path);
            if (!object.activeInHierarchy() || !object.get<plat::Button>() ||
                plat::CanvasGroup::effectiveAlpha(object) <= 0)
                continue;
            const auto corners = plat::RectTransform::of(object).getWorldCorners();
            lowest = std::min(lowest, corners[0].y);
        }
        return lowest;
    }

    plat::FakeAds sdk; // installed before the scene is built
    testing::Harness app{{.screenWidth = GetParam().width, .screenHeight = GetParam().height}};
};

TEST_P(BannerLayoutTest, NoControlOfAnyPanelLiesUnderTheBanner) {
    ASSERT_TRUE(app.stepUntil([this] { return !sdk.banners.empty(); }, 60));
    sdk.banners.back()->answerLoaded();
    app.step(2);
    ASSERT_TRUE(AdmobBanner::instance->bannerView);
    const float bannerTop = float(sdk.bannerHeight);

    using Open = void (PanelManager::*)();
    const struct {
        const char* panel;
        Open open;
    } screens[] = {{"Panel folders", &PanelManager::openFolders},
                   {"Panel card editor", &PanelManager::openCardEdit},
                   {"Panel search", &PanelManager::openSearchPanel},
                   {"Panel multi study", &PanelManager::openMultiFolderStudyMode}};
    // The viewer, whose buttons and progress line sit at the very bottom, on a folder of one card.
    SaveData::instance->addFolder("Words");
    SaveData::instance->folders.at(0)->cards =
        std::make_shared<CardList>(CardList{std::make_shared<Card>(Card{.front = "casa", .back = "house"})});
    SaveData::instance->saveData();
    PanelManager::instance->openFolders();
    app.step(40);
    app.tap("Canvas/Panels/Panel folders/Content/Scroll View/Viewport/Content/folder 0,0/slider");
    app.step(40);
    ASSERT_TRUE(app.isVisible("Canvas/Panels/Panel card view"));
    const std::string viewer = "Canvas/Panels/Panel card view";
    EXPECT_GE(lowestControl(viewer), bannerTop - 0.5f);
    EXPECT_LT(lowestControl(viewer), bannerTop + 200); // its bottom row stands right above the banner

    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.panel);
        (PanelManager::instance->*screen.open)();
        app.step(40);
        const std::string path = std::string("Canvas/Panels/") + screen.panel;
        EXPECT_GE(plat::RectTransform::of(app.find(path)).getWorldCorners()[0].y, bannerTop - 0.5f);
        EXPECT_GE(lowestControl(path), bannerTop - 0.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, BannerLayoutTest,
                         ::testing::Values(Window{"Portrait", 1080, 1920}, Window{"Wide", 1920, 1080}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vendrel
