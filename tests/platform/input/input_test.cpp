// Polled input: one phase change per touch and frame, the pointer, the multi-touch switch, typing, and the screen.
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/Input.h"
#include "platform/input/Screen.h"

namespace {

using plat::Input;
using plat::TouchPhase;
using plat::Vec2;

// Checks the polled input by queueing events and then reading the state one frame at a time. Input
// and Screen hold static state shared by the whole process, so the fixture resets it around each
// test. The helper frame() starts the next frame and returns its touches as text; events queued
// before that call become visible only through it.
class InputTest : public ::testing::Test {
protected:
    InputTest() { Input::reset(); }
    ~InputTest() override {
        Input::reset();
        // One test switches multi-touch off, so it is turned on again here explicitly for the
        // tests that follow.
        Input::setMultiTouchEnabled(true);
        // The orientation test starts by expecting the default width of 1080, so no test may leave
        // another screen size behind.
        plat::Screen::reset();
    }

    // The phases of this frame's reported touches, as "id:phase".
    static std::vector<std::string> frame() {
        Input::beginFrame();
        // Indexed by the numeric value of TouchPhase, so the order must match its enumerators.
        static const char* const names[] = {"began", "moved", "still", "ended", "canceled"};
        std::vector<std::string> touches;
        for (int i = 0; i < Input::touchCount(); ++i)
            touches.push_back(std::to_string(Input::touch(i).fingerId) + ":" + names[int(Input::touch(i).phase)]);
        return touches;
    }
    using Lines = std::vector<std::string>;
};

TEST_F(InputTest, APressAndReleaseQueuedTogetherTakeTwoFrames) {
    Input::touchDown(0, {10, 20});
    Input::touchMove(0, {15, 20});
    Input::touchMove(0, {30, 40});
    Input::touchUp(0, {30, 40});
    EXPECT_EQ(frame(), (Lines{"0:began"}));
    EXPECT_TRUE(Input::pointerDown());
    EXPECT_TRUE(Input::pointerHeld());
    EXPECT_EQ(Input::pointerPosition(), (Vec2{30, 40})); // the moves merge into the press frame
    // A touch shows one phase change a frame, so the release waits for this one. Otherwise a quick
    // tap would never be seen as pressed.
    EXPECT_EQ(frame(), (Lines{"0:ended"}));
    EXPECT_TRUE(Input::pointerUp());
    EXPECT_FALSE(Input::pointerHeld());
    EXPECT_FALSE(Input::pointerDown());
    EXPECT_EQ(frame(), Lines{});
    EXPECT_FALSE(Input::pointerUp());
}

TEST_F(InputTest, TouchesMoveStandStillAndReportTheirDelta) {
    Input::touchDown(3, {0, 0});
    // Uses up the press; without this frame the moves below would merge into it and no "moved"
    // would be reported.
    frame();
    Input::touchMove(3, {5, 0});
    Input::touchMove(3, {8, 4});
    EXPECT_EQ(frame(), (Lines{"3:moved"}));
    // The delta covers the whole frame, from (0, 0) to (8, 4), not just the last move of (3, 4).
    EXPECT_EQ(Input::touch(0).deltaPosition, (Vec2{8, 4}));
    EXPECT_EQ(frame(), (Lines{"3:still"}));
    EXPECT_EQ(Input::touch(0).deltaPosition, (Vec2{}));
    Input::touchCancel(3);
    EXPECT_EQ(frame(), (Lines{"3:canceled"}));
    // A cancelled touch is still listed in its frame, so index 0 is valid and 1 is the first
    // beyond the end.
    EXPECT_THROW(Input::touch(1), std::out_of_range);
}

TEST_F(InputTest, WithMultiTouchOffOnlyThePointersTouchIsReported) {
    Input::setMultiTouchEnabled(false);
    Input::touchDown(0, {0, 0});
    Input::touchDown(1, {100, 0});
    EXPECT_EQ(frame(), (Lines{"0:began"}));
    Input::setMultiTouchEnabled(true);
    // The second finger was tracked while hidden. It appears as still, not began, because its
    // press belonged to an earlier frame.
    EXPECT_EQ(frame(), (Lines{"0:still", "1:still"}));
    Input::setMultiTouchEnabled(false);

    // The first finger lifts while the second stays: the second never becomes the pointer.
    Input::touchUp(0, {0, 0});
    EXPECT_EQ(frame(), (Lines{"0:ended"}));
    Input::touchMove(1, {120, 0});
    EXPECT_EQ(frame(), Lines{});
    EXPECT_FALSE(Input::pointerHeld());
    Input::touchUp(1, {120, 0});
    Input::touchDown(2, {50, 50}); // all fingers are up: this one is the pointer
    EXPECT_EQ(frame(), (Lines{"2:began"}));
    EXPECT_TRUE(Input::pointerDown());
}

TEST_F(InputTest, TypingKeysWheelAndHover) {
    Input::typeText("ab");
    Input::pressKey(plat::Key::Backspace);
    Input::typeText("c");
    Input::pressKey(plat::Key::Enter);
    Input::pressKey(plat::Key::Left);
    Input::scroll({7, 8}, {0, -1});
    frame();
    // Backspace and Enter go into the text as control characters, in the order typed, while Left
    // adds nothing and shows only through keyPressed().
    EXPECT_EQ(Input::inputString(), "ab\bc\n");
    EXPECT_TRUE(Input::keyPressed(plat::Key::Left));
    EXPECT_FALSE(Input::keyPressed(plat::Key::Right));
    EXPECT_EQ(Input::scrollDelta(), (Vec2{0, -1}));
    EXPECT_FALSE(Input::scrollShifted());
    EXPECT_EQ(Input::pointerPosition(), (Vec2{7, 8}));
    Input::scroll({7, 8}, {0, 2}, true);
    frame();
    EXPECT_TRUE(Input::scrollShifted());
    Input::hover({1, 2});
    frame();
    // Text, wheel and shift last one frame, while the pointer position stays until something moves
    // it.
    EXPECT_EQ(Input::inputString(), "");
    EXPECT_EQ(Input::scrollDelta(), (Vec2{}));
    EXPECT_FALSE(Input::scrollShifted());
    EXPECT_EQ(Input::pointerPosition(), (Vec2{1, 2}));
}

TEST_F(InputTest, ScreenOrientationFollowsTheAspectUnlessPinned) {
    using plat::DeviceOrientation;
    using plat::Screen;
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::deviceOrientation(), DeviceOrientation::Portrait);
    Screen::setSize(1600, 900);
    EXPECT_EQ(Screen::deviceOrientation(), DeviceOrientation::LandscapeLeft);
    Screen::setDeviceOrientation(DeviceOrientation::FaceUp);
    Screen::setSize(900, 1600);
    // A pinned orientation survives the change to a tall screen; only followAspect() goes back to
    // judging by the size.
    EXPECT_EQ(Screen::deviceOrientation(), DeviceOrientation::FaceUp);
    Screen::followAspect();
    EXPECT_EQ(Screen::deviceOrientation(), DeviceOrientation::Portrait);
}

} // namespace
