// TextScroll: moves the text of a scrolling label under its box with the wheel or a vertical drag.
#pragma once
#include "platform/gui/PointerHandler.h"

namespace plat {

// On the label's own object, which must take hits (raycastTarget). Presses and clicks are not handled here, so
// they reach the controls above it (a card's flip, a field's edit); only the vertical part of a drag scrolls.
class TextScroll : public PointerHandler {
public:
    float wheelStep = 60; // canvas units per wheel notch

    unsigned pointerEvents() const override {
        return pointerEventBit(PointerEventType::BeginDrag) | pointerEventBit(PointerEventType::Drag) |
               pointerEventBit(PointerEventType::Scroll);
    }
    void onPointerEvent(PointerEventType type, PointerEventData& data) override;

private:
    void scrollTo(float offset);

    float dragStart_ = 0;   // the pointer's local y at the start of the drag
    float offsetStart_ = 0; // the label's scroll then
};

} // namespace plat
