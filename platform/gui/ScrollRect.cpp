// ScrollRect: bounds in the viewport's space, dragging, wheel steps, inertia and the normalised positions.
#include "platform/gui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gui/RectMask.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"

namespace plat {
namespace {

// Scrolls a content rectangle behind a viewport by drag, wheel, inertia or a normalised position.
// Pointer events and update() propose a new anchored position, clampOffset says how far to correct
// it so that no gap opens at an end, and moveContent writes it for the axes that scroll. The
// measuring is done in the viewport's local space. Live views register in this shared list from
// awake to onDestroy, so clampAll can bring back any content left out of place.
std::vector<ScrollRect*>& views() {
    static std::vector<ScrollRect*> all;
    return all;
}

} // namespace

RectTransform& ScrollRect::viewRect() const {
    RectTransform* own = viewport.get();
    return own ? *own : RectTransform::of(gameObject());
}

unsigned ScrollRect::pointerEvents() const {
    using T = PointerEventType;
    return pointerEventBit(T::InitializePotentialDrag) | pointerEventBit(T::BeginDrag) | pointerEventBit(T::Drag) |
           pointerEventBit(T::EndDrag) | pointerEventBit(T::Scroll);
}

void ScrollRect::onPointerEvent(PointerEventType type, PointerEventData& data) {
    RectTransform* moved = content.get();
    if (!moved)
        return;
    switch (type) {
    case PointerEventType::InitializePotentialDrag:
        velocity_ = {}; // a finger on a moving list stops it
        break;
    case PointerEventType::BeginDrag:
        // If the point can't be mapped onto the view's plane, dragging_ stays false and the Drag
        // events that follow are ignored.
        if (const std::optional<Vec2> local = viewRect().screenToLocal(data.position)) {
            dragging_ = true;
            pointerStart_ = *local;
            contentStart_ = moved->anchoredPosition();
        }
        break;
    case PointerEventType::Drag:
        if (const std::optional<Vec2> local = viewRect().screenToLocal(data.position); dragging_ && local) {
            // Measured from where the drag began rather than from the last event, so movement cut
            // off at an end doesn't add up: the content follows again once the pointer comes back.
            const Vec2 target = contentStart_ + (*local - pointerStart_);
            moveContent(target + clampOffset(target - moved->anchoredPosition()));
        }
        break;
    case PointerEventType::EndDrag:
        dragging_ = false;
        break;
    case PointerEventType::Scroll: {
        Vec2 step{data.scrollDelta.x, -data.scrollDelta.y};
        if (vertical && !horizontal && std::abs(step.x) > std::abs(step.y))
            step.y = step.x; // a sideways wheel scrolls a vertical list too
        const Vec2 target = moved->anchoredPosition() + step * scrollSensitivity;
        moveContent(target + clampOffset(target - moved->anchoredPosition()));
        break;
    }
    default:
        break;
    }
}

void ScrollRect::awake() {
    PointerHandler::awake();
    views().push_back(this);
}

void ScrollRect::start() {
    RectTransform& view = viewRect();
    // Without a mask, content scrolled out of the view would still be drawn and take hits.
    if (!view.mask())
        view.gameObject().add<RectMask>();
}

void ScrollRect::update() {
    RectTransform* moved = content.get();
    const float dt = Time::deltaTime;
    // A frame without elapsed time is skipped, as the speed measurement below divides by dt.
    if (!moved || dt <= 0)
        return;
    const Vec2 now = moved->anchoredPosition();
    if (!dragging_ && velocity_ != Vec2{}) {
        Vec2 target = now;
        for (int axis = 0; axis < 2; ++axis) {
            if (!inertia) {
                velocity_[axis] = 0;
                continue;
            }
            // Raising the rate to dt makes the slowdown independent of frame length: at a rate of
            // 0.25, half a second halves the speed however many frames it takes. The cut-off below
            // 1 unit per second ends a decay that would otherwise trail on.
            velocity_[axis] *= std::pow(decelerationRate, dt);
            if (std::abs(velocity_[axis]) < 1)
                velocity_[axis] = 0;
            target[axis] += velocity_[axis] * dt;
        }
        const Vec2 offset = clampOffset(target - now);
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0)
                velocity_[axis] = 0; // stopped by an end
        moveContent(target + offset);
    }
    if (dragging_ && inertia) {
        const Vec2 measured = (moved->anchoredPosition() - previousPosition_) / dt;
        // Blends in the latest speed to smooth uneven frames: a 0.02 s frame closes a fifth of the
        // gap, and from 0.1 s the measured speed is taken whole. Holding still before letting go
        // therefore drains the fling.
        velocity_ += (measured - velocity_) * std::min(1.f, dt * 10);
    }
    // Noted on frames without a drag too, so the first dragged frame measures only its own
    // movement.
    previousPosition_ = moved->anchoredPosition();
}

void ScrollRect::onDisable() {
    // A disabled handler gets no EndDrag, and a drag left open would make clampAll pass over this
    // view.
    dragging_ = false;
    velocity_ = {};
}

void ScrollRect::onDestroy() {
    PointerHandler::onDestroy();
    std::erase(views(), this);
}

void ScrollRect::clampAll() {
    for (ScrollRect* view : views()) {
        RectTransform* moved = view->content.get();
        if (!moved || view->dragging_ || !view->isActiveAndEnabled())
            continue;
        // A zero delta asks whether the content is out of place as it stands, for example after
        // its size changed.
        const Vec2 offset = view->clampOffset({});
        if (offset != Vec2{})
            view->moveContent(moved->anchoredPosition() + offset);
    }
}

ScrollRect::Bounds ScrollRect::viewBounds() const {
    const Rect r = viewRect().rect();
    return {{r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}};
}

ScrollRect::Bounds ScrollRect::contentBounds() const {
    const RectTransform* moved = content.get();
    const std::optional<Affine> toView = viewRect().localToWorld().inverse();
    // Reporting the view itself makes clampOffset cancel any proposed move and leaves nothing
    // hidden to scroll.
    if (!moved || !toView)
        return viewBounds();
    Bounds b{{INFINITY, INFINITY}, {-INFINITY, -INFINITY}};
    for (const Vec3& corner : moved->getWorldCorners()) {
        const Vec2 p = toView->apply(corner).xy();
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    // A content smaller than the view counts as the view's size, placed as its pivot says.
    const Bounds view = viewBounds();
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = view.size()[axis] - b.size()[axis];
        if (excess > 0) {
            // Pads the side away from the pivot. In a view from -50 to 50, content from 10 to 50
            // with pivot 1 has excess 60 and center 0, so it counts as -50 to 50 and rests against
            // the top.
            const float center = (b.min[axis] + b.max[axis]) / 2 - excess * (moved->pivot()[axis] - 0.5f);
            b.min[axis] = center - view.size()[axis] / 2;
            b.max[axis] = center + view.size()[axis] / 2;
        }
    }
    return b;
}

Vec2 ScrollRect::clampOffset(Vec2 delta) const {
    const Bounds view = viewBounds();
    Bounds c = contentBounds();
    // Tests the bounds as if already moved by delta. For a view from 0 to 100 and content from
    // -150 to 100, a vertical delta of -30 leaves the top at 70, and the offset is 30. As
    // contentBounds is at least as large as the view, rounding aside, only one end can show a gap.
    c.min += delta;
    c.max += delta;
    Vec2 offset;
    if (horizontal) {
        if (c.min.x > view.min.x)
            offset.x = view.min.x - c.min.x;
        else if (c.max.x < view.max.x)
            offset.x = view.max.x - c.max.x;
    }
    if (vertical) {
        if (c.max.y < view.max.y)
            offset.y = view.max.y - c.max.y;
        else if (c.min.y > view.min.y)
            offset.y = view.min.y - c.min.y;
    }
    return offset;
}

float ScrollRect::normalizedPosition(int axis) const {
    if (!content)
        return 0;
    const Bounds view = viewBounds(), c = contentBounds();
    const float hidden = c.size()[axis] - view.size()[axis];
    // Vertical counts from the bottom end, horizontal from the left end.
    if (hidden <= 0)
        return view.min[axis] > c.min[axis] + 0.001f ? 1.f : 0.f;
    // With the view from 0 to 100 and content from -150 to 100, 150 is hidden and the result is 1,
    // the top end; content from 0 to 250 gives 0.
    return (view.min[axis] - c.min[axis]) / hidden;
}

void ScrollRect::setNormalizedPosition(int axis, float value) {
    RectTransform* moved = content.get();
    if (!moved)
        return;
    const Bounds view = viewBounds(), c = contentBounds();
    const float hidden = c.size()[axis] - view.size()[axis];
    // The inverse of normalizedPosition: for a view from 0 to 100 and content from 0 to 250, a
    // value of 1 gives a shift of -150, which lines up the top edges.
    const float shift = view.min[axis] - value * hidden - c.min[axis];
    if (std::abs(shift) <= 0.01f)
        return;
    Vec2 position = moved->anchoredPosition();
    position[axis] += shift;
    moved->setAnchoredPosition(position);
    velocity_[axis] = 0;
}

void ScrollRect::moveContent(Vec2 anchoredPosition) {
    RectTransform* moved = content.get();
    // Callers must have checked that content is set. An axis that doesn't scroll keeps its present
    // coordinate, whatever was asked for.
    const Vec2 now = moved->anchoredPosition();
    if (!horizontal)
        anchoredPosition.x = now.x;
    if (!vertical)
        anchoredPosition.y = now.y;
    moved->setAnchoredPosition(anchoredPosition);
}

} // namespace plat
