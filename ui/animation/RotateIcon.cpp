// ui/animation/RotateIcon.cpp — the per-frame turn about z.
#include "ui/animation/RotateIcon.h"

#include "platform/gui/RectTransform.h"
#include "platform/scene/GameObject.h"

namespace vendrel {

// Turns its object about z by a fixed step per frame while canRotate is set, so the speed follows
// the frame rate.
void RotateIcon::update() {
    if (!canRotate)
        return;
    plat::RectTransform& rect = plat::RectTransform::of(gameObject());
    plat::Vec3 angles = rect.localEulerAngles();
    angles.z -= speed;
    rect.setLocalEulerAngles(angles);
}

} // namespace vendrel
