// Button: the click.
#include "platform/gui/Button.h"

namespace plat {

void Button::onPointerEvent(PointerEventType type, PointerEventData&) {
    if (type == PointerEventType::PointerClick && isInteractable())
        onClick.raise();
}

} // namespace plat
