// AutoplayPauseDelaySetting: the slider that chooses the pause between autoplay steps.
#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/MethodTable.h"
#include "platform/scene/Ref.h"

namespace plat {
class Label;
class Slider;
} // namespace plat

namespace vendrel {

class AutoplayPauseDelaySetting : public plat::Component {
public:
    static constexpr int DEFAULT_INDEX = 2;
    static constexpr double INIT_DELAY = 1.0; // seconds after start before the slider's pause applies

    plat::Ref<plat::Slider> slider;             // scene value
    plat::Ref<plat::Label> labelCurrentSetting; // scene value
    int speedIndex = DEFAULT_INDEX;
    float speed = 1.0f; // seconds
    bool sliderIsDown = false;
    plat::Event<> ON_CHANGE;

    // Seconds of pause at a slider position: 4 at 0, a quarter less each step to 1.25 at 11, else 1.
    static float getSpeedFromIndex(int index);
    // "3.5 sec", "4 sec", "1.25 sec".
    static std::string label(float seconds);

    void onSettingChange(); // reads the slider
    void sliderTouchDown();
    void sliderReleased();
    void onInit();

    static void methods(plat::MethodTable<AutoplayPauseDelaySetting>& t) {
        t.add("onInit", &AutoplayPauseDelaySetting::onInit);
        t.add("onSettingChange", &AutoplayPauseDelaySetting::onSettingChange);
        t.add("sliderTouchDown", &AutoplayPauseDelaySetting::sliderTouchDown);
        t.add("sliderReleased", &AutoplayPauseDelaySetting::sliderReleased);
    }

protected:
    void awake() override;
};

} // namespace vendrel
