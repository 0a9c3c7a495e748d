// ui/panels/PanelFade.cpp — the fade's target, its easing by frame time, and the input switch.
#include "ui/panels/PanelFade.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"

namespace vendrel {

plat::CanvasGroup* PanelFade::group() {
    if (!canvasGroup)
        canvasGroup = gameObject().get<plat::CanvasGroup>();
    return canvasGroup.get();
}

void PanelFade::setInput(plat::CanvasGroup& g, bool on) {
    g.interactable = on;
    g.blocksRaycasts = on;
}

void PanelFade::awake() {
    if (plat::CanvasGroup* g = group())
        targetAlpha = currentAlpha = g->alpha;
}

// The target is set even when the opacity already stands there, so a close earlier in the same frame (as the
// panel switcher's hide step does) cannot leave an opaque panel fading out while it takes input.
void PanelFade::open() {
    if (plat::CanvasGroup* g = group()) {
        setInput(*g, true);
        targetAlpha = 1;
    }
}

void PanelFade::close() {
    if (plat::CanvasGroup* g = group()) {
        setInput(*g, false);
        targetAlpha = 0;
    }
}

void PanelFade::openImmediately() {
    if (plat::CanvasGroup* g = group()) {
        setInput(*g, true);
        targetAlpha = currentAlpha = g->alpha = 1;
    }
}

void PanelFade::closeImmediately() {
    if (plat::CanvasGroup* g = group()) {
        setInput(*g, false);
        targetAlpha = currentAlpha = g->alpha = 0;
    }
}

float PanelFade::alpha() {
    const plat::CanvasGroup* g = group();
    return g ? g->alpha : 0;
}

void PanelFade::setAlpha(float value) {
    if (plat::CanvasGroup* g = group()) {
        g->alpha = value;
        setInput(*g, value > 0);
    }
}

void PanelFade::update() {
    plat::CanvasGroup* g = group();
    if (!g || currentAlpha == targetAlpha)
        return;
    const float t = std::max(0.f, std::min(plat::Time::deltaTime * speed, 1.f));
    currentAlpha += (targetAlpha - currentAlpha) * t;
    g->alpha = currentAlpha;
    if (std::abs(currentAlpha - targetAlpha) <= 0.01f)
        g->alpha = currentAlpha = targetAlpha;
}

} // namespace vendrel
