// Graphic: taking its place on the object's transform, where the event system and the renderer find it.
#include "platform/gui/Graphic.h"

namespace plat {

float Graphic::preferredSize(RectTransform::Axis) const {
    return -1;
}

void Graphic::awake() {
    rectTransform().graphic_ = this;
}

void Graphic::onDestroy() {
    RectTransform& rect = rectTransform();
    if (rect.graphic_ == this)
        rect.graphic_ = nullptr;
}

} // namespace plat
