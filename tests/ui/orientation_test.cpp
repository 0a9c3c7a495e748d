// Tests of the orientation poller, the tablet decision and the elements that follow the orientation on tablets.
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/Screen.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/orientation/OrientationEvent.h"
#include "ui/orientation/OrientationState.h"
#include "ui/orientation/UIOrientationLayout.h"

namespace vendrel {
namespace {

using plat::DeviceOrientation;
using plat::Screen;
using Mode = OrientationEvent::Mode;
using DeviceType = OrientationState::DeviceType;

// One row of the device-type table: the screen's sides in pixels, its density (0 when there is
// none) and the type expected. The quotients in the rows' remarks are whole numbers: 2048 / 1536
// counts as 1 and 2400 / 1080 as 2.
struct ScreenCase {
    int width, height;
    float dpi;
    DeviceType expected;
};

// Screen and the OrientationState flags are static, so a value written by one test would reach the
// next. The destructor puts them back; a test that writes another static needs it reset there too.
class OrientationTest : public testing::UiTest {
protected:
    OrientationTest() { Screen::reset(); }
    ~OrientationTest() override {
        Screen::reset();
        OrientationState::forceIsTablet = false;
        OrientationState::isTabletDevice = false;
    }

    // Both callbacks write into the fixture, so a test steps the scene and then reads modes and
    // bannerRequests. Subscribing after add() loses nothing, as the events come from a later poll
    // or a forced update.
    OrientationEvent& addPoller() {
        OrientationEvent& poller = make("Orientation").add<OrientationEvent>();
        poller.ON_CHANGE.subscribe([this](Mode mode) { modes.push_back(mode); });
        poller.requestBanner = [this] { ++bannerRequests; };
        return poller;
    }

    // The raised modes in order, repeats included, so a test can tell one event from two of the
    // same mode.
    std::vector<Mode> modes;
    int bannerRequests = 0;
};

TEST_F(OrientationTest, DeviceTypeFollowsDiagonalAndSideQuotient) {
    const ScreenCase cases[] = {
        {2048, 1536, 264, DeviceType::Tablet}, // 9.7 in, quotient 1
        {2400, 1080, 400, DeviceType::Phone},  // 6.6 in, but quotient 2
        {1920, 1080, 440, DeviceType::Phone},  // 5.0 in
        {2048, 1536, 0, DeviceType::Tablet},   // no density: only the quotient decides
        {2400, 1080, 0, DeviceType::Phone},
        {0, 1920, 440, DeviceType::Phone}, // a side of 0 is no tablet (and no division by it)
        {0, 0, 0, DeviceType::Phone},
    };
    // Size and density are written again for each row, so no row leans on the one before. The
    // third row has quotient 1 like the first; its diagonal of about 2203 / 440 = 5.0 inches is
    // what makes it a phone.
    for (const ScreenCase& c : cases) {
        Screen::setSize(c.width, c.height);
        Screen::setDpi(c.dpi);
        EXPECT_EQ(OrientationState::getDeviceType(), c.expected) << c.width << "x" << c.height << " @" << c.dpi;
    }
    // The last row left a screen of 0 x 0, a phone by its measurements, so Tablet can come only
    // from the flag.
    OrientationState::forceIsTablet = true;
    EXPECT_EQ(OrientationState::getDeviceType(), DeviceType::Tablet);
}

TEST_F(OrientationTest, GetOrientationIsPortraitWithoutPoller) {
    // A precondition: a poller still held by the static pointer would answer in place of the
    // Portrait fallback.
    ASSERT_EQ(OrientationEvent::instance, nullptr);
    EXPECT_EQ(OrientationEvent::getOrientation(), Mode::Portrait);
}

// At 60 frames a second the sensor is read on every 15th frame; a phone reports tilts but asks for no banner.
TEST_F(OrientationTest, PhoneTimelineAtSixtyFramesASecond) {
    addPoller();
    Screen::setDeviceOrientation(DeviceOrientation::LandscapeLeft);
    step(14);
    EXPECT_TRUE(modes.empty());
    EXPECT_EQ(OrientationEvent::getOrientation(), Mode::Portrait);
    step(1);
    EXPECT_EQ(modes, std::vector<Mode>{Mode::Landscape});
    EXPECT_EQ(OrientationEvent::getOrientation(), Mode::Landscape);

    // Laid flat: the last held orientation stays and nothing is raised.
    Screen::setDeviceOrientation(DeviceOrientation::FaceUp);
    // Long enough for two polls, so FaceUp is read twice and ignored both times.
    step(30);
    EXPECT_EQ(modes.size(), 1u);
    EXPECT_EQ(OrientationEvent::instance->orientation, DeviceOrientation::LandscapeLeft);

    // Portrait, then upside down: the same mode twice, each at the next poll.
    Screen::setDeviceOrientation(DeviceOrientation::Portrait);
    // Polls fall on frames 15, 30, 45, 60 and 75 of this test. Portrait is read on frame 60 and
    // upside down on frame 75, so the check at frame 74 still finds a single Portrait.
    step(15);
    Screen::setDeviceOrientation(DeviceOrientation::PortraitUpsideDown);
    step(14);
    EXPECT_EQ(modes, (std::vector<Mode>{Mode::Landscape, Mode::Portrait}));
    step(1);
    EXPECT_EQ(modes, (std::vector<Mode>{Mode::Landscape, Mode::Portrait, Mode::Portrait}));
    EXPECT_EQ(bannerRequests, 0);
}

TEST_F(OrientationTest, TabletAsksForABannerAfterEveryFiredChange) {
    // The flag alone is enough for banner requests; no OrientationState component is in the scene.
    OrientationState::forceIsTablet = true;
    OrientationEvent& poller = addPoller();
    Screen::setDeviceOrientation(DeviceOrientation::LandscapeRight);
    step(15);
    // A different device orientation but the same mode: an event follows the device value, so
    // Landscape is raised again.
    Screen::setDeviceOrientation(DeviceOrientation::LandscapeLeft);
    step(15);
    EXPECT_EQ(modes, (std::vector<Mode>{Mode::Landscape, Mode::Landscape}));
    EXPECT_EQ(bannerRequests, 2);

    poller.forceUpdateOnStart(); // nothing new to read, but the held value fires once more
    EXPECT_EQ(modes.size(), 3u);
    EXPECT_EQ(bannerRequests, 3);

    // The 30 frames below would hold two polls; a disabled poller reads nothing, so Portrait never
    // arrives.
    poller.isEnabled = false;
    Screen::setDeviceOrientation(DeviceOrientation::Portrait);
    step(30);
    EXPECT_EQ(modes.size(), 3u);
}

class OrientationStateTest : public OrientationTest {
protected:
    // Markers spanning width x height around the canvas centre.
    OrientationState& addState(float width, float height) {
        plat::GameObject& holder = make("Orientation state");
        OrientationState& state = holder.add<OrientationState>();
        auto marker = [&](const char* name, plat::Vec2 at) {
            plat::GameObject& object = make(name, &holder);
            rect(object).setAnchoredPosition(at);
            return plat::Ref<plat::GameObject>(&object);
        };
        // The four markers give the measured area: for 2048 x 1536 they stand at x = -1024 and
        // 1024 and at y = 768 and -768. Wider than high counts as Landscape.
        state.left = marker("left", {-width / 2, 0});
        state.right = marker("right", {width / 2, 0});
        state.top = marker("top", {0, height / 2});
        state.bottom = marker("bottom", {0, -height / 2});
        portraitControls = &make("full screen portrait");
        landscapeControls = &make("full screen landscape");
        // The fixture keeps its own pointers to the same two objects, so that a test can check
        // which controls are active.
        state.fullScreenPortrait = portraitControls;
        state.fullScreenLandscape = landscapeControls;
        return state;
    }
    plat::GameObject* portraitControls = nullptr;
    plat::GameObject* landscapeControls = nullptr;
};

TEST_F(OrientationStateTest, PhoneStaysPortraitWhateverTheMarkersSay) {
    OrientationState& state = addState(1920, 1080);
    step();
    EXPECT_FALSE(OrientationState::isTabletDevice);
    EXPECT_FALSE(Screen::autorotateToLandscapeLeft);
    EXPECT_FALSE(Screen::autorotateToLandscapeRight);
    EXPECT_TRUE(Screen::autorotateToPortraitUpsideDown);
    // The markers are still measured, 1920 wide against 1080 high, but on a phone the result
    // chooses neither the controls nor the allowed rotations.
    EXPECT_EQ(state.state, OrientationState::State::Landscape);
    EXPECT_TRUE(portraitControls->activeSelf());
    EXPECT_FALSE(landscapeControls->activeSelf());
}

TEST_F(OrientationStateTest, TabletFollowsTheMarkersAndTellsThePollerOfAChangeAtStart) {
    // The sides stand the other way round than in the device-type table, and the screen must still
    // count as a tablet.
    Screen::setSize(1536, 2048);
    Screen::setDpi(264);
    addPoller();
    Screen::setDeviceOrientation(DeviceOrientation::LandscapeLeft);
    OrientationState& state = addState(2048, 1536); // the scene said Portrait: a change at start
    // A single frame, far short of the 15 a regular poll needs, so both events checked below come
    // from the change at start.
    step();
    EXPECT_TRUE(OrientationState::isTabletDevice);
    EXPECT_TRUE(Screen::autorotateToLandscapeLeft);
    EXPECT_EQ(state.state, OrientationState::State::Landscape);
    EXPECT_FALSE(portraitControls->activeSelf());
    EXPECT_TRUE(landscapeControls->activeSelf());
    // The poll read the new value and fired; then the held value fired once more.
    EXPECT_EQ(modes, (std::vector<Mode>{Mode::Landscape, Mode::Landscape}));

    // The markers now span 200 x 1536, higher than wide, which must turn the state to Portrait at
    // the next measurement.
    rect(*state.left).setAnchoredPosition({-100, 0});
    rect(*state.right).setAnchoredPosition({100, 0});
    // 12 frames at 60 a second are exactly the 0.2 s between two measurements.
    step(12); // remeasured every 0.2 s
    EXPECT_EQ(state.state, OrientationState::State::Portrait);
    EXPECT_TRUE(portraitControls->activeSelf());
}

TEST_F(OrientationTest, LayoutMovesItsElementOnTabletsOnly) {
    // Landscape differs from an untouched element in both position and scale. Portrait has the
    // untouched scale of 1, so only its position shows that it was applied.
    const UIOrientationSetting landscape{UIOrientationSetting::Type::Landscape, {300, 40}, {0.5f, 0.5f, 1}};
    const UIOrientationSetting portrait{UIOrientationSetting::Type::Portait, {0, 80}, {1, 1, 1}};
    auto addElement = [&](const char* name) -> plat::GameObject& {
        plat::GameObject& element = make(name);
        // The settings go in through the callback of add(), because the layout applies one of them
        // as soon as it is enabled.
        element.add<UIOrientationLayout>([&](UIOrientationLayout& layout) {
            layout.landscape = landscape;
            layout.portrait = portrait;
        });
        return element;
    };

    OrientationEvent& poller = addPoller();
    plat::GameObject& onPhone = addElement("phone element");
    Screen::setDeviceOrientation(DeviceOrientation::LandscapeLeft);
    // The poll raises Landscape here, so the element stays put because of the phone and not for
    // want of an event.
    step(15);
    EXPECT_EQ(rect(onPhone).anchoredPosition(), plat::Vec2());
    EXPECT_EQ(rect(onPhone).localScale(), plat::Vec3(1, 1, 1));

    // Set by hand, as this test has no OrientationState, and before the element is made, since the
    // layout acts when enabled.
    OrientationState::isTabletDevice = true;
    plat::GameObject& onTablet = addElement("tablet element");
    // No poll falls on this frame: the layout takes the Landscape that the poller already holds.
    step();
    EXPECT_EQ(rect(onTablet).localScale(), landscape.scale); // applied when enabled
    Screen::setDeviceOrientation(DeviceOrientation::Portrait);
    step(15);
    EXPECT_EQ(rect(onTablet).anchoredPosition(), portrait.anchoredPosition);
    EXPECT_EQ(rect(onTablet).localScale(), portrait.scale);

    // Without the poller an element is left as the scene made it.
    poller.gameObject().destroy();
    step();
    // The tablet flag is still set, so the absent poller is the only thing that differs from the
    // tablet element.
    plat::GameObject& alone = addElement("element without poller");
    step();
    EXPECT_EQ(rect(alone).localScale(), plat::Vec3(1, 1, 1));
}

} // namespace
} // namespace vendrel
