// SettingsDisplayByColour: the viewer's colour filter, one flag per palette colour, and its menu of colour buttons.
#pragma once
#include <array>

#include "platform/scene/Component.h"
#include "platform/scene/Event.h"

namespace plat {
class GameObject;
}

namespace vendrel {

class SettingsDisplayByColour : public plat::Component {
public:
    static constexpr int COLOUR_COUNT = 12;
    static constexpr float CHOSEN_ALPHA = 1, UNCHOSEN_ALPHA = 0.01f;

    static inline SettingsDisplayByColour* instance = nullptr;

    std::array<int, COLOUR_COUNT> settings{}; // entry i is 1 while colour id i is chosen; never stored

    plat::Event<> ON_CHANGE; // a flag changed through a colour button

    // A colour button (named "0" to "11", the colour id) passes itself: its flag and its image's opacity toggle.
    // A button with any other name is ignored.
    void onColourPress(plat::GameObject& pressed);
    bool shouldShowAll() const; // no flag set
    bool isSet() const { return !shouldShowAll(); }
    // Clears every flag and dims every colour button, without ON_CHANGE.
    void resetAll();

protected:
    void awake() override;
    void onDestroy() override;

private:
    // A button's child "Ring", where it has one, marks it as chosen in a colour of the look.
    static void showRing(plat::GameObject& button, bool chosen);
};

} // namespace vendrel
