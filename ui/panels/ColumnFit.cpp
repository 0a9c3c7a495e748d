// ui/panels/ColumnFit.cpp — keeps a panel's column of controls whole in a window too short for it.
#include "ui/panels/ColumnFit.h"

#include <algorithm>

#include "platform/gui/RectTransform.h"
#include "platform/scene/GameObject.h"

namespace vendrel {

void ColumnFit::start() {
    sizeDelta_ = plat::RectTransform::of(gameObject()).sizeDelta();
}

void ColumnFit::update() {
    const plat::GameObject* parent = gameObject().parent();
    if (!parent || neededHeight <= 0)
        return;
    const float room = plat::RectTransform::of(*parent).rect().height + sizeDelta_.y;
    if (room <= 0)
        return;
    const float scale = std::min(1.f, room / neededHeight);
    plat::RectTransform& rect = plat::RectTransform::of(gameObject());
    rect.setLocalScale({scale, scale, 1});
    // As tall as the room once drawn smaller.
    rect.setSizeDelta({sizeDelta_.x, sizeDelta_.y + room * (1 / scale - 1)});
}

} // namespace vendrel
