// ui/animation/RotateIcon.h — spins its object clockwise by a fixed angle every frame (a busy indicator).
#pragma once
#include "platform/scene/Component.h"

namespace vendrel {

class RotateIcon : public plat::Component {
public:
    bool canRotate = true;
    float speed = 20; // degrees per frame

protected:
    void update() override;
};

} // namespace vendrel
