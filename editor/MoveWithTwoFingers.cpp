// MoveWithTwoFingers: following the touches (and the wheel) frame by frame into a move, a scale and a turn.
#include "editor/MoveWithTwoFingers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"

namespace vendrel {
namespace {

// The angle runs from -180 to 180 degrees, so the difference of two of them can jump by 360 where
// the line crosses that seam; pinchStep wraps the sum, which makes -350 and 10 the same turn.
float angleDegrees(plat::Vec2 from, plat::Vec2 to) {
    return std::atan2(to.y - from.y, to.x - from.x) * 180.f / std::numbers::pi_v<float>;
}

float distance(plat::Vec2 a, plat::Vec2 b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

// A lifted or cancelled touch is not used for a pinch step, though it may still be listed in that
// frame.
bool live(const plat::Touch& touch) {
    return touch.phase != plat::TouchPhase::Ended && touch.phase != plat::TouchPhase::Canceled;
}

} // namespace

// The upper bound is applied first and the lower last, which settles crossed bounds: bound(5, 10,
// 2) goes to 2 and then to 10. std::clamp would be undefined for them.
float MoveWithTwoFingers::bound(float value, float min, float max) {
    return std::max(min, std::min(value, max));
}

float MoveWithTwoFingers::wrapDegrees(float degrees) {
    // fmod keeps the sign of its input: 750 gives 30, while -30 stays -30 and needs the added turn
    // to become 330.
    float wrapped = std::fmod(degrees, 360.f);
    if (wrapped < 0)
        wrapped += 360.f;
    return wrapped >= 360.f ? 0.f : wrapped; // a tiny negative angle rounds up to 360
}

void MoveWithTwoFingers::awake() {
    rectTransform = &plat::RectTransform::of(gameObject());
    // The size is read once, so the percentages keep referring to it even if the rectangle is
    // resized later.
    const plat::Rect rect = rectTransform->rect();
    width = rect.width;
    height = rect.height;
}

bool MoveWithTwoFingers::pointerOverMask() const {
    const plat::Vec2 pointer = plat::Input::touchCount() > 0 ? plat::Input::touch(0).position
                                                              : plat::Input::pointerPosition();
    // Without a mask the answer is false, so no gesture or wheel step can start.
    return maskTransform && maskTransform->containsScreenPoint(pointer);
}

plat::Vec2 MoveWithTwoFingers::inParent(plat::Vec2 screen) const {
    const plat::RectTransform* parent = rectTransform ? rectTransform->parentRect() : nullptr;
    return parent ? parent->screenToLocal(screen).value_or(screen) : screen;
}

void MoveWithTwoFingers::update() {
    if (!rectTransform)
        return;
    // The mask matters only until a touch has begun on it; after that the finger may leave it and
    // the drag goes on.
    if (!didBeginTouch && !pointerOverMask()) {
        followedTouches_ = 0;
        return;
    }
    const int count = plat::Input::touchCount();
    if (count == 1) {
        oneTouch();
    } else if (count == 2) {
        twoTouches();
    } else {
        // No touch, or three and more, ends the gesture. The wheel is read only when no finger is
        // down.
        endGesture();
        if (count == 0 && plat::Input::scrollDelta() != plat::Vec2{}) {
            const plat::Vec2 wheel = plat::Input::scrollDelta();
            const bool turn = plat::Input::scrollShifted();
            // Some systems turn a Shift+wheel into a sideways wheel.
            wheelStep(turn && wheel.y == 0 ? wheel.x : wheel.y, turn);
        }
    }
    // Stored after the dispatch, so oneTouch still sees the count of the frame before and can tell
    // that a finger was lifted.
    followedTouches_ = count;
}

void MoveWithTwoFingers::oneTouch() {
    const plat::Touch& touch = plat::Input::touch(0);
    if (touch.phase == plat::TouchPhase::Began) {
        initialTouch1Position = touch.position;
        initialSquarePosition = inParent(touch.position);
        isPinching = isTwisting = false;
        didBeginTouch = true;
        return;
    }
    if (followedTouches_ >= 2) {
        // The other finger lifted: the drag goes on from where the remaining one is, without a jump.
        initialSquarePosition = inParent(touch.position);
        // With these cleared, a finger that comes back must report Began before twoTouches scales
        // again.
        isPinching = isTwisting = false;
        return;
    }
    if (touch.phase != plat::TouchPhase::Moved || !didBeginTouch)
        return;
    const plat::Vec2 point = inParent(touch.position);
    // The rectangle moves by the finger's step since the last point: at x 100, a finger going from
    // 40 to 55 puts it at 115.
    const plat::Vec2 moved = rectTransform->anchoredPosition() + (point - initialSquarePosition);
    rectTransform->setAnchoredPosition(
        {bound(moved.x, minPosition.x, maxPosition.x), bound(moved.y, minPosition.y, maxPosition.y)});
    // The point is stored even when a bound held the rectangle back, so it follows at once when
    // the finger turns round.
    initialSquarePosition = point;
    updatePercentages();
    ON_MOVE.raise(*this);
}

void MoveWithTwoFingers::twoTouches() {
    // Raised once per phase. Lifting one finger does not end the phase; endGesture raises the
    // matching ON_PINCH_UP later.
    if (!didRunDisable) {
        didRunDisable = true;
        ON_PINCH_DOWN.raise(*this);
    }
    const plat::Touch& first = plat::Input::touch(0);
    const plat::Touch& second = plat::Input::touch(1);
    // A new finger only sets the starting distance and angle; scaling begins with a later frame.
    if (first.phase == plat::TouchPhase::Began || second.phase == plat::TouchPhase::Began) {
        initialTouch1Position = first.position;
        initialTouch2Position = second.position;
        initialDistance = distance(first.position, second.position);
        initialAngle = angleDegrees(first.position, second.position);
        didBeginTouch = isPinching = isTwisting = true;
        return;
    }
    const bool moved = first.phase == plat::TouchPhase::Moved || second.phase == plat::TouchPhase::Moved;
    if (!moved || !isPinching || !live(first) || !live(second))
        return;
    const float d = distance(first.position, second.position);
    const float a = angleDegrees(first.position, second.position);
    // From fingers (nearly) on one spot a ratio would blow the scale up; the step is dropped, the spot kept.
    if (initialDistance >= minPinchDistance)
        pinchStep(d / initialDistance, a - initialAngle);
    // The baseline moves along with each step, so ratios multiply up: distances 100, 110 and 121
    // give 1.1 twice, a scale of 1.21 in all.
    initialDistance = d;
    initialAngle = a;
    updatePercentages();
}

// Scale is set and announced before the turn, so an ON_SCALE handler still finds the old rotation.
// A scale of 3.8 with ratio 1.1 would be 4.18 and is held at 4.
void MoveWithTwoFingers::pinchStep(float ratio, float deltaDegrees) {
    const plat::Vec3 scale = rectTransform->localScale();
    rectTransform->setLocalScale(
        {bound(ratio * scale.x, minScale, maxScale), bound(ratio * scale.y, minScale, maxScale), scale.z});
    currentScale = rectTransform->localScale().x;
    ON_SCALE.raise(*this);

    const float angle = wrapDegrees(rectTransform->localEulerAngles().z + deltaDegrees);
    rectTransform->setLocalEulerAngles({0, 0, angle});
    currentRotation = angle;
    ON_ROTATE.raise(*this);
}

// Notches act as a power, so three up give 1.331 and three down undo them, unless a scale bound
// cut in. A turn passes ratio 1, which still raises ON_SCALE.
void MoveWithTwoFingers::wheelStep(float notches, bool turn) {
    if (!rectTransform || notches == 0)
        return;
    ON_PINCH_DOWN.raise(*this);
    if (turn)
        pinchStep(1, notches * wheelDegreesStep);
    else
        pinchStep(std::pow(wheelScaleStep, notches), 0);
    ON_PINCH_UP.raise(*this);
}

void MoveWithTwoFingers::endGesture() {
    didBeginTouch = isPinching = isTwisting = false;
    if (didRunDisable) {
        didRunDisable = false;
        ON_PINCH_UP.raise(*this);
    }
}

void MoveWithTwoFingers::updatePercentages() {
    const plat::Vec2 at = rectTransform->anchoredPosition();
    // These are fractions, not hundredths: x 50 in a width of 200 gives 0.25. A zero size gives 0
    // instead of a division by zero.
    percentageX = at.x == 0 || width == 0 ? 0 : at.x / width;
    percentageY = at.y == 0 || height == 0 ? 0 : at.y / height;
}

} // namespace vendrel
