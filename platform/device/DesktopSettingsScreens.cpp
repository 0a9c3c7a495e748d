// DesktopSettingsScreens: the stand-in for the system's settings screens, which the desktop does not have; it
// writes the request to the log.
#include "platform/device/DesktopSettingsScreens.h"

#include "platform/scene/Log.h"

namespace plat {

std::optional<std::string> DesktopSettingsScreens::call(std::string_view method, const std::vector<std::string>& args) {
    std::string line = "Settings screen asked for (" + std::string(method) + ")";
    for (const std::string& arg : args)
        line += " " + arg;
    Log::info(line);
    return std::string(unavailable);
}

} // namespace plat
