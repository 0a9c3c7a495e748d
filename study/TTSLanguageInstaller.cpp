// TTSLanguageInstaller: opens the system's speech settings, where voices are installed.
#include "study/TTSLanguageInstaller.h"

#include "platform/device/NativeBridge.h"
#include "ui/bridges/AppSettingsLauncher.h"

namespace vendrel {

void TTSLanguageInstaller::OpenTTSSettings() {
    static constexpr const char* newTask = "268435456"; // 0x10000000
    plat::NativeBridge::call(AppSettingsLauncher::activityClass, "startActivity",
                             {"com.android.settings.TTS_SETTINGS", newTask});
}

} // namespace vendrel
