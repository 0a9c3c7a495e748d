// LayoutElement: joining and leaving the object's transform.
#include "platform/gui/LayoutElement.h"

#include "platform/gui/RectTransform.h"

namespace plat {

void LayoutElement::awake() {
    RectTransform::of(gameObject()).layoutElement_ = this;
}

void LayoutElement::onDestroy() {
    RectTransform& rect = RectTransform::of(gameObject());
    if (rect.layoutElement_ == this)
        rect.layoutElement_ = nullptr;
}

} // namespace plat
