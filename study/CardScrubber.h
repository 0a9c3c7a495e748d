// CardScrubber: the viewer's position bar: dragging its cursor jumps to a deck position, without a slide.
#pragma once
#include <optional>
#include <string_view>

#include "platform/gui/PointerHandler.h"
#include "platform/gui/RectTransform.h"
#include "platform/scene/Ref.h"

namespace plat {
class Label;
}

namespace vendrel {

class CardGesture;

class CardScrubber : public plat::PointerHandler {
public:
    plat::Ref<plat::RectTransform> cursor; // scene value; anchored at the bar's left edge
    plat::Ref<plat::Label> cursorText;     // scene value
    float uiWidth = 0;

    // The position under x (measured from the first position) on a bar `width` long with `count` positions:
    // the nearest, halves to even, kept within the bar; nullopt for fewer than two positions.
    static std::optional<int> indexAt(float x, float width, int count);
    // "3/10"
    static void showPosition(plat::Label* label, int index, int count);

    void onSwipeEnd(std::string_view);

    unsigned pointerEvents() const override;
    void onPointerEvent(plat::PointerEventType type, plat::PointerEventData& data) override;

protected:
    void start() override;
    void onDestroy() override;

private:
    void positionStep(const plat::PointerEventData& data);

    plat::Ref<plat::RectTransform> rectTransform;
    plat::Ref<CardGesture> viewer; // whose ON_SWIPE_END is followed
};

} // namespace vendrel
