// ui/bridges/AppSettingsLauncher.cpp — opens the system's settings page of this app.
#include "ui/bridges/AppSettingsLauncher.h"

#include <string>

#include "platform/device/NativeBridge.h"

namespace vendrel {

void AppSettingsLauncher::OpenAppSettings() {
    static constexpr const char* newTask = "268435456"; // 0x10000000
    plat::NativeBridge::call(activityClass, "startActivity",
                             {"android.settings.APPLICATION_DETAILS_SETTINGS",
                              "package:" + std::string(plat::NativeBridge::packageName),
                              "android.intent.category.DEFAULT", newTask});
}

} // namespace vendrel
