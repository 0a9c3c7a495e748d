// ui/analytics/KPI.cpp — records the app's usage events with the analytics service, and the app's own life-cycle events.
#include "ui/analytics/KPI.h"

#include <string>

#include "platform/device/Analytics.h"
#include "platform/scene/Application.h"
#include "platform/scene/Log.h"

namespace vendrel {

void KPI::log(std::string_view eventType) {
    if (plat::Analytics* analytics = plat::Analytics::current())
        analytics->logEvent("android_" + std::string(eventType));
}

void KPI::onApplicationPause(bool paused) {
    log(paused ? "inactive" : "active");
}

void KPI::start() {
    plat::Application::ON_PAUSE.subscribe(this, &KPI::onApplicationPause);
    plat::Analytics* analytics = plat::Analytics::current();
    if (!analytics)
        return;
    // The answer may come on another thread: it only writes to the log. Nothing waits for it.
    analytics->checkDependencies([](bool ready, const std::string& status) {
        if (ready)
            plat::Log::info("Analytics service ready");
        else
            plat::Log::error("Analytics dependencies not met: " + status);
    });
}

void KPI::onEnable() {
    log("enabled");
}

} // namespace vendrel
