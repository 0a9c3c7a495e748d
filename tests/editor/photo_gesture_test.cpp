// The two-finger gesture on the real scene: drags within bounds and the mask, pinches and twists step by step,
// the end of a two-finger phase, fingers that start on one spot, a finger lifted mid-gesture, and the wheel.
#include <gtest/gtest.h>

#include <cmath>

#include "editor/MoveWithTwoFingers.h"
#include "platform/gui/RectTransform.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "testing/Harness.h"
#include "tests/support/LowerLeftBox.h"

namespace vendrel {
namespace {

using plat::Vec2;

// Feeds finger and wheel input to the gesture component on a 400 by 300 photo centred in a masking
// frame, and reads the result from the photo's transform and the gesture's own fields. A gesture
// takes shape over frames: one step registers the fingers, the next compares their new places with
// the old ones. Input must therefore be followed by a step, and fingers lifted before a new
// gesture begins. The fixture counts the events that mark the end of a two-finger phase.
class TwoFingers : public ::testing::Test {
protected:
    TwoFingers() {
        // The frame covers x from 100 to 900 and y from 100 to 700, so its centre is (500, 400)
        // and a point such as (50, 50) lies outside the mask.
        plat::GameObject& frame = plat::testing::lowerLeftBox(harness.scene(), "frame", harness.find("Canvas"),
                                                               {100, 100, 800, 600});
        plat::GameObject& photo = harness.scene().create("photo", &frame);
        rect = &plat::RectTransform::of(photo);
        rect->setSizeDelta({400, 300});
        gesture = &photo.add<MoveWithTwoFingers>();
        gesture->maskTransform = &plat::RectTransform::of(frame);
        // The bounds are half the photo's size each way, so a drag to the limit gives a percentage
        // of 0.5.
        gesture->minPosition = {-200, -150};
        gesture->maxPosition = {200, 150};
        gesture->ON_PINCH_UP.subscribe([this](MoveWithTwoFingers&) { ++pinchUps; });
        plat::Input::setMultiTouchEnabled(true);
        harness.step();
    }
    plat::HeadlessInput& input() { return harness.driver().input(); }
    // Two fingers down at a and b, then moved to c and d.
    void pinch(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
        // The step between press and move is needed: it records the starting distance and angle
        // that the moved fingers are measured against.
        input().press(a, 0);
        input().press(b, 1);
        harness.step();
        input().move(c, 0);
        input().move(d, 1);
        harness.step();
    }
    void liftAll() {
        input().release(0);
        input().release(1);
        harness.step(2);
    }

    testing::Harness harness;
    plat::RectTransform* rect = nullptr;
    MoveWithTwoFingers* gesture = nullptr;
    int pinchUps = 0;
};

TEST_F(TwoFingers, DoublingTheDistanceDoublesTheScaleUpToFourAndHalvingStopsAtATenth) {
    struct Case {
        float startScale, ratio, expected;
    };
    // 3 times 2 would be 6 and is held at 4; 0.15 times 0.5 would be 0.075 and is held at 0.1.
    for (const Case c : {Case{1, 2, 2}, Case{3, 2, 4}, Case{0.15f, 0.5f, 0.1f}}) {
        rect->setLocalScale({c.startScale, c.startScale, 7});
        pinch({400, 400}, {500, 400}, {400, 400}, {400 + 100 * c.ratio, 400});
        EXPECT_FLOAT_EQ(rect->localScale().x, c.expected) << c.startScale << " x " << c.ratio;
        EXPECT_FLOAT_EQ(rect->localScale().y, c.expected);
        EXPECT_FLOAT_EQ(rect->localScale().z, 7) << "the depth scale is left alone";
        EXPECT_FLOAT_EQ(gesture->currentScale, c.expected);
        liftAll();
    }
}

TEST_F(TwoFingers, ThirtyDegreesOfTwistTurnThePhotoAndTheAngleStaysBelow360) {
    const float a = 30 * 3.14159265f / 180;
    pinch({400, 400}, {500, 400}, {400, 400}, {400 + 100 * std::cos(a), 400 + 100 * std::sin(a)});
    EXPECT_NEAR(rect->localEulerAngles().z, 30, 1e-3);
    EXPECT_NEAR(gesture->currentRotation, 30, 1e-3);
    EXPECT_NEAR(rect->localScale().x, 1, 1e-5) << "the same distance keeps the scale";
    liftAll();

    // 350 and 30 make 380, which must wrap to 20.
    rect->setLocalEulerAngles({0, 0, 350});
    pinch({400, 400}, {500, 400}, {400, 400}, {400 + 100 * std::cos(a), 400 + 100 * std::sin(a)});
    EXPECT_NEAR(gesture->currentRotation, 20, 1e-3);
}

TEST_F(TwoFingers, AThirdFingerEndsTheTwoFingerPhaseOnce) {
    pinch({400, 400}, {500, 400}, {400, 400}, {600, 400});
    EXPECT_EQ(pinchUps, 0);
    input().press({300, 300}, 2);
    // Several frames with the third finger down, to show that the end is raised once and not on
    // each frame.
    harness.step(3);
    EXPECT_EQ(pinchUps, 1);
    EXPECT_FALSE(gesture->isPinching);
}

TEST_F(TwoFingers, FingersThatStartOnOneSpotScaleNothingUntilTheyHaveADistance) {
    pinch({400, 400}, {400, 400}, {400, 400}, {450, 400});
    EXPECT_FLOAT_EQ(rect->localScale().x, 1) << "no ratio from a zero distance";
    EXPECT_FLOAT_EQ(gesture->initialDistance, 50) << "but the distance is kept for the next step";
    // From the kept distance of 50 the fingers now move to 100, so the scale doubles.
    input().move({500, 400}, 1);
    harness.step();
    EXPECT_FLOAT_EQ(rect->localScale().x, 2);
}

TEST_F(TwoFingers, OneFingerDragsWithinTheBoundsAndOnlyFromInsideTheMask) {
    harness.drag("Canvas/frame", 500, 0, 10); // from the frame's centre, far to the right
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 200) << "held at the right bound";
    EXPECT_FLOAT_EQ(gesture->percentageX, 0.5f);

    harness.step(2);
    rect->setAnchoredPosition({});
    input().press({50, 50}); // outside the mask
    harness.step();
    // The finger moves into the frame, but its press was outside, and where the press began
    // decides whether it may drag.
    input().move({150, 150});
    harness.step();
    input().release();
    harness.step(2);
    EXPECT_EQ(rect->anchoredPosition(), (Vec2{0, 0}));
}

TEST_F(TwoFingers, LiftingOneOfTwoFingersLetsTheOtherDragOnWithoutAJump) {
    pinch({400, 400}, {600, 400}, {400, 400}, {600, 400});
    input().release(1);
    harness.step(2);
    // Finger 0 has been at (400, 400) all along, so the photo must move by just (20, 10).
    // Measuring from the midpoint of the two fingers would make it jump.
    input().move({420, 410}, 0);
    harness.step();
    EXPECT_EQ(rect->anchoredPosition(), (Vec2{20, 10}));
}

TEST_F(TwoFingers, TheWheelScalesAndShiftWheelTurnsAsAPinchDoes) {
    // A wheel step scales by 1.1, so two steps give 1.21.
    input().wheel({500, 400}, {0, 2});
    harness.step();
    EXPECT_NEAR(rect->localScale().x, 1.21f, 1e-5);
    EXPECT_EQ(pinchUps, 1) << "each wheel turn is a whole two-finger phase";
    // With shift, a step down turns by -15 degrees, which is kept as 345.
    input().wheel({500, 400}, {0, -1}, true);
    harness.step();
    EXPECT_NEAR(gesture->currentRotation, 345, 1e-4);
    input().wheel({50, 50}, {0, 1}); // outside the mask
    harness.step();
    EXPECT_NEAR(rect->localScale().x, 1.21f, 1e-5);
}

} // namespace
} // namespace vendrel
