// AutoplayPauseDelaySetting: the slider that chooses the pause between autoplay steps.
#include "study/AutoplayPauseDelaySetting.h"

#include <cmath>

#include "platform/gui/Label.h"
#include "platform/gui/Slider.h"
#include "study/CardGesture.h"
#include "ui/localisation/LocalisationData.h"

namespace vendrel {

// Turns a slider position into a pause in seconds, shows it and announces it through ON_CHANGE.
// One delayed onInit pushes the starting index into the slider, then takes the same path as a user
// change. While the slider is held, card swiping is switched off. Index 2, for example, gives 4 -
// 0.25 * 2 = 3.5 seconds.
float AutoplayPauseDelaySetting::getSpeedFromIndex(int index) {
    return index >= 0 && index <= 11 ? 4.0f - 0.25f * float(index) : 1.0f;
}

std::string AutoplayPauseDelaySetting::label(float seconds) {
    return LocalisationData::formatDecimal(seconds) + " sec";
}

void AutoplayPauseDelaySetting::awake() {
    invoke("onInit", INIT_DELAY);
}

void AutoplayPauseDelaySetting::onInit() {
    if (slider)
        slider->setValueWithoutNotify(float(speedIndex));
    onSettingChange();
}

void AutoplayPauseDelaySetting::onSettingChange() {
    // Truncation drops any fraction, so 3.9 selects index 3. Without a slider the current index
    // stays in force.
    if (slider)
        speedIndex = int(std::trunc(slider->value()));
    speed = getSpeedFromIndex(speedIndex);
    if (labelCurrentSetting)
        labelCurrentSetting->setText(label(speed));
    ON_CHANGE.raise();
}

void AutoplayPauseDelaySetting::sliderTouchDown() {
    sliderIsDown = true;
    if (CardGesture::instance)
        CardGesture::instance->setCanSwipe(false);
}

void AutoplayPauseDelaySetting::sliderReleased() {
    // A release with no matching touch down must not switch swiping back on.
    if (!sliderIsDown)
        return;
    sliderIsDown = false;
    if (CardGesture::instance)
        CardGesture::instance->setCanSwipe(true);
}

} // namespace vendrel
