// ui/bridges/DesktopBridges.cpp — the desktop program's stand-ins for the shell's native plug-ins, installed under the
// class names the bridges call.
#include "ui/bridges/DesktopBridges.h"

#include <string>

#include "platform/device/NativeBridge.h"
#include "platform/scene/Scene.h"
#include "ui/bridges/AndroidBoard.h"
#include "ui/bridges/AndroidPicker.h"
#include "ui/bridges/AndroidShare.h"
#include "ui/bridges/AppSettingsLauncher.h"
#include "ui/bridges/FilePicker.h"
#include "ui/bridges/ShareAccess.h"
#include "ui/bridges/WebViewAndroid.h"

namespace vendrel {

// Plugs five desktop devices into the native bridge under the class names the bridge classes call,
// so those classes run unchanged on a desktop. Calls go out through the bridge by name. The file
// picker and the share sheet answer through the scene, by object name and method name. Their
// callbacks hold the scene by reference, so it must outlive any answer still to come.
DesktopBridges::DesktopBridges(plat::Scene& scene)
    : filePicker_(
          [&scene](std::string text) { scene.deliver(FilePicker::objectName, "OnFileSelected", std::move(text)); }),
      shareSheet_([&scene](std::string method, std::string arg) {
          // The sheet picks the method, and its name must be one that ShareAccess::methods
          // registers.
          scene.deliver(ShareAccess::OBJECT_NAME, std::move(method), std::move(arg));
      }) {
    plat::NativeBridge::install(std::string(AndroidBoard::javaClass), &clipboard_);
    plat::NativeBridge::install(std::string(AndroidPicker::javaClass), &filePicker_);
    plat::NativeBridge::install(std::string(WebViewAndroid::javaClass), &webView_);
    plat::NativeBridge::install(std::string(AppSettingsLauncher::activityClass), &settings_);
    plat::NativeBridge::install(std::string(AndroidShare::javaClass), &shareSheet_);
}

DesktopBridges::~DesktopBridges() {
    // This body runs before the members are destroyed, so no name is left pointing at a dead
    // device.
    for (const std::string_view name : {AndroidBoard::javaClass, AndroidPicker::javaClass, WebViewAndroid::javaClass,
                                        AppSettingsLauncher::activityClass, AndroidShare::javaClass})
        plat::NativeBridge::install(std::string(name), nullptr);
}

} // namespace vendrel
