// DragParts: the objects of the drop marker and the auto-scroll zones.
#include "scene/DragParts.h"

#include "library/ScrollViewItemHighlight.h"
#include "platform/gui/EventTrigger.h"
#include "platform/gui/RectTransform.h"
#include "scene/Widgets.h"

namespace vendrel {
namespace {

constexpr float zoneHeight = 120;

// Spans its parent's width at the top or bottom edge.
plat::GameObject& band(plat::GameObject& parent, const char* name, bool top, float height) {
    // Placed with a point anchor first, which sets the edge and the height. The anchors are then
    // pulled apart to 0 and 1 in x only, so a width of 0 means no difference from the parent's
    // width.
    plat::GameObject& object = Widgets::placed(parent, name, {0.5f, top ? 1.f : 0.f}, {}, {0, height});
    plat::RectTransform& rect = plat::RectTransform::of(object);
    rect.setAnchorMin({0, rect.anchorMin().y});
    rect.setAnchorMax({1, rect.anchorMax().y});
    return object;
}

} // namespace

// The component sits on the outer object and is given the inner one as its highlight, so the three
// graphics can be handled together without touching the object that carries the component.
ScrollViewItemHighlight& DragParts::dropMarker(plat::GameObject& parent, const Palette& palette) {
    plat::GameObject& object = Widgets::stretched(parent, "Drop marker");
    plat::GameObject& marker = Widgets::stretched(object, "highlight");
    Widgets::fill(band(marker, "Image top", true, 10), palette.accent, 5);
    Widgets::fill(band(marker, "Image bottom", false, 10), palette.accent, 5);
    // A copy of the accent at 0.3 alpha, so the row under the box stays readable.
    plat::Color middle = palette.accent;
    middle.a = 0.3f;
    Widgets::fill(Widgets::stretched(marker, "Image middle"), middle, 24);
    return object.add<ScrollViewItemHighlight>([&](ScrollViewItemHighlight& h) { h.highlight = &marker; });
}

plat::GameObject& DragParts::autoScrollZone(plat::GameObject& view, const char* name, bool top,
                                            std::function<void()> enter, std::function<void()> exit) {
    plat::GameObject& zone = band(view, name, top, zoneHeight);
    // Fully transparent and not hit at first, unlike the tappable fills that pass true here.
    Widgets::fill(zone, {0, 0, 0, 0}, 0, false);
    auto& trigger = zone.add<plat::EventTrigger>();
    // Both callbacks are copied into the trigger and called without a check, so neither may be
    // empty.
    trigger.add(plat::PointerEventType::PointerEnter).callback.subscribe([enter](plat::PointerEventData&) { enter(); });
    trigger.add(plat::PointerEventType::PointerExit).callback.subscribe([exit](plat::PointerEventData&) { exit(); });
    return zone;
}

} // namespace vendrel
