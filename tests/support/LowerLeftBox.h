// A test object whose rectangle is given in its parent's rectangle, measured from the parent's lower-left corner
// (on the canvas: screen pixels).
#pragma once
#include <string>

#include "platform/gui/Rect.h"
#include "platform/gui/RectTransform.h"
#include "platform/scene/Scene.h"

namespace plat::testing {

inline GameObject& lowerLeftBox(Scene& scene, const std::string& name, GameObject& parent, Rect r) {
    GameObject& object = scene.create(name, &parent);
    RectTransform& rect = RectTransform::of(object);
    rect.setAnchorMin({0, 0});
    rect.setAnchorMax({0, 0});
    rect.setPivot({0, 0});
    rect.setAnchoredPosition(r.position());
    rect.setSizeDelta(r.size());
    return object;
}

} // namespace plat::testing
