// ui/theme/ThemeManager.h — recolours every ThemeObject of the scene from the state of one switch.
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace vendrel {

class SwitchToggle;

// Without a switch it does nothing.
class ThemeManager : public plat::Component {
public:
    plat::Ref<SwitchToggle> switchToggle;

    // Every active ThemeObject takes entry 0 when the switch is on, entry 1 when it is off.
    void updateThemeObejcts(SwitchToggle& s);

protected:
    void start() override;
    void onDestroy() override;
};

} // namespace vendrel
