// ui/messages/HeightFit.cpp — a box that holds a list keeps inside a window shorter than the box.
#include "ui/messages/HeightFit.h"

#include <algorithm>

#include "platform/gui/RectTransform.h"
#include "platform/scene/GameObject.h"

namespace vendrel {

void HeightFit::start() {
    height_ = plat::RectTransform::of(gameObject()).sizeDelta().y;
}

void HeightFit::update() {
    const plat::GameObject* parent = gameObject().parent();
    if (!parent)
        return;
    const float room = plat::RectTransform::of(*parent).rect().height - 2 * margin;
    plat::RectTransform& rect = plat::RectTransform::of(gameObject());
    rect.setSizeDelta({rect.sizeDelta().x, std::max(0.f, std::min(height_, room))});
}

} // namespace vendrel
