// Canvas: the scale factor and the root transform that follows the screen.
#include "platform/gui/Canvas.h"

#include <algorithm>

#include "platform/gui/LayoutGroup.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/ScrollRect.h"
#include "platform/input/Screen.h"
#include "platform/scene/GameObject.h"

namespace plat {

// Fits a root object's rectangle to the screen and runs the interface's layout pass. One factor,
// the smaller screen side over the smaller reference side, drives the fit: 1440 by 3200 pixels
// against 1080 by 1920 give 1440 / 1080 = 1.33, and a side of zero falls back to 1.
float Canvas::scaleFactor() const {
    const float reference = std::min(referenceResolution.x, referenceResolution.y);
    const float screen = float(std::min(Screen::width(), Screen::height()));
    return reference > 0 && screen > 0 ? screen / reference : 1;
}

void Canvas::forceUpdateCanvases() {
    const RectTransform::FrozenTree frozen;
    // Layout can change the sizes that the clamping relies on, so it runs first.
    LayoutGroup::rebuildAll();
    ScrollRect::clampAll();
}

void Canvas::awake() {
    RectTransform::of(gameObject()).canvas_ = this;
}

void Canvas::onDestroy() {
    RectTransform& rect = RectTransform::of(gameObject());
    // A canvas that registered later keeps its place.
    if (rect.canvas_ == this)
        rect.canvas_ = nullptr;
}

void Canvas::fitToScreen() {
    const int width = Screen::width(), height = Screen::height();
    if (width == fittedWidth_ && height == fittedHeight_ && referenceResolution == fittedReference_)
        return;
    fittedWidth_ = width;
    fittedHeight_ = height;
    fittedReference_ = referenceResolution;
    const float scale = scaleFactor();
    RectTransform& rect = RectTransform::of(gameObject());
    rect.setAnchorMin({0, 0});
    rect.setAnchorMax({0, 0});
    rect.setPivot({0.5f, 0.5f});
    // Divided here because the local scale below multiplies it back: 1440 / 1.33 is 1080 units
    // wide. The position stays in screen pixels.
    rect.setSizeDelta(Vec2{float(width), float(height)} / scale);
    rect.setAnchoredPosition({float(width) / 2, float(height) / 2});
    rect.assign(rect.depth_, 0.f);
    rect.setLocalEulerAngles({});
    rect.setLocalScale({scale, scale, scale});
}

} // namespace plat
