// MoveWithTwoFingers: one finger drags a rectangle within bounds; two fingers scale it by the change of their
// distance and turn it by the change of the angle between them; the mouse wheel scales and Shift+wheel turns it.
#pragma once
#include "platform/gui/RectTransform.h"
#include "platform/input/Vec2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"

namespace vendrel {

class MoveWithTwoFingers : public plat::Component {
public:
    using EventHandler = plat::Event<MoveWithTwoFingers&>;

    static constexpr float minScale = 0.1f, maxScale = 4.f;
    static constexpr float wheelScaleStep = 1.1f;    // scale ratio of one wheel notch
    static constexpr float wheelDegreesStep = 15.f;  // turn of one wheel notch with Shift held
    static constexpr float minPinchDistance = 1.f;   // below this a ratio of distances means nothing

    plat::Vec2 initialTouch1Position, initialTouch2Position;
    plat::Vec2 initialSquarePosition; // the last one-finger point, in the parent's local coordinates
    float initialDistance = 0;        // between the two touches at the previous step, screen pixels
    float initialAngle = 0;           // of the line from touch 0 to touch 1 at the previous step, degrees
    bool isPinching = false, isTwisting = false;
    plat::Vec2 minPosition, maxPosition;    // scene values: bounds of the anchored position
    plat::Ref<plat::RectTransform> maskTransform; // scene value: where a gesture may begin
    plat::Ref<plat::RectTransform> rectTransform; // the moved rectangle, the own one
    float width = 0, height = 0;                  // the own size, taken at creation
    float percentageX = 0, percentageY = 0;       // anchored position / width, / height
    float currentScale = 0;                       // horizontal scale after the last scale step
    float currentRotation = 0;                    // degrees in [0, 360) after the last turn step
    bool didBeginTouch = false;                   // a touch that began over the mask is followed
    bool didRunDisable = false;                   // a two-finger phase is under way

    EventHandler ON_PINCH_DOWN, ON_PINCH_UP, ON_MOVE, ON_ROTATE, ON_SCALE, ON_RESET;

    // One two-finger step: scales by `ratio` within minScale..maxScale (the depth scale stays) and turns by
    // `deltaDegrees`, raising ON_SCALE and ON_ROTATE. Touches and the wheel both come through here.
    void pinchStep(float ratio, float deltaDegrees);
    // One wheel turn of `notches` over the mask: a whole two-finger phase (pinch down, step, pinch up).
    void wheelStep(float notches, bool turn);

    // Keeps a value between two bounds that may cross; the minimum wins then.
    static float bound(float value, float min, float max);
    // An angle in degrees brought into [0, 360).
    static float wrapDegrees(float degrees);

protected:
    void awake() override;
    void update() override;

private:
    bool pointerOverMask() const;
    void oneTouch();
    void twoTouches();
    void endGesture();
    void updatePercentages();
    // A screen point in the local coordinates of the rectangle's parent.
    plat::Vec2 inParent(plat::Vec2 screen) const;

    int followedTouches_ = 0; // touches seen in the previous frame's gesture
};

} // namespace vendrel
