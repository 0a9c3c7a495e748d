// ui/orientation/LandscapeLayout.cpp — places one element differently while the window is wider than it is tall.
#include "ui/orientation/LandscapeLayout.h"

#include "platform/gui/Canvas.h"
#include "platform/gui/RectTransform.h"
#include "platform/scene/GameObject.h"

namespace vendrel {

// Switches an element between its landscape placement and the one it had at start, by comparing
// the canvas's width and height each frame. The placement is written only when the shape changes.
// start has to record the portrait placement before it calls update, which may overwrite the rect
// at once.
void LandscapeLayout::add(plat::GameObject* object, const RectPlacement& landscape) {
    if (object)
        object->add<LandscapeLayout>().landscape = landscape;
}

void LandscapeLayout::start() {
    const plat::RectTransform& rect = plat::RectTransform::of(gameObject());
    portrait_ = {rect.anchorMin(), rect.anchorMax(), rect.pivot(), rect.offsetMin(), rect.offsetMax()};
    update();
}

void LandscapeLayout::update() {
    const Shape shape = canvasShape();
    // Without a canvas the element stays as it is, and the next frame tries again.
    if (shape == applied_ || shape == Shape::Unknown)
        return;
    apply(shape == Shape::Landscape ? landscape : portrait_);
    applied_ = shape;
}

LandscapeLayout::Shape LandscapeLayout::canvasShape() const {
    const plat::Canvas* canvas = gameObject().getInParent<plat::Canvas>();
    if (!canvas)
        return Shape::Unknown;
    const plat::Vec2 size = plat::RectTransform::of(canvas->gameObject()).rect().size();
    // A square canvas counts as portrait.
    return size.x > size.y ? Shape::Landscape : Shape::Portrait;
}

void LandscapeLayout::apply(const RectPlacement& placement) {
    plat::RectTransform& rect = plat::RectTransform::of(gameObject());
    rect.setAnchorMin(placement.anchorMin);
    rect.setAnchorMax(placement.anchorMax);
    rect.setPivot(placement.pivot);
    // Offsets are measured from the anchors, so they follow them.
    rect.setOffsetMin(placement.offsetMin);
    rect.setOffsetMax(placement.offsetMax);
}

} // namespace vendrel
