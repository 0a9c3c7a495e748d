// ui/analytics/DebugLogs.cpp — the switched diagnostics, passed on to the runtime's log.
#include "ui/analytics/DebugLogs.h"

#include "platform/scene/Log.h"

namespace vendrel {

void DebugLogs::Log(std::string_view message) {
    if constexpr (ShowLogs)
        plat::Log::info(message);
    else
        (void)message;
}

void DebugLogs::LogWarning(std::string_view message) {
    if constexpr (ShowLogs)
        plat::Log::warning(message);
    else
        (void)message;
}

void DebugLogs::LogError(std::string_view message) {
    if constexpr (ShowLogs)
        plat::Log::error(message);
    else
        (void)message;
}

} // namespace vendrel
