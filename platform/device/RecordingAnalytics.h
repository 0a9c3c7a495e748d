// RecordingAnalytics: an analytics service for tests that records the events and answers the check as scripted.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/Analytics.h"

namespace plat {

class RecordingAnalytics : public Analytics {
public:
    std::vector<std::string> events;
    bool ready = true;
    std::string status = "Available";

    void checkDependencies(std::function<void(bool, std::string)> done) override {
        if (done)
            done(ready, status);
    }
    void logEvent(std::string_view name) override { events.emplace_back(name); }
};

} // namespace plat
