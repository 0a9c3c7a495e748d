// FileAnalytics: the desktop's analytics service, appending each event as one JSON line to a local file.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/device/Analytics.h"

namespace plat {

class FileAnalytics : public Analytics {
public:
    explicit FileAnalytics(std::filesystem::path file) : file_(std::move(file)) {}

    // Nothing to fix on the desktop: ready at once, on the calling thread.
    void checkDependencies(std::function<void(bool ready, std::string status)> done) override;
    // Appends {"event":name,"time":seconds since the epoch}; a failing write is logged and dropped.
    void logEvent(std::string_view name) override;

private:
    std::filesystem::path file_;
};

} // namespace plat
