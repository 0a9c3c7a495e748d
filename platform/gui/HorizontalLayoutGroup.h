// HorizontalLayoutGroup: a layout group that lines its children up from left to right.
#pragma once
#include "platform/gui/LayoutGroup.h"

namespace plat {

class HorizontalLayoutGroup : public LayoutGroup {
public:
    HorizontalLayoutGroup() : LayoutGroup(RectTransform::Axis::Horizontal) {}
};

} // namespace plat
