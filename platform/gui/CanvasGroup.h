// CanvasGroup: the opacity and input switches of an object and everything under it.
#pragma once
#include "platform/scene/Component.h"

namespace plat {

class GameObject;

class CanvasGroup : public Component {
public:
    float alpha = 1;            // kept exactly as set; the renderer clamps it to [0, 1]
    bool interactable = true;   // controls under it react to input
    bool blocksRaycasts = true; // the graphics under it can be hit; with false, hits pass through to what lies behind

    // The values in effect on an object: the product of the alphas, and both flags ANDed, over the enabled groups
    // on it and its ancestors.
    static float effectiveAlpha(const GameObject& object);
    static bool effectiveInteractable(const GameObject& object);
    static bool effectiveBlocksRaycasts(const GameObject& object);

protected:
    void awake() override;
    void onDestroy() override;
};

} // namespace plat
