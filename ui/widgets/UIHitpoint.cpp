// ui/widgets/UIHitpoint.cpp — converting the pointer into the rectangle and raising the events.
#include "ui/widgets/UIHitpoint.h"

#include "platform/gui/RectTransform.h"
#include "platform/scene/GameObject.h"

namespace vendrel {

void UIHitpoint::awake() {
    // This override replaces the base awake, so the base has to be called explicitly.
    PointerHandler::awake();
    const plat::Rect rect = plat::RectTransform::of(gameObject()).rect();
    width = rect.width;
    height = rect.height;
}

unsigned UIHitpoint::pointerEvents() const {
    using T = plat::PointerEventType;
    return plat::pointerEventBit(T::PointerDown) | plat::pointerEventBit(T::PointerUp) | plat::pointerEventBit(T::Drag);
}

// Positions are stored before the event is raised, because listeners receive just the object and
// must read the fields from it. A press or release leaves the percentages as the last drag set
// them.
void UIHitpoint::onPointerEvent(plat::PointerEventType type, plat::PointerEventData& data) {
    switch (type) {
    case plat::PointerEventType::PointerDown:
        hitpointOnDown = hitpoint = local(data);
        ON_DOWN.raise(gameObject());
        break;
    case plat::PointerEventType::PointerUp:
        hitpointOnUp = hitpoint = local(data);
        ON_UP.raise(gameObject());
        break;
    case plat::PointerEventType::Drag:
        hitpoint = local(data);
        // Local x counts from the middle, so half the width shifts it to the left edge: at width
        // 200, x = 50 gives (50 + 100) / 200 = 0.75.
        percentageX = (hitpoint.x + width / 2) / width;
        percentageY = (hitpoint.y + height / 2) / height;
        ON_MOVE.raise(gameObject());
        break;
    default:
        break;
    }
}

plat::Vec2 UIHitpoint::local(const plat::PointerEventData& data) const {
    return plat::RectTransform::of(gameObject()).screenToLocal(data.position).value_or(plat::Vec2{});
}

} // namespace vendrel
