// ui/animation/PopIn.cpp — the pop-in tween of dialog boxes.
#include "ui/animation/PopIn.h"

#include "platform/gui/RectTransform.h"
#include "platform/scene/GameObject.h"
#include "ui/animation/Tween.h"

namespace vendrel {

// Restarts a box's growth; the rest scale is read once, since a later read could catch the box
// half grown.
void PopIn::play(plat::GameObject& box) {
    Tween::removeExisting(box);
    if (!restScale_)
        restScale_ = plat::RectTransform::of(box).localScale().x;
    box.add<Tween>().tween(20, 0.8f, *restScale_, Tween::EXPO, Tween::SCALE_ALL, Tween::NO_REVERSE);
}

} // namespace vendrel
