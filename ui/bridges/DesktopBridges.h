// ui/bridges/DesktopBridges.h — the desktop program's stand-ins for the shell's native plug-ins, installed under the class
// names the bridges call.
#pragma once
#include "platform/device/DesktopClipboard.h"
#include "platform/device/DesktopFilePicker.h"
#include "platform/device/DesktopSettingsScreens.h"
#include "platform/device/DesktopShareSheet.h"
#include "platform/device/DesktopWebView.h"

namespace plat {
class Scene;
}

namespace vendrel {

class DesktopBridges {
public:
    // Installs them for as long as this lives; the file picker answers `scene` on a later frame.
    explicit DesktopBridges(plat::Scene& scene);
    ~DesktopBridges();
    DesktopBridges(const DesktopBridges&) = delete;
    DesktopBridges& operator=(const DesktopBridges&) = delete;

private:
    plat::DesktopClipboard clipboard_;
    plat::DesktopFilePicker filePicker_;
    plat::DesktopWebView webView_;
    plat::DesktopSettingsScreens settings_;
    plat::DesktopShareSheet shareSheet_;
};

} // namespace vendrel
