// Application: the background state and its change event.
#include "platform/scene/Application.h"

namespace plat {

void Application::setPaused(bool paused) {
    if (paused == paused_)
        return;
    paused_ = paused;
    ON_PAUSE.raise(paused);
}

} // namespace plat
