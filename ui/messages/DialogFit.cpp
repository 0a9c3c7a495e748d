// ui/messages/DialogFit.cpp — keeps a dialog usable in a window shorter than the dialog.
#include "ui/messages/DialogFit.h"

#include <algorithm>

#include "platform/gui/RectTransform.h"
#include "platform/gui/ScrollRect.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace vendrel {
namespace {

bool bottomAnchored(const plat::RectTransform& rect) {
    return rect.anchorMin().y == 0 && rect.anchorMax().y == 0;
}

} // namespace

void DialogFit::start() {
    findActions();
    started_ = true;
    place();
}

void DialogFit::findActions() {
    plat::GameObject& box = gameObject();
    float top = 0, below = 0;
    for (int i = 0; i < box.childCount(); ++i) {
        plat::GameObject& child = box.child(i);
        const plat::RectTransform& rect = plat::RectTransform::of(child);
        if (!bottomAnchored(rect))
            continue;
        below = actions_.empty() ? rect.anchoredPosition().y : std::min(below, rect.anchoredPosition().y);
        actions_.push_back({&child, rect.anchoredPosition().y});
        top = std::max(top, rect.anchoredPosition().y + rect.sizeDelta().y * (1 - rect.pivot().y));
    }
    if (actions_.empty())
        return;
    // The bar reaches from the box's bottom to as far above the actions as they stand above it.
    barHeight_ = top + below;
    plat::GameObject& bar = box.scene().create("Action bar", &box);
    plat::RectTransform& barRect = plat::RectTransform::of(bar);
    barRect.setAnchorMin({0, 0});
    barRect.setAnchorMax({1, 0});
    barRect.setPivot({0.5f, 0});
    barRect.setSizeDelta({0, barHeight_});
    plat::Image& image = bar.add<plat::Image>();
    image.raycastTarget = true; // what scrolls under the bar takes no tap through it
    if (const plat::Image* boxImage = box.get<plat::Image>())
        image.cornerRadius = boxImage->cornerRadius;
    bar.setActive(false);
    bar_ = &bar;
    barImage_ = &image;
    // Drawn over the body, under the actions.
    for (const Action& action : actions_)
        action.object->setSiblingIndex(box.childCount() - 1);
}

plat::ScrollRect* DialogFit::scroll() const {
    plat::GameObject* backdrop = gameObject().parent();
    return backdrop ? backdrop->get<plat::ScrollRect>() : nullptr;
}

void DialogFit::onEnable() {
    if (plat::ScrollRect* view = scroll()) {
        view->stopMovement();
        plat::RectTransform::of(gameObject()).setAnchoredPosition({});
        view->setVerticalNormalizedPosition(1);
    }
    pinFrames_ = 40; // longer than any pop-in
    popping_ = false;
    if (started_)
        place();
}

void DialogFit::update() {
    // The box pops in by growing about its centre, which would push its top out of a short window: its top is held
    // at the window's top until it has its full size.
    if (pinFrames_ > 0) {
        const float scale = plat::RectTransform::of(gameObject()).localScale().y;
        plat::ScrollRect* view = scroll();
        const bool grown = scale >= 0.999f && popping_;
        popping_ = popping_ || scale < 0.999f;
        if (!view || view->dragging() || grown)
            pinFrames_ = 0;
        else
            --pinFrames_;
        if (view && !view->dragging())
            view->setVerticalNormalizedPosition(1);
    }
    place();
}

void DialogFit::place() {
    if (!bar_)
        return;
    const plat::GameObject* backdrop = gameObject().parent();
    if (!backdrop)
        return;
    const plat::RectTransform& box = plat::RectTransform::of(gameObject());
    const plat::Rect own = box.rect();
    // The window's bottom edge in the box's units.
    const std::optional<plat::Vec3> edge =
        box.inverseTransformPoint(plat::RectTransform::of(*backdrop).getWorldCorners()[0]);
    // How far the actions rise above their place in the box: 0 while the box's bottom is in the window.
    const float room = own.height - barHeight_;
    const float lift = edge ? std::max(0.f, std::min(edge->y - own.yMin(), room)) : 0;
    for (const Action& action : actions_)
        if (action.object) {
            plat::RectTransform& rect = plat::RectTransform::of(*action.object);
            rect.setAnchoredPosition({rect.anchoredPosition().x, action.y + lift});
        }
    bar_->setActive(lift > 0);
    plat::RectTransform::of(*bar_).setAnchoredPosition({0, lift});
    if (const plat::Image* boxImage = gameObject().get<plat::Image>())
        barImage_->color = boxImage->color;
}

} // namespace vendrel
