// ui/analytics/NetAccessCheck.cpp — polls the device's network reachability every 2 seconds and blinks a no-connection icon
// three times when there is none.
#include "ui/analytics/NetAccessCheck.h"

#include "platform/device/Reachability.h"
#include "platform/scene/Time.h"

namespace vendrel {

void NetAccessCheck::awake() {
    icon = gameObject().find("Image");
    showIcon(false);
}

void NetAccessCheck::showIcon(bool shown) {
    if (icon)
        icon->setActive(shown);
}

void NetAccessCheck::showWarning(bool shown) {
    if (displayDuringWarning)
        displayDuringWarning->setActive(shown);
}

void NetAccessCheck::update() {
    if (isAnimating) {
        showWarning(true);
        animationTime += plat::Time::deltaTime;
        if (animationTime < blinkSeconds)
            return;
        animationTime = 0;
        ++animationCount;
        showIcon(icon && !icon->activeSelf());
        if (animationCount >= blinkSteps) {
            isAnimating = false;
            animationCount = 0;
            showIcon(false);
        }
        return;
    }
    showWarning(false);
    time += plat::Time::deltaTime;
    if (time < pollSeconds)
        return;
    time = 0;
    // Only the device's own report: the service itself is not tried.
    if (!plat::Reachability::reachable())
        isAnimating = true;
}

} // namespace vendrel
