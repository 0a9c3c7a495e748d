// ui/analytics/DebugLogs.h — a static switch for the voice-recording code's diagnostics, off in every build.
#pragma once
#include <string_view>

namespace vendrel {

class DebugLogs {
public:
    static constexpr bool ShowLogs = false;

    // Each writes to the log only while ShowLogs is on.
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
};

} // namespace vendrel
