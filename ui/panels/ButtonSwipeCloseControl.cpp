// ui/panels/ButtonSwipeCloseControl.cpp — tells a tap on a button inside a draggable area from a drag, and calls its
// target by method name only for a tap.
#include "ui/panels/ButtonSwipeCloseControl.h"

#include <algorithm>

#include "platform/input/Input.h"

namespace vendrel {

void ButtonSwipeCloseControl::onPointerEvent(plat::PointerEventType type, plat::PointerEventData&) {
    if (type != plat::PointerEventType::PointerDown)
        return;
    isDown = true;
    timeWindow = 1;
    downPos = plat::Input::pointerPosition();
}

void ButtonSwipeCloseControl::update() {
    if (!isDown)
        return;
    if (plat::Input::pointerUp()) {
        const bool still = (plat::Input::pointerPosition() - downPos).length() < 2;
        if (still || timeWindow > 0)
            onTap();
        // A drag ends the press as well, so the next frames do not look for a release.
        isDown = false;
        return;
    }
    timeWindow = std::max(0.f, timeWindow - 0.05f);
}

void ButtonSwipeCloseControl::onTap() {
    timeWindow = 1;
    isDown = false;
    if (target && !methodName.empty())
        target->sendMessage(methodName);
}

} // namespace vendrel
