// HeadlessDriver: fixed-step frames and the fake wall clock that moves with them.
#include "platform/backend/headless/HeadlessDriver.h"

#include <chrono>

#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"

namespace plat {

HeadlessDriver::HeadlessDriver(Scene& scene, float frameSeconds) : scene_(scene), frameSeconds_(frameSeconds) {
    Clock::install(&clock_);
    TextMetrics::install(&metrics_);
    Input::reset();
}

HeadlessDriver::~HeadlessDriver() {
    if (&Clock::current() == &clock_)
        Clock::install(nullptr);
    if (&TextMetrics::current() == &metrics_)
        TextMetrics::install(nullptr);
}

void HeadlessDriver::step(int frames) {
    using Ticks = SystemTime::duration;
    for (int i = 0; i < frames; ++i) {
        // The clock moves by whole ticks between rounded totals, so many short frames do not drift, and a test
        // may still move the clock itself.
        const auto before = std::chrono::round<Ticks>(std::chrono::duration<double>(elapsed_));
        elapsed_ += frameSeconds_;
        const auto after = std::chrono::round<Ticks>(std::chrono::duration<double>(elapsed_));
        clock_.now += after - before;
        Time::realtimeSinceStartup = elapsed_;
        scene_.step(frameSeconds_);
    }
}

bool HeadlessDriver::stepUntil(const std::function<bool()>& done, int maxFrames) {
    if (done())
        return true;
    for (int i = 0; i < maxFrames; ++i) {
        step();
        if (done())
            return true;
    }
    return false;
}

} // namespace plat
