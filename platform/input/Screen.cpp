// Screen: the reported display facts, with the sensor derived from the aspect unless pinned.
#include "platform/input/Screen.h"

namespace plat {
namespace {

// The setters and getters below share this one record. Its initialisers are also the values reset
// restores, and portrait agrees with what fromAspect gives for 1080 x 1920.
struct State {
    int width = 1080, height = 1920;
    float dpi = 440;
    DeviceOrientation orientation = DeviceOrientation::Portrait;
    bool pinned = false;
};

State& state() {
    // Built on the first call, so code running during static initialisation can use it too.
    static State instance;
    return instance;
}

DeviceOrientation fromAspect(int width, int height) {
    // The comparison is strict, so a square counts as portrait.
    return width > height ? DeviceOrientation::LandscapeLeft : DeviceOrientation::Portrait;
}

} // namespace

int Screen::width() {
    return state().width;
}

int Screen::height() {
    return state().height;
}

float Screen::dpi() {
    return state().dpi;
}

DeviceOrientation Screen::deviceOrientation() {
    return state().orientation;
}

void Screen::setSize(int width, int height) {
    State& s = state();
    s.width = width;
    s.height = height;
    // The size is stored even while pinned, because followAspect derives the orientation from it
    // later.
    if (!s.pinned)
        s.orientation = fromAspect(width, height);
}

void Screen::setDpi(float dpi) {
    state().dpi = dpi;
}

void Screen::setDeviceOrientation(DeviceOrientation orientation) {
    state().orientation = orientation;
    state().pinned = true;
}

void Screen::followAspect() {
    State& s = state();
    s.pinned = false;
    s.orientation = fromAspect(s.width, s.height);
}

void Screen::reset() {
    state() = State();
    // These settings live outside State, so the assignment above does not touch them.
    autorotateToPortrait = autorotateToPortraitUpsideDown = true;
    autorotateToLandscapeLeft = autorotateToLandscapeRight = true;
    sleepTimeout = systemSetting;
}

} // namespace plat
