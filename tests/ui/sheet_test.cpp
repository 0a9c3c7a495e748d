// Tests of bottom sheets dragged by their handle, their close event and its listeners, and taps told from drags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gui/CanvasGroup.h"
#include "platform/gui/EventTrigger.h"
#include "platform/gui/Image.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/panels/ButtonSwipeCloseControl.h"
#include "ui/panels/PanelAnimationVertical.h"
#include "ui/panels/SwipeCloseEvent.h"
#include "ui/widgets/ButtonActiveColour.h"

namespace vendrel {
namespace {

// Stands for whatever a sheet's close or a button's tap calls by name.
class CallRecorder : public plat::Component {
public:
    std::vector<std::string> calls;
    void onCalled(const std::string& arg) { calls.push_back(arg); }
    static void methods(plat::MethodTable<CallRecorder>& t) { t.add("onCalled", &CallRecorder::onCalled); }
};

class SheetTest : public testing::UiTest {
protected:
    // A full-width sheet on the bottom edge whose handle is its top 100 pixels.
    PanelAnimationVertical& makeSheet(const char* name) {
        plat::GameObject& object = make(name);
        rect(object).setAnchorMin({0, 0});
        rect(object).setAnchorMax({1, 0});
        rect(object).setPivot({0.5f, 0});
        rect(object).setSizeDelta({0, 0});
        object.add<plat::CanvasGroup>();
        PanelAnimationVertical& sheet =
            object.add<PanelAnimationVertical>([](PanelAnimationVertical& s) { s.maxHeight = 1000; });
        plat::GameObject& handle = make("handle", &object);
        rect(handle).setAnchorMin({0, 1});
        rect(handle).setAnchorMax({1, 1});
        rect(handle).setPivot({0.5f, 1});
        rect(handle).setSizeDelta({0, 100});
        handle.add<plat::Image>();
        const plat::Ref<PanelAnimationVertical> bound = &sheet;
        handle.add<plat::EventTrigger>()
            .add(plat::PointerEventType::PointerDown)
            .callback.subscribe([bound](plat::PointerEventData&) {
                if (bound)
                    bound->onDragCloseTouchDown();
            });
        sheet.ON_CLOSE.subscribe([this](plat::GameObject& closed) { closes.push_back(closed.name()); });
        return sheet;
    }

    // Opens the sheet and lets it stand at its full height.
    PanelAnimationVertical& openSheet() {
        PanelAnimationVertical& sheet = makeSheet("Sheet");
        step();
        sheet.open();
        rect(sheet.gameObject()).setSizeDelta({0, sheet.maxHeight});
        step();
        return sheet;
    }

    // Presses the handle at y 950, moves down 10 pixels a frame (slower than a flick) to `y`, and releases there.
    void dragHandleSlowly(float y) {
        float at = 950;
        driver.input().press({540, at});
        step();
        while (at > y) {
            at = std::max(y, at - 10);
            driver.input().move({540, at});
            step();
        }
        driver.input().release({540, y});
        step();
    }

    std::vector<std::string> closes;
};

TEST_F(SheetTest, SlowReleaseAboveTheThresholdEasesBackOpen) {
    PanelAnimationVertical& sheet = openSheet();
    dragHandleSlowly(750);
    EXPECT_EQ(sheet.state, PanelAnimationVertical::State::Open);
    EXPECT_TRUE(closes.empty());
    EXPECT_FLOAT_EQ(sheet.height(), 750);
    step();
    EXPECT_NEAR(sheet.height(), 750 + 250 * (2.f / 60), 0.01); // about 3.3 % of the way per frame
    step(600);
    EXPECT_NEAR(sheet.height(), 1000, 0.01);
}

TEST_F(SheetTest, SlowReleaseAtTheThresholdCloses) {
    PanelAnimationVertical& sheet = openSheet();
    dragHandleSlowly(700);
    EXPECT_EQ(sheet.state, PanelAnimationVertical::State::Closed);
    EXPECT_EQ(closes, std::vector<std::string>{"Sheet"});
    EXPECT_FALSE(sheet.gameObject().get<plat::CanvasGroup>()->blocksRaycasts);
    step(600);
    EXPECT_NEAR(sheet.height(), 0, 0.01);
}

TEST_F(SheetTest, FlickDownClosesFromAnyHeightButUpNeverDoes) {
    PanelAnimationVertical& sheet = openSheet();
    driver.input().press({540, 950});
    step();
    driver.input().move({540, 940});
    step();
    driver.input().release({540, 910}); // 30 pixels in the last frame: more than 1 % of 1920
    step();
    EXPECT_EQ(sheet.state, PanelAnimationVertical::State::Closed);
    EXPECT_GT(sheet.height(), 900);

    sheet.open();
    rect(sheet.gameObject()).setSizeDelta({0, 1000});
    step();
    driver.input().press({540, 950});
    step();
    driver.input().move({540, 990});
    step();
    driver.input().release({540, 1100}); // a fast flick, but upwards
    step();
    EXPECT_EQ(sheet.state, PanelAnimationVertical::State::Open);
    EXPECT_EQ(closes.size(), 1u);
}

// The first frame of a drag measures from the press, not from where an earlier drag ended: here the handle is
// pressed while the sheet is closed and the sheet opens under the finger.
TEST_F(SheetTest, FirstFrameOfADragIsNoFlick) {
    PanelAnimationVertical& sheet = openSheet();
    dragHandleSlowly(800); // the last drag ended at 800
    ASSERT_EQ(sheet.state, PanelAnimationVertical::State::Open);
    sheet.closeWithoutEvent();
    step(600);
    driver.input().press({540, 990});
    step();
    sheet.onDragCloseTouchDown();
    sheet.open();
    driver.input().release({540, 985}); // 5 pixels: slow, and the sheet stays at 985 > 700
    step();
    EXPECT_EQ(sheet.state, PanelAnimationVertical::State::Open);
}

TEST_F(SheetTest, CloseAlwaysRaisesAndOpenClosesTheOthers) {
    PanelAnimationVertical& a = makeSheet("A");
    PanelAnimationVertical& b = makeSheet("B");
    ButtonActiveColour& tab = make("tab").add<ButtonActiveColour>();
    a.otherPanels = {&b, nullptr};
    a.activeColour = &tab;
    step();

    a.close(); // already closed: raised again, tab inactive
    EXPECT_EQ(closes, std::vector<std::string>{"A"});
    EXPECT_EQ(tab.state(), ButtonActiveColour::State::Inactive);

    a.open();
    EXPECT_EQ(a.state, PanelAnimationVertical::State::Open);
    EXPECT_EQ(closes, (std::vector<std::string>{"A", "B"})); // B was closed, and still hears it
    EXPECT_EQ(tab.state(), ButtonActiveColour::State::Active);
    a.open();
    EXPECT_EQ(closes.size(), 2u);

    a.closeWithoutEvent();
    EXPECT_EQ(a.state, PanelAnimationVertical::State::Closed);
    EXPECT_EQ(closes.size(), 2u);
    EXPECT_EQ(tab.state(), ButtonActiveColour::State::Active);
}

TEST_F(SheetTest, SwipeCloseEventSwitchesOrCallsItsTarget) {
    struct Case {
        bool setActive;
        const char* param;
        bool activeAfter;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {true, "true", true, {}}, {true, "1", true, {}},   {true, "false", false, {}},      {true, "0", false, {}},
        {true, "yes", true, {}},  {false, "", true, {""}}, {false, "left", true, {"left"}},
    };
    for (const Case& c : cases) {
        PanelAnimationVertical& sheet = makeSheet("Sheet");
        plat::GameObject& target = make("target");
        CallRecorder& recorder = target.add<CallRecorder>();
        sheet.gameObject().add<SwipeCloseEvent>([&](SwipeCloseEvent& e) {
            e.target = &target;
            e.methodName = "onCalled";
            e.param = c.param;
            e.setActiveInActive = c.setActive;
        });
        step();
        sheet.close();
        EXPECT_EQ(target.activeSelf(), c.activeAfter) << c.param;
        EXPECT_EQ(recorder.calls, c.calls) << c.param;
        sheet.gameObject().destroy();
        target.destroy();
    }
}

TEST_F(SheetTest, ButtonTellsATapFromADrag) {
    struct Case {
        int releaseAfterFrames;
        float distance;
        bool tap;
    };
    const Case cases[] = {{10, 30, true}, {25, 30, false}, {25, 1, true}};
    plat::GameObject& target = make("target");
    CallRecorder& recorder = target.add<CallRecorder>();
    plat::GameObject& button = make("button");
    rect(button).setSizeDelta({200, 100});
    button.add<plat::Image>();
    ButtonSwipeCloseControl& control = button.add<ButtonSwipeCloseControl>([&](ButtonSwipeCloseControl& b) {
        b.target = &target;
        b.methodName = "onCalled";
    });
    const plat::Vec2 centre{540, 960};
    for (const Case& c : cases) {
        recorder.calls.clear();
        driver.input().press(centre);
        step();
        driver.input().move({centre.x + c.distance, centre.y});
        step(c.releaseAfterFrames - 1);
        driver.input().release({centre.x + c.distance, centre.y});
        step();
        EXPECT_EQ(recorder.calls.size(), c.tap ? 1u : 0u) << c.releaseAfterFrames << " frames, " << c.distance;
        EXPECT_FALSE(control.isDown);
        step();
    }

    // After a drag, a release of a later press elsewhere is not taken for this button's tap.
    recorder.calls.clear();
    driver.input().press(centre);
    step();
    driver.input().move({centre.x + 30, centre.y});
    step(24);
    driver.input().release({centre.x + 30, centre.y});
    step();
    driver.input().press({100, 100});
    step();
    driver.input().release({centre.x + 1, centre.y});
    step();
    EXPECT_TRUE(recorder.calls.empty());
}

} // namespace
} // namespace vendrel
