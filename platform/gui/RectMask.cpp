// RectMask: joining and leaving the object's transform.
#include "platform/gui/RectMask.h"

#include "platform/gui/RectTransform.h"

namespace plat {

void RectMask::awake() {
    RectTransform::of(gameObject()).mask_ = this;
}

void RectMask::onDestroy() {
    RectTransform& rect = RectTransform::of(gameObject());
    if (rect.mask_ == this)
        rect.mask_ = nullptr;
}

} // namespace plat
