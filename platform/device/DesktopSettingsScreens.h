// DesktopSettingsScreens: the stand-in for the system's settings screens, which the desktop does not have; it
// writes the request to the log.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/NativeBridge.h"

namespace plat {

class DesktopSettingsScreens : public NativePlugin {
public:
    // What every request answers, so a caller can offer the desktop's own way instead.
    static constexpr std::string_view unavailable = "unavailable";

    // "startActivity" with the action and the address of the screen asked for.
    std::optional<std::string> call(std::string_view method, const std::vector<std::string>& args) override;
};

} // namespace plat
