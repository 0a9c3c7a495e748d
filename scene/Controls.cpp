// Controls: tap bindings of the scene's buttons.
#include "scene/Controls.h"

#include <utility>

#include "platform/gui/Button.h"
#include "ui/panels/PanelManager.h"

namespace vendrel {

// Binds actions to button clicks, with the button itself as the subscription's owner, and makes
// panel callbacks that may exist before any PanelManager, as they look it up when run.
void Controls::onTap(plat::Button& button, std::function<void()> action) {
    button.onClick.subscribe(&button, std::move(action));
}

std::function<void()> Controls::panelSwitch(void (PanelManager::*operation)()) {
    return [operation] {
        if (PanelManager::instance)
            (PanelManager::instance->*operation)();
    };
}

} // namespace vendrel
