// Collects the runtime's diagnostics for the life of one test and restores the default sink afterwards.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/Log.h"

namespace plat::testing {

class LogRecorder {
public:
    LogRecorder() {
        Log::setSink([this](LogLevel level, std::string_view message) { lines.emplace_back(level, message); });
    }
    ~LogRecorder() { Log::setSink({}); }
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    // Messages at `level` or above.
    std::size_t count(LogLevel level = LogLevel::Warning) const {
        std::size_t n = 0;
        for (const auto& line : lines)
            n += line.first >= level;
        return n;
    }
    std::vector<std::pair<LogLevel, std::string>> lines;
};

} // namespace plat::testing
