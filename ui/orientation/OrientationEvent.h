// ui/orientation/OrientationEvent.h — polls the orientation sensor four times a second and tells listeners of each change.
#pragma once
#include <functional>

#include "platform/input/Screen.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/MethodTable.h"

namespace vendrel {

class OrientationEvent : public plat::Component {
public:
    enum class Mode { Portrait = 0, Landscape = 1 };

    static constexpr float CHECK_DELAY = 0.25f;
    static inline OrientationEvent* instance = nullptr;

    float time = 0;
    plat::DeviceOrientation orientation = plat::DeviceOrientation::Portrait; // the last accepted sensor value
    bool isEnabled = true;
    plat::Event<Mode> ON_CHANGE;
    // The bottom banner's request for a new banner, asked after every fired change on a tablet; empty: none.
    std::function<void()> requestBanner; // scene value

    // Landscape only while the instance holds a landscape value; Portrait without an instance.
    static Mode getOrientation();
    // Polls now, then fires once more for the value held, so listeners learn the current mode.
    void forceUpdateOnStart();

    static void methods(plat::MethodTable<OrientationEvent>& t) { // developer aids, reachable by name only
        t.add("forceLandscape", &OrientationEvent::forceLandscape);
        t.add("forcePortrait", &OrientationEvent::forcePortrait);
    }

protected:
    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    void poll();
    void fire();
    void force(plat::DeviceOrientation value, Mode mode);
    void forceLandscape();
    void forcePortrait();
};

} // namespace vendrel
