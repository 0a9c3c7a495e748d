// AutoplaySpeedSetting: the dial that chooses the speech rate in six steps, and the relay of the pause slider's
// pause to the viewer.
#pragma once
#include <array>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/MethodTable.h"
#include "platform/scene/Ref.h"

namespace vendrel {

class AutoplayPauseDelaySetting;
class GoToAndPlay;

class AutoplaySpeedSetting : public plat::Component {
public:
    static constexpr const char* PREFERENCE_KEY = "autoplaySpeed";
    static constexpr int STEPS = 6;
    static constexpr std::array<float, STEPS> RATES{0.6f, 0.8f, 1.0f, 1.2f, 1.4f, 1.6f};
    static constexpr std::array<float, STEPS> NEEDLE_ANGLES{120, 100, 75, 50, 27, 0};

    int index = 2;           // the rate step, stored
    float speedValue = 1.0f; // the autoplay pause in seconds, from the pause slider

    // Scene values.
    plat::Ref<plat::GameObject> needle, dot;
    std::vector<plat::Ref<plat::GameObject>> dotPoints;
    plat::Ref<GoToAndPlay> imageGTP;
    plat::Ref<AutoplayPauseDelaySetting> autoplayPauseDelaySetting;
    float needleTargetAngle = 120;

    plat::Event<> ON_CHANGE;

    void toggleSpeedIndex(); // next step, after the last back to the first

    static void methods(plat::MethodTable<AutoplaySpeedSetting>& t) {
        t.add("toggleSpeedIndex", &AutoplaySpeedSetting::toggleSpeedIndex);
    }

protected:
    void start() override;
    void update() override; // eases the needle towards its target
    void onDestroy() override;

private:
    void applyIndex();
    void onPauseChange();
};

} // namespace vendrel
