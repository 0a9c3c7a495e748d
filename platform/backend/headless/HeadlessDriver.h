// HeadlessDriver: steps a scene at a fixed frame time with a fake clock and fixed-advance text metrics installed,
// and scripted input, so tests run deterministically.
#pragma once
#include <functional>

#include "platform/backend/headless/FixedTextMetrics.h"
#include "platform/backend/headless/HeadlessInput.h"
#include "platform/scene/Clock.h"

namespace plat {

class Scene;

class HeadlessDriver {
public:
    // Installs the driver's fake clock and text metrics until the driver goes, and clears Input of touches and
    // queued events left by earlier drivers (its multi-touch switch stays as the app set it). The screen is
    // whatever plat::Screen says (1080 x 1920 at 440 dpi unless set).
    explicit HeadlessDriver(Scene& scene, float frameSeconds = 1.f / 60.f);
    ~HeadlessDriver();
    HeadlessDriver(const HeadlessDriver&) = delete;
    HeadlessDriver& operator=(const HeadlessDriver&) = delete;

    // Each frame moves the fake clock and realtimeSinceStartup by the frame time, then steps the scene.
    void step(int frames = 1);
    // Steps until `done` holds (checked before the first frame and after each); false if it still fails after
    // `maxFrames`.
    bool stepUntil(const std::function<bool()>& done, int maxFrames);

    FakeClock& clock() { return clock_; }
    HeadlessInput& input() { return input_; }
    FixedTextMetrics& textMetrics() { return metrics_; }
    float frameSeconds() const { return frameSeconds_; }
    double elapsed() const { return elapsed_; }

private:
    Scene& scene_;
    float frameSeconds_;
    FakeClock clock_;
    FixedTextMetrics metrics_;
    HeadlessInput input_;
    double elapsed_ = 0;
};

} // namespace plat
