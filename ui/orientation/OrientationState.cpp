// ui/orientation/OrientationState.cpp — decides at start whether the device is a tablet, allows rotation to match, and on
// tablets follows the screen's layout through four edge markers.
#include "ui/orientation/OrientationState.h"

#include <algorithm>
#include <cmath>

#include "platform/gui/RectTransform.h"
#include "platform/input/Screen.h"
#include "platform/scene/Time.h"
#include "ui/orientation/OrientationEvent.h"

namespace vendrel {

// Sorts the device into tablet or phone from its screen, and sets the allowed rotations and the
// full-screen controls to match. start decides this once and measures the layout; on tablets
// update repeats the measurement every CHECK_DELAY seconds. The distances between the edge markers
// set state, which onOpenFullScreen then reads.
OrientationState::DeviceType OrientationState::getDeviceType() {
    if (forceIsTablet)
        return DeviceType::Tablet;
    const float width = float(plat::Screen::width()), height = float(plat::Screen::height());
    const float shorter = std::min(width, height), longer = std::max(width, height);
    // Also keeps the division below from dividing by zero.
    if (shorter <= 0)
        return DeviceType::Phone;
    // A density of 0 gives an infinite diagonal, leaving the decision to the sides.
    const float dpi = plat::Screen::dpi();
    // For example, 1536 by 2048 at 264 dpi is about 5.8 by 7.8 inches, a diagonal of 9.7.
    const float diagonal = std::hypot(width / dpi, height / dpi);
    // Whole-number division: 1999 by 1000 gives 1 and can be a tablet, 2000 by 1000 gives 2 and is
    // a phone.
    const int quotient = int(longer) / int(shorter);
    return diagonal > 6.5f && quotient < 2 ? DeviceType::Tablet : DeviceType::Phone;
}

void OrientationState::onOpenFullScreen() {
    const bool landscape = isTabletDevice && state == State::Landscape;
    if (fullScreenPortrait)
        fullScreenPortrait->setActive(!landscape);
    if (fullScreenLandscape)
        fullScreenLandscape->setActive(landscape);
}

void OrientationState::start() {
    isTabletDevice = getDeviceType() == DeviceType::Tablet;
    plat::Screen::autorotateToPortrait = true;
    plat::Screen::autorotateToPortraitUpsideDown = true;
    plat::Screen::autorotateToLandscapeLeft = isTabletDevice;
    plat::Screen::autorotateToLandscapeRight = isTabletDevice;

    const State previous = state;
    measure();
    onOpenFullScreen();
    // Comes after isTabletDevice is set, because UIOrientationLayout ignores changes until then.
    if (state != previous && OrientationEvent::instance)
        OrientationEvent::instance->forceUpdateOnStart();
}

void OrientationState::update() {
    if (!isTabletDevice)
        return;
    time += plat::Time::deltaTime;
    if (time < CHECK_DELAY)
        return;
    time = 0;
    measure();
    onOpenFullScreen();
}

void OrientationState::measure() {
    // With a marker unset, state keeps its last value.
    if (!top || !bottom || !left || !right)
        return;
    auto position = [](const plat::GameObject& marker) { return plat::RectTransform::of(marker).position(); };
    const float across = (position(*right) - position(*left)).length();
    const float down = (position(*top) - position(*bottom)).length();
    // Equal distances count as landscape.
    state = across >= down ? State::Landscape : State::Portrait;
}

} // namespace vendrel
