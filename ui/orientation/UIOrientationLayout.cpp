// ui/orientation/UIOrientationLayout.cpp — moves and scales one element between its portrait and landscape settings on tablets.
#include "ui/orientation/UIOrientationLayout.h"

#include "platform/scene/GameObject.h"
#include "ui/orientation/OrientationState.h"

namespace vendrel {

// Applies the portrait or landscape setting to one element whenever OrientationEvent reports a
// change, and again when the element is enabled. The poller subscribed to is kept in source, so
// that onDestroy unsubscribes from that same one even if the shared instance has changed since.
void UIOrientationLayout::start() {
    rectTransform = gameObject().get<plat::RectTransform>();
    if (!OrientationEvent::instance)
        return;
    source = OrientationEvent::instance;
    source->ON_CHANGE.subscribe(this, &UIOrientationLayout::onChange);
}

void UIOrientationLayout::onEnable() {
    // Without the sensor's poller there is no orientation to follow.
    if (OrientationEvent::instance)
        onChange(OrientationEvent::getOrientation());
}

void UIOrientationLayout::onDestroy() {
    if (source)
        source->ON_CHANGE.unsubscribe(this, &UIOrientationLayout::onChange);
}

void UIOrientationLayout::onChange(OrientationEvent::Mode mode) {
    // The flag is false until OrientationState has started, so earlier calls change nothing, as on
    // a phone.
    if (!OrientationState::isTabletDevice)
        return;
    apply(mode == OrientationEvent::Mode::Landscape ? landscape : portrait);
}

void UIOrientationLayout::apply(const UIOrientationSetting& setting) {
    // With updatePosition off the position is left alone, but the scale below is still applied.
    if (updatePosition && rectTransform)
        rectTransform->setAnchoredPosition(setting.anchoredPosition);
    if (auto* rect = gameObject().get<plat::RectTransform>())
        rect->setLocalScale(setting.scale);
}

// Copies the element's present position and scale into the given setting and leaves its type as it
// was.
void UIOrientationLayout::takeCurrent(UIOrientationSetting& setting) {
    if (auto* rect = gameObject().get<plat::RectTransform>()) {
        setting.anchoredPosition = rect->anchoredPosition();
        setting.scale = rect->localScale();
    }
}

} // namespace vendrel
