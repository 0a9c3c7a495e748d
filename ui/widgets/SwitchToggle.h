// ui/widgets/SwitchToggle.h — the app's on/off switch: a handle that slides with a bounce, an optional stored state, and
// an event for the user's flips.
#pragma once
#include <string>

#include "platform/gui/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/MethodTable.h"
#include "platform/scene/Ref.h"

namespace plat {
class GameObject;
}

namespace vendrel {

class SwitchToggle : public plat::Component {
public:
    enum class State { On = 0, Off = 1 };

    static constexpr double lockSeconds = 0.8;
    static constexpr int slideSteps = 20;

    plat::Ref<plat::GameObject> handle; // slides; its image shows the state's colour
    float toggleOffset = 20;            // handle's local x: + when on, - when off
    plat::Color onColor{0, 1, 0, 1};
    plat::Color offColor{1, 0, 1, 1};
    bool canToggle = true;     // false while the lock after a state change runs
    std::string preferenceKey; // empty: the state is not stored

    plat::Event<SwitchToggle&> ON_SWITCH; // after a user flip, the preference already written

    // The button action: flips the state, stores it and raises ON_SWITCH; ignored while locked.
    void onToggle();
    State state() const { return state_; }
    // Slides the handle to the state and locks the switch; no preference write, no event.
    void setState(State s);
    // Puts the handle at the state's end at once, stopping any slide; no lock, no write, no event.
    void setStateImmediate(State s);
    // Shows the stored state again, as at start-up.
    void updateView();

    static void methods(plat::MethodTable<SwitchToggle>& t) {
        t.add("onToggle", &SwitchToggle::onToggle);
        t.add("releaseToggleLock", &SwitchToggle::releaseToggleLock);
    }

protected:
    void start() override;

private:
    void applyStoredState();
    void writePreference() const;
    void releaseToggleLock();
    void colourHandle();

    State state_ = State::Off;
};

} // namespace vendrel
