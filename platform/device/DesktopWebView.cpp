// DesktopWebView: the web view plug-in's desktop stand-in, which shows the page in the system browser.
#include "platform/device/DesktopWebView.h"

#include "platform/device/AddressOpener.h"
#include "platform/scene/Log.h"

namespace plat {

std::optional<std::string> DesktopWebView::call(std::string_view method, const std::vector<std::string>& args) {
    if (method == "loadURL" && !args.empty())
        address_ = args.front();
    else if (method == "openWebView" && !address_.empty())
        AddressOpener::open(address_);
    else if (method != "closeWebView" && method != "openWebView")
        Log::warning("The web view has no method " + std::string(method));
    return std::nullopt;
}

} // namespace plat
