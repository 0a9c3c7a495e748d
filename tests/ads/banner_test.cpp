// The bottom banner: when it is asked for, how it is sized, retried and replaced, and the room the panels leave it.
#include <gtest/gtest.h>

#include "platform/gui/Canvas.h"
#include "platform/input/Screen.h"
#include "tests/ads/AdsFixture.h"
#include "ui/orientation/OrientationEvent.h"
#include "ui/orientation/OrientationState.h"

namespace vendrel {
namespace {

// Each test drives the fixture's banner component against a fake SDK. A request adds a view to
// sdk.banners, the test answers that view's load by hand, and step() or seconds() runs the frames
// in which the component reacts. Results are read from the view's flags, from isRequesting and
// bannerView, and from the lower offset of the panels. Screen, TEST_ADS and forceIsTablet are
// static, so the destructor puts them back for the next test.
class BannerTest : public testing::AdsTest {
protected:
    ~BannerTest() override {
        plat::Screen::reset();
        AdmobDefine::TEST_ADS = false;
        OrientationState::forceIsTablet = false;
    }
    // The list must not be empty. A later request changes what this returns, so a test that
    // follows an older view keeps its own reference first.
    plat::FakeBannerView& lastBanner() { return *sdk.banners.back(); }
    float panelsBottom() const { return rect(panels).offsetMin().y; }
};

TEST_F(BannerTest, NothingIsAskedForBeforeAdvertisingHasStarted) {
    banner->requestBanner();
    seconds(10);
    // A tablet turning asks for a banner after each orientation event; before the start that asks nothing.
    OrientationState::forceIsTablet = true;
    OrientationEvent& orientation = make("Orientation").add<OrientationEvent>();
    orientation.requestBanner = [this] { banner->requestBanner(); };
    plat::Screen::setDeviceOrientation(plat::DeviceOrientation::LandscapeLeft);
    seconds(1);
    EXPECT_TRUE(sdk.banners.empty());
}

TEST_F(BannerTest, ALoadedBannerShowsAtTheBottomAndThePanelsEndAboveIt) {
    startAds();
    ASSERT_EQ(sdk.banners.size(), 1u);
    EXPECT_EQ(lastBanner().unitId, AdmobDefine::BANNER_ID);
    EXPECT_EQ(lastBanner().size.width, sdk.safeWidth);
    EXPECT_EQ(lastBanner().loads, 1);
    EXPECT_TRUE(banner->isRequesting);
    banner->requestBanner(); // a request under way is not doubled
    EXPECT_EQ(sdk.banners.size(), 1u);

    lastBanner().answerLoaded();
    step();
    EXPECT_EQ(banner->bannerView.get(), &lastBanner());
    EXPECT_FALSE(banner->isRequesting);
    const float scale = canvas.get<plat::Canvas>()->scaleFactor();
    // The offset is in canvas units and bannerHeight in pixels: at a scale factor of 0.5, an
    // offset of 300 units matches a banner 150 pixels high.
    EXPECT_FLOAT_EQ(panelsBottom() * scale, float(sdk.bannerHeight));
    // Well past the three-second retry wait, so a timer still asking after a successful load would
    // add a second view.
    seconds(10);
    banner->requestBanner();
    EXPECT_EQ(sdk.banners.size(), 1u);
}

TEST_F(BannerTest, TestAdsUseTheSamplesUnit) {
    // Set before the start, because startAds() already brings the first request and its unit id.
    AdmobDefine::TEST_ADS = true;
    startAds();
    ASSERT_EQ(sdk.banners.size(), 1u);
    EXPECT_EQ(lastBanner().unitId, AdmobDefine::TEST_BANNER_ID);
}

TEST_F(BannerTest, AFailedLoadIsTriedAgainThreeSecondsLaterAndOnlyOnline) {
    startAds();
    lastBanner().answerLoadFailed();
    step();
    EXPECT_TRUE(lastBanner().destroyed);
    EXPECT_FALSE(banner->isRequesting);
    seconds(2.9f);
    EXPECT_EQ(sdk.banners.size(), 1u);
    seconds(0.2f);
    ASSERT_EQ(sdk.banners.size(), 2u);

    // Offline, the timer keeps running out without asking.
    lastBanner().answerLoadFailed();
    plat::Reachability::set(false);
    seconds(10);
    EXPECT_EQ(sdk.banners.size(), 2u);
    plat::Reachability::set(true);
    // A whole wait and a little more, enough wherever the timer stands when the network returns;
    // the unanswered load then keeps the count at 3.
    seconds(3.1f);
    EXPECT_EQ(sdk.banners.size(), 3u);
    EXPECT_FLOAT_EQ(panelsBottom(), 0);
}

TEST_F(BannerTest, TurningTheScreenReplacesTheBannerAtTheNewWidthInTheSameFrame) {
    startAds();
    lastBanner().answerLoaded();
    step();
    plat::FakeBannerView& portrait = lastBanner();

    sdk.safeWidth = 1920;
    plat::Screen::setSize(1920, 1080);
    // One step has to see both the new width and the turned screen.
    step();
    EXPECT_TRUE(portrait.hidden);
    EXPECT_TRUE(portrait.destroyed);
    ASSERT_EQ(sdk.banners.size(), 2u);
    EXPECT_EQ(lastBanner().size.width, 1920);
    EXPECT_FLOAT_EQ(panelsBottom(), 0);

    // Turning back before that load answers gives the load up: its late banner is destroyed, not kept or shown.
    plat::FakeBannerView& landscape = lastBanner();
    sdk.safeWidth = 1080;
    plat::Screen::setSize(1080, 1920);
    step();
    ASSERT_EQ(sdk.banners.size(), 3u);
    landscape.answerLoaded();
    step();
    EXPECT_TRUE(landscape.destroyed);
    EXPECT_EQ(banner->bannerView, nullptr);
    // The late answer belongs to the second load and must not end the third, which is still under
    // way.
    EXPECT_TRUE(banner->isRequesting);
    lastBanner().answerLoaded();
    step();
    EXPECT_EQ(banner->bannerView.get(), &lastBanner());
}

TEST_F(BannerTest, ASecondBannerComponentRemovesItsObject) {
    plat::GameObject& second = scene.create("Second ads");
    second.add<AdmobBanner>();
    EXPECT_EQ(logs.count(plat::LogLevel::Error), 1u);
    // The object is gone without a step, so `second` must not be used from here on.
    EXPECT_EQ(scene.find("Second ads"), nullptr);
    EXPECT_EQ(AdmobBanner::instance, banner);
    startAds();
    EXPECT_EQ(sdk.banners.size(), 1u);
}

} // namespace
} // namespace vendrel
