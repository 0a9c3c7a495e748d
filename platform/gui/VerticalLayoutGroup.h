// VerticalLayoutGroup: a layout group that stacks its children from the top down.
#pragma once
#include "platform/gui/LayoutGroup.h"

namespace plat {

class VerticalLayoutGroup : public LayoutGroup {
public:
    VerticalLayoutGroup() : LayoutGroup(RectTransform::Axis::Vertical) {}
};

} // namespace plat
