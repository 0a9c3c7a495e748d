// RectMask: confines the drawing and the hits of an object's descendants to its rectangle (a scroll view's viewport).
#pragma once
#include "platform/scene/Component.h"

namespace plat {

class RectMask : public Component {
protected:
    void awake() override;
    void onDestroy() override;
};

} // namespace plat
