// ui/panels/SheetFit.cpp — keeps a bottom sheet whole in a window shorter than the sheet's open height.
#include "ui/panels/SheetFit.h"

#include <algorithm>

#include "platform/gui/RectTransform.h"
#include "platform/scene/GameObject.h"
#include "ui/panels/PanelAnimationVertical.h"

namespace vendrel {

void SheetFit::update() {
    const PanelAnimationVertical* sheet = gameObject().get<PanelAnimationVertical>();
    const plat::GameObject* parent = gameObject().parent();
    if (!sheet || !parent || sheet->maxHeight <= 0)
        return;
    const plat::Rect room = plat::RectTransform::of(*parent).rect();
    const float scale = std::max(0.1f, std::min(1.f, (room.height - topGap) / sheet->maxHeight));
    plat::RectTransform& rect = plat::RectTransform::of(gameObject());
    // Drawn smaller about its bottom edge, and widened by as much, so it still spans the window.
    rect.setLocalScale({scale, scale, 1});
    rect.setSizeDelta({room.width * (1 / scale - 1), rect.sizeDelta().y});
}

} // namespace vendrel
