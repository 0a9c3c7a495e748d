// Slider: clamping, the fill and handle anchors, and the value under the pointer.
#include "platform/gui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"

namespace plat {

// Keeps a number between two bounds and turns it into anchor fractions, or turns a pointer
// position into that number. Changes by code and by pointer meet in set, which limits the value,
// stores it, moves the anchors and then raises the event if asked. The anchors are first placed in
// start, since set returns early for an unchanged value.
void Slider::setValue(float value) {
    set(value, true);
}

void Slider::setValueWithoutNotify(float value) {
    set(value, false);
}

float Slider::normalizedValue() const {
    // Equal bounds give 0 instead of a division by zero; with bounds 2 and 6, a value of 3 gives
    // 0.25.
    return maxValue == minValue ? 0 : (value_ - minValue) / (maxValue - minValue);
}

void Slider::setNormalizedValue(float fraction) {
    setValue(minValue + (maxValue - minValue) * fraction);
}

unsigned Slider::pointerEvents() const {
    return pointerEventBit(PointerEventType::PointerDown) | pointerEventBit(PointerEventType::Drag) |
           pointerEventBit(PointerEventType::InitializePotentialDrag);
}

void Slider::onPointerEvent(PointerEventType type, PointerEventData& data) {
    if ((type == PointerEventType::PointerDown || type == PointerEventType::Drag) && isInteractable())
        follow(data);
}

void Slider::start() {
    place();
}

float Slider::limit(float value) const {
    // The bounds may cross; the minimum wins then.
    value = std::max(minValue, std::min(value, maxValue));
    return wholeNumbers ? std::nearbyint(value) : value;
}

void Slider::set(float value, bool notify) {
    // Limited before the comparison, so dragging on past an end already reached raises no event.
    value = limit(value);
    if (value == value_)
        return;
    value_ = value;
    place();
    if (notify)
        onValueChanged.raise(value_);
}

void Slider::follow(const PointerEventData& data) {
    const RectTransform* area = &RectTransform::of(gameObject());
    // The handle's anchors are fractions of its parent, so the pointer is measured along that same
    // rectangle.
    if (RectTransform* handle = handleRect.get(); handle && handle->parentRect())
        area = handle->parentRect();
    const std::optional<Vec2> local = area->screenToLocal(data.position);
    const Rect bar = area->rect();
    if (!local || bar.width <= 0)
        return;
    // With xMin -50 and width 200, a local x of 0 gives 0.25.
    setNormalizedValue(std::max(0.f, std::min((local->x - bar.xMin()) / bar.width, 1.f)));
}

void Slider::place() {
    const float fraction = normalizedValue();
    if (RectTransform* fill = fillRect.get())
        fill->setAnchorMax({fraction, fill->anchorMax().y});
    if (RectTransform* handle = handleRect.get()) {
        handle->setAnchorMin({fraction, handle->anchorMin().y});
        handle->setAnchorMax({fraction, handle->anchorMax().y});
    }
}

} // namespace plat
