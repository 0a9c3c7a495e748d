// ui/theme/ThemeObject.cpp — the image found at creation and its colour by state.
#include "ui/theme/ThemeObject.h"

#include "platform/gui/Image.h"
#include "platform/scene/GameObject.h"

namespace vendrel {

void ThemeObject::awake() {
    image_ = gameObject().get<plat::Image>();
}

void ThemeObject::update(int state) {
    if (image_ && state >= 0 && std::size_t(state) < colors.size())
        image_->color = colors[std::size_t(state)];
}

} // namespace vendrel
