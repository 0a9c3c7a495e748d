// ui/orientation/OrientationState.h — decides at start whether the device is a tablet, allows rotation to match, and on
// tablets follows the screen's layout through four edge markers.
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace vendrel {

class OrientationState : public plat::Component {
public:
    enum class State { Portrait = 0, Landscape = 1 };
    enum class DeviceType { Tablet = 0, Phone = 1 };

    static constexpr float CHECK_DELAY = 0.2f;
    static inline bool isTabletDevice = false; // decided once, at start
    static inline bool forceIsTablet = false;

    State state = State::Portrait; // scene value until the first measurement
    float time = 0;
    // Placed at the screen's edges: left to right spans its width, top to bottom its height.
    plat::Ref<plat::GameObject> top, bottom, left, right;                // scene values
    plat::Ref<plat::GameObject> fullScreenPortrait, fullScreenLandscape; // scene values

    // A tablet has a diagonal above 6.5 inches and sides less than twice as long as each other.
    static DeviceType getDeviceType();
    // Shows the full-screen controls that suit the device and the layout.
    void onOpenFullScreen();

    static void methods(plat::MethodTable<OrientationState>& t) {
        t.add("onOpenFullScreen", &OrientationState::onOpenFullScreen);
    }

protected:
    void start() override;
    void update() override;

private:
    void measure();
};

} // namespace vendrel
