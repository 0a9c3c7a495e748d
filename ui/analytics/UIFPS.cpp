// ui/analytics/UIFPS.cpp — the measuring routine.
#include "ui/analytics/UIFPS.h"

#include <cmath>
#include <string>

#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"

namespace vendrel {

// Counts the frames that pass during a wait and writes the rate to the label, over and over, in a
// routine started only when a label exists.
void UIFPS::start() {
    label_ = gameObject().get<plat::Label>();
    if (label_)
        startRoutine(measure());
}

plat::Routine UIFPS::measure() {
    for (;;) {
        const long frames = plat::Time::frameCount;
        const double since = plat::Time::realtimeSinceStartup;
        co_await plat::wait(frequency);
        // The wait can overrun, so the real time is the divisor: 60 frames in 1.02 s show 59.
        const double seconds = plat::Time::realtimeSinceStartup - since;
        if (seconds > 0 && label_) {
            const double fps = std::nearbyint(double(plat::Time::frameCount - frames) / seconds);
            label_->setText("FPS: " + std::to_string(long(fps)));
        }
    }
}

} // namespace vendrel
