// Controls: what the scene's buttons call when tapped.
#pragma once
#include <functional>

namespace plat {
class Button;
}

namespace vendrel {

class PanelManager;

class Controls {
public:
    // Runs `action` on each tap; the binding ends with the button.
    static void onTap(plat::Button& button, std::function<void()> action);
    // A panel switch, called through the switcher's instance at tap time (nothing while there is none).
    static std::function<void()> panelSwitch(void (PanelManager::*operation)());
};

} // namespace vendrel
