// ui/bridges/AppSettingsLauncher.h — opens the system's settings page of this app.
#pragma once
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/MethodTable.h"

namespace vendrel {

class AppSettingsLauncher : public plat::Component {
public:
    // The activity that starts intents, as the bridge knows it.
    static constexpr std::string_view activityClass = "android.app.Activity";

    void openSettings() { OpenAppSettings(); }
    // Starts the application-details settings intent for this app's package, in a new task.
    static void OpenAppSettings();

    static void methods(plat::MethodTable<AppSettingsLauncher>& t) {
        t.add("openSettings", &AppSettingsLauncher::openSettings);
    }
};

} // namespace vendrel
