// PointerHandler: membership in the object's list of handlers.
#include "platform/gui/PointerHandler.h"

#include <algorithm>

#include "platform/gui/RectTransform.h"

namespace plat {

void PointerHandler::awake() {
    RectTransform::of(gameObject()).handlers_.push_back(this);
}

void PointerHandler::onDestroy() {
    std::erase(RectTransform::of(gameObject()).handlers_, this);
}

} // namespace plat
