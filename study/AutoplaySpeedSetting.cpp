// AutoplaySpeedSetting: the dial that chooses the speech rate in six steps, and the relay of the pause slider's
// pause to the viewer.
#include "study/AutoplaySpeedSetting.h"

#include <algorithm>
#include <cmath>

#include "platform/gui/RectTransform.h"
#include "platform/scene/Time.h"
#include "platform/store/Preferences.h"
#include "study/AutoplayPauseDelaySetting.h"
#include "study/TTSManager.h"
#include "ui/animation/GoToAndPlay.h"

namespace vendrel {

void AutoplaySpeedSetting::start() {
    // A stored step from an older or damaged store still names one of the six.
    if (plat::Preferences::hasKey(PREFERENCE_KEY))
        index = std::max(0, std::min(plat::Preferences::getInt(PREFERENCE_KEY), STEPS - 1));
    applyIndex();
    if (autoplayPauseDelaySetting)
        autoplayPauseDelaySetting->ON_CHANGE.subscribe(this, &AutoplaySpeedSetting::onPauseChange);
}

void AutoplaySpeedSetting::onDestroy() {
    if (autoplayPauseDelaySetting)
        autoplayPauseDelaySetting->ON_CHANGE.unsubscribe(this, &AutoplaySpeedSetting::onPauseChange);
}

void AutoplaySpeedSetting::toggleSpeedIndex() {
    index = index + 1 >= STEPS ? 0 : index + 1;
    plat::Preferences::setInt(PREFERENCE_KEY, index);
    applyIndex();
}

void AutoplaySpeedSetting::applyIndex() {
    const std::size_t step = std::size_t(std::max(0, std::min(index, STEPS - 1)));
    ON_CHANGE.raise();
    if (TTSManager::instance)
        TTSManager::instance->setSpeechRate(RATES[step]);
    if (dot && step < dotPoints.size() && dotPoints[step])
        plat::RectTransform::of(*dot).setPosition(plat::RectTransform::of(*dotPoints[step]).position());
    needleTargetAngle = NEEDLE_ANGLES[step];
    if (imageGTP)
        imageGTP->setIndex(int(step));
}

void AutoplaySpeedSetting::onPauseChange() {
    speedValue = autoplayPauseDelaySetting ? autoplayPauseDelaySetting->speed : speedValue;
    ON_CHANGE.raise();
}

void AutoplaySpeedSetting::update() {
    if (!needle)
        return;
    plat::RectTransform& rect = plat::RectTransform::of(*needle);
    const plat::Vec3 angles = rect.localEulerAngles();
    if (angles.z == needleTargetAngle)
        return;
    const float t = std::min(1.f, std::max(0.f, 4.f * plat::Time::deltaTime));
    plat::Vec3 next{angles.x - angles.x * t, angles.y - angles.y * t, angles.z + (needleTargetAngle - angles.z) * t};
    if (std::abs(next.z - needleTargetAngle) < 0.01f)
        next.z = needleTargetAngle; // a slowing ease would never land exactly
    rect.setLocalEulerAngles(next);
}

} // namespace vendrel
