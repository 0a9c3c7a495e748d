// PointerHandler: the base of components that take pointer events on their object.
#pragma once
#include "platform/gui/PointerEventData.h"
#include "platform/scene/Component.h"

namespace plat {

// The event system sends an event to every enabled handler on the chosen object that lists the event's type. The
// object is chosen by type: the press goes to the nearest object, from the hit graphic's upwards, with a handler
// for PointerDown or PointerClick; a drag to the nearest with BeginDrag, Drag or EndDrag; a scroll to the nearest
// with Scroll.
class PointerHandler : public Component {
public:
    // The types handled, as a mask of pointerEventBit(type).
    virtual unsigned pointerEvents() const = 0;
    virtual void onPointerEvent(PointerEventType type, PointerEventData& data) = 0;

protected:
    // Join and leave the object's list of handlers; overrides call these first.
    void awake() override;
    void onDestroy() override;
};

} // namespace plat
