// CanvasGroup: joining the object's transform, and the values in effect down the hierarchy.
#include "platform/gui/CanvasGroup.h"

#include "platform/gui/RectTransform.h"
#include "platform/scene/GameObject.h"

namespace plat {
namespace {

// Combines the settings of nested groups by walking from an object up to its root and visiting
// each enabled group on the way. The alphas multiply, so 0.5 under 0.5 gives 0.25, and one false
// flag anywhere turns the result off. The walk finds groups through the RectTransform, where awake
// registers them and onDestroy removes them.
template <class F> void forEachGroup(const GameObject& object, F&& f) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (const auto* rect = static_cast<const RectTransform*>(o->transform()))
            if (const CanvasGroup* group = rect->canvasGroup(); group && group->enabled())
                f(*group);
}

} // namespace

float CanvasGroup::effectiveAlpha(const GameObject& object) {
    float alpha = 1;
    forEachGroup(object, [&](const CanvasGroup& g) { alpha *= g.alpha; });
    return alpha;
}

bool CanvasGroup::effectiveInteractable(const GameObject& object) {
    bool on = true;
    forEachGroup(object, [&](const CanvasGroup& g) { on = on && g.interactable; });
    return on;
}

bool CanvasGroup::effectiveBlocksRaycasts(const GameObject& object) {
    bool on = true;
    forEachGroup(object, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts; });
    return on;
}

void CanvasGroup::awake() {
    RectTransform::of(gameObject()).group_ = this;
}

void CanvasGroup::onDestroy() {
    RectTransform& rect = RectTransform::of(gameObject());
    // A group that registered later on the same object must stay, so only this one's own entry is
    // cleared.
    if (rect.group_ == this)
        rect.group_ = nullptr;
}

} // namespace plat
