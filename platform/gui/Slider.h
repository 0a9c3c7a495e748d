// Slider: a value between a minimum and a maximum (0 and 1 unless set), set by code or by pressing and dragging
// along the bar.
#pragma once
#include "platform/gui/RectTransform.h"
#include "platform/gui/Selectable.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"

namespace plat {

class Slider : public Selectable {
public:
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;     // values round to whole numbers, halves to even
    Ref<RectTransform> fillRect;   // its right anchor follows the value
    Ref<RectTransform> handleRect; // its horizontal anchors follow the value; the pointer is read along its parent

    Event<float> onValueChanged; // whenever the value changes, by code or by the user; never for an equal value

    float value() const { return value_; }
    void setValue(float value);
    void setValueWithoutNotify(float value);
    float normalizedValue() const;
    void setNormalizedValue(float fraction);

    unsigned pointerEvents() const override;
    void onPointerEvent(PointerEventType type, PointerEventData& data) override;

protected:
    void start() override;

private:
    float limit(float value) const;
    void set(float value, bool notify);
    void follow(const PointerEventData& data);
    void place();

    float value_ = 0;
};

} // namespace plat
