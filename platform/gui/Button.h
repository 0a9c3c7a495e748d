// Button: raises onClick when tapped while interactable.
#pragma once
#include "platform/gui/Selectable.h"
#include "platform/scene/Event.h"

namespace plat {

class Button : public Selectable {
public:
    Event<> onClick;

    unsigned pointerEvents() const override { return pointerEventBit(PointerEventType::PointerClick); }
    void onPointerEvent(PointerEventType type, PointerEventData& data) override;
};

} // namespace plat
