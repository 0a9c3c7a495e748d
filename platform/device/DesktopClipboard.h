// DesktopClipboard: the clipboard plug-in's stand-in, served by the installed system clipboard.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/NativeBridge.h"

namespace plat {

class DesktopClipboard : public NativePlugin {
public:
    // "setText" with the text, "getText" giving it back; without an installed clipboard both do nothing.
    std::optional<std::string> call(std::string_view method, const std::vector<std::string>& args) override;
};

} // namespace plat
