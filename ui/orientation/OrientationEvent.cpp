// ui/orientation/OrientationEvent.cpp — polls the orientation sensor four times a second and tells listeners of each change.
#include "ui/orientation/OrientationEvent.h"

#include "platform/scene/Time.h"
#include "ui/orientation/OrientationState.h"

namespace vendrel {

namespace {

using plat::DeviceOrientation;

bool isLandscape(DeviceOrientation value) {
    return value == DeviceOrientation::LandscapeLeft || value == DeviceOrientation::LandscapeRight;
}

} // namespace

OrientationEvent::Mode OrientationEvent::getOrientation() {
    return instance && isLandscape(instance->orientation) ? Mode::Landscape : Mode::Portrait;
}

void OrientationEvent::forceUpdateOnStart() {
    poll();
    fire();
}

void OrientationEvent::awake() {
    instance = this;
}

void OrientationEvent::onDestroy() {
    if (instance == this)
        instance = nullptr;
}

void OrientationEvent::update() {
    if (!isEnabled)
        return;
    time += plat::Time::deltaTime;
    if (time < CHECK_DELAY)
        return;
    time = 0;
    poll();
}

void OrientationEvent::poll() {
    const DeviceOrientation value = plat::Screen::deviceOrientation();
    // A device laid flat, or a sensor that cannot tell, says nothing about how the screen is held.
    if (value == DeviceOrientation::Unknown || value == DeviceOrientation::FaceUp ||
        value == DeviceOrientation::FaceDown)
        return;
    if (value == orientation)
        return;
    orientation = value;
    fire();
}

void OrientationEvent::fire() {
    if (isLandscape(orientation))
        ON_CHANGE.raise(Mode::Landscape);
    else if (orientation == DeviceOrientation::Portrait || orientation == DeviceOrientation::PortraitUpsideDown)
        ON_CHANGE.raise(Mode::Portrait);
    else
        return;
    // The banner ignores the request while one is shown or on its way.
    if (requestBanner && OrientationState::getDeviceType() == OrientationState::DeviceType::Tablet)
        requestBanner();
}

void OrientationEvent::force(DeviceOrientation value, Mode mode) {
    orientation = value;
    ON_CHANGE.raise(mode);
}

void OrientationEvent::forceLandscape() {
    force(DeviceOrientation::LandscapeLeft, Mode::Landscape);
}

void OrientationEvent::forcePortrait() {
    force(DeviceOrientation::Portrait, Mode::Portrait);
}

} // namespace vendrel
