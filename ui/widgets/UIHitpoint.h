// ui/widgets/UIHitpoint.h — where a pointer presses, drags and lets go inside its rectangle, for scene wiring.
#pragma once
#include "platform/gui/PointerHandler.h"
#include "platform/input/Vec2.h"
#include "platform/scene/Event.h"

namespace plat {
class GameObject;
}

namespace vendrel {

// Positions are in the rectangle's local coordinates; the percentages run 0..1 across it during a drag.
class UIHitpoint : public plat::PointerHandler {
public:
    plat::Vec2 hitpointOnDown, hitpointOnUp, hitpoint;
    float width = 0, height = 0; // the rectangle's size at creation
    float percentageX = 0.5f, percentageY = 0.5f;

    plat::Event<plat::GameObject&> ON_DOWN, ON_MOVE, ON_UP;

    unsigned pointerEvents() const override;
    void onPointerEvent(plat::PointerEventType type, plat::PointerEventData& data) override;

protected:
    void awake() override;

private:
    plat::Vec2 local(const plat::PointerEventData& data) const;
};

} // namespace vendrel
