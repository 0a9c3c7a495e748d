// ui/analytics/NetAccessCheck.h — polls the device's network reachability every 2 seconds and blinks a no-connection icon
// three times when there is none.
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace vendrel {

class NetAccessCheck : public plat::Component {
public:
    static constexpr float pollSeconds = 2;
    static constexpr float blinkSeconds = 0.3f;
    static constexpr int blinkSteps = 6; // shown and hidden three times

    plat::Ref<plat::GameObject> displayDuringWarning; // scene value: shown while the icon blinks

    float time = 0;
    bool isAnimating = false;
    float animationTime = 0;
    int animationCount = 0;

protected:
    void awake() override;
    void update() override;

private:
    void showIcon(bool shown);
    void showWarning(bool shown);

    plat::Ref<plat::GameObject> icon; // the child "Image"
};

} // namespace vendrel
