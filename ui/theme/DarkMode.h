// ui/theme/DarkMode.h — the app's light or dark look: kept in the preference "darkMode", shown by the scene's colour
// groups, flipped by the dark-mode switches and announced to objects made at run time.
#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"
#include "ui/theme/DarkModeGroup.h"
#include "ui/theme/Theme.h"

namespace plat {
class GameObject;
}

namespace vendrel {

class SwitchToggle;

class DarkMode : public plat::Component {
public:
    static constexpr std::string_view PREFERENCE_KEY = "darkMode"; // 1 dark, 0 light

    static inline DarkMode* instance = nullptr;

    std::vector<DarkModeGroup> darkModeGroups;
    int darkMode = 0; // as stored; only 1 is dark
    std::vector<plat::Ref<SwitchToggle>> switchToggles;

    plat::Event<> ON_UPDATE; // after every recolouring

    bool isDark() const { return darkMode == 1; }
    // The palette of the look in use, for what is built at run time; the light one while there is no instance.
    static const Palette& palette() { return instance && instance->isDark() ? Theme::dark : Theme::light; }
    // ON_SWITCH of every dark-mode switch: flips and stores the mode, recolours, then refreshes the other switches
    // from their own preference.
    void onToggle(SwitchToggle& s);
    // Graphics made at run time, sorted into groups of the same names and order as darkModeGroups: they join those
    // groups, which drop the graphics destroyed since, and take the current look.
    void adopt(std::vector<DarkModeGroup> sorted);
    // Developer aid: logs each group holding one of the object's graphics.
    void findInGroups(const plat::GameObject& go) const;

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    void updateMode();
    void recolour(const DarkModeGroup& group) const;

    std::size_t adoptedSincePrune_ = 0, heldAfterPrune_ = 0;
};

} // namespace vendrel
