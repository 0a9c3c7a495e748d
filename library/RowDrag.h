// RowDrag: what the card and folder drags share: the dragged row's opacity, the marker's mode for a drop, and the
// auto-scroll zones that take the pointer only while a drag runs.
#pragma once
#include <vector>

#include "library/DropRules.h"
#include "library/ScrollViewItemHighlight.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace vendrel {

struct RowDrag {
    static void setRowAlpha(plat::GameObject& row, float alpha);
    static ScrollViewItemHighlight::Mode markerMode(MovePosition position);
    static void setZonesTakeInput(const std::vector<plat::Ref<plat::GameObject>>& zones, bool take);
    // The row of a pressed drag handle: the handle's grandparent.
    static plat::GameObject* pressedRow();
};

} // namespace vendrel
