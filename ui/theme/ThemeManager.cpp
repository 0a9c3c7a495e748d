// ui/theme/ThemeManager.cpp — following the switch and walking the scene's active theme objects.
#include "ui/theme/ThemeManager.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "ui/theme/ThemeObject.h"
#include "ui/widgets/SwitchToggle.h"

namespace vendrel {
namespace {

// Depth-first walk. An inactive object ends it for its whole subtree, so themed objects below keep
// their old colours until an update finds them active. A disabled ThemeObject is only passed over
// itself; its children are still visited.
void updateActive(const plat::GameObject& object, int state) {
    if (!object.activeInHierarchy())
        return;
    if (ThemeObject* themed = object.get<ThemeObject>(); themed && themed->enabled())
        themed->update(state);
    for (int i = 0; i < object.childCount(); ++i)
        updateActive(object.child(i), state);
}

} // namespace

void ThemeManager::start() {
    if (!switchToggle)
        return;
    // ON_SWITCH is raised by onToggle alone, so a state set through setState recolours nothing
    // here; the call below covers the state at start.
    switchToggle->ON_SWITCH.subscribe(this, &ThemeManager::updateThemeObejcts);
    updateThemeObejcts(*switchToggle);
}

void ThemeManager::onDestroy() {
    if (switchToggle)
        switchToggle->ON_SWITCH.unsubscribe(this, &ThemeManager::updateThemeObejcts);
}

void ThemeManager::updateThemeObejcts(SwitchToggle& s) {
    const int state = s.state() == SwitchToggle::State::On ? 0 : 1;
    const plat::Scene& scene = gameObject().scene();
    for (int i = 0; i < scene.rootCount(); ++i)
        updateActive(scene.root(i), state);
}

} // namespace vendrel
