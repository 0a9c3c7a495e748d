// ui/orientation/UIOrientationSetting.h — where an element sits and how large it is in one orientation.
#pragma once
#include "platform/gui/Vec3.h"
#include "platform/input/Vec2.h"

namespace vendrel {

struct UIOrientationSetting {
    enum class Type { Landscape = 0, Portait = 1 };

    Type type = Type::Portait;
    plat::Vec2 anchoredPosition;
    plat::Vec3 scale{0, 0, 0};
};

} // namespace vendrel
