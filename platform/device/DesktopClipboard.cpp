// DesktopClipboard: the clipboard plug-in's stand-in, served by the installed system clipboard.
#include "platform/device/DesktopClipboard.h"

#include "platform/device/Clipboard.h"
#include "platform/scene/Log.h"

namespace plat {

// Maps the plug-in's method names onto whichever clipboard is installed at the time of the call,
// so one installed later is picked up.
std::optional<std::string> DesktopClipboard::call(std::string_view method, const std::vector<std::string>& args) {
    Clipboard* clipboard = Clipboard::current();
    if (method == "setText") {
        if (clipboard && !args.empty())
            clipboard->setText(args.front());
    } else if (method == "getText") {
        // An empty string, not nullopt, when no clipboard is installed.
        return clipboard ? clipboard->text() : std::string();
    } else {
        Log::warning("The clipboard has no method " + std::string(method));
    }
    return std::nullopt;
}

} // namespace plat
