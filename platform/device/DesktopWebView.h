// DesktopWebView: the web view plug-in's desktop stand-in, which shows the page in the system browser.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/NativeBridge.h"

namespace plat {

class DesktopWebView : public NativePlugin {
public:
    // "loadURL" keeps the address, "openWebView" opens it through the address opener, "closeWebView" does nothing
    // (the browser is the user's to close).
    std::optional<std::string> call(std::string_view method, const std::vector<std::string>& args) override;

private:
    std::string address_;
};

} // namespace plat
