// ui/panels/ButtonSwipeCloseControl.h — tells a tap on a button inside a draggable area from a drag, and calls its target
// by method name only for a tap.
#pragma once
#include <string>

#include "platform/gui/PointerHandler.h"
#include "platform/input/Vec2.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace vendrel {

class ButtonSwipeCloseControl : public plat::PointerHandler {
public:
    plat::Ref<plat::GameObject> target; // scene value
    std::string methodName;             // scene value

    bool isDown = false;
    float timeWindow = 1; // falls by 0.05 a frame from the press; a release while above 0 is a tap
    plat::Vec2 downPos;

    unsigned pointerEvents() const override { return plat::pointerEventBit(plat::PointerEventType::PointerDown); }
    void onPointerEvent(plat::PointerEventType type, plat::PointerEventData& data) override;

protected:
    void update() override;

private:
    void onTap();
};

} // namespace vendrel
