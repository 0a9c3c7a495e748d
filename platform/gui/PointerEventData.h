// PointerEventData: what the event system tells a handler about one pointer (a touch, or the mouse on the desktop).
#pragma once
#include "platform/input/Vec2.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace plat {

enum class PointerEventType {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    InitializePotentialDrag, // the press, sent to the object that would take a drag
    BeginDrag,
    Drag,
    EndDrag,
    Scroll,
};

// The bit of a type in a mask of handled types.
constexpr unsigned pointerEventBit(PointerEventType type) {
    return 1u << unsigned(type);
}

struct PointerEventData {
    int pointerId = 0;  // the touch's finger id; -1 for the mouse wheel
    Vec2 position;      // screen pixels, y up
    Vec2 delta;         // since the previous frame
    Vec2 pressPosition; // where the press began
    Vec2 scrollDelta;   // wheel movement, for Scroll
    bool dragging = false;
    bool eligibleForClick = false; // the press has not yet moved past the drag threshold

    Ref<GameObject> pointerEnter;          // the object under the pointer (the hit graphic's)
    Ref<GameObject> pointerPress;          // the object that took the press
    Ref<GameObject> pointerDrag;           // the object that takes the drag
    Ref<GameObject> pointerCurrentRaycast; // the graphic hit by the latest hit test
    Ref<GameObject> pointerPressRaycast;   // the graphic hit at the press
};

} // namespace plat
