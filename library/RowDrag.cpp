// RowDrag: helpers of the two drag views.
#include "library/RowDrag.h"

#include "platform/gui/CanvasGroup.h"
#include "platform/gui/EventSystem.h"
#include "platform/gui/Image.h"

namespace vendrel {

// Supplies the small steps that both drag views share for rows, marker and zones. It holds no
// state, so the calls depend on no order among themselves.
void RowDrag::setRowAlpha(plat::GameObject& row, float alpha) {
    auto* group = row.get<plat::CanvasGroup>();
    if (!group)
        group = &row.add<plat::CanvasGroup>();
    group->alpha = alpha;
}

// NONE and values outside the enum both reach the last return and give the mode without a marker.
ScrollViewItemHighlight::Mode RowDrag::markerMode(MovePosition position) {
    switch (position) {
    case MovePosition::BELOW:
        return ScrollViewItemHighlight::Mode::Below;
    case MovePosition::IN:
        return ScrollViewItemHighlight::Mode::In;
    case MovePosition::ABOVE:
        return ScrollViewItemHighlight::Mode::Above;
    case MovePosition::NONE:
        break;
    }
    return ScrollViewItemHighlight::Mode::None;
}

void RowDrag::setZonesTakeInput(const std::vector<plat::Ref<plat::GameObject>>& zones, bool take) {
    for (const auto& zone : zones)
        if (zone)
            if (auto* image = zone->get<plat::Image>())
                image->raycastTarget = take;
}

// Null at the first missing link. The selected object need not be a drag handle, so callers still
// check the result for ListItemInfo.
plat::GameObject* RowDrag::pressedRow() {
    plat::EventSystem* events = plat::EventSystem::current();
    plat::GameObject* handle = events ? events->currentSelected() : nullptr;
    plat::GameObject* slider = handle ? handle->parent() : nullptr;
    return slider ? slider->parent() : nullptr;
}

} // namespace vendrel
