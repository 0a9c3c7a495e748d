// TTSLanguageInstaller: opens the system's speech settings, where voices are installed. Where there are none (the
// desktop), it shows which voices speak the shown side's language and where more come from.
#pragma once
#include <string>
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/MethodTable.h"

namespace vendrel {

class TTSLanguageInstaller : public plat::Component {
public:
    void showLanguageSettings();
    // False when the device has no speech settings screen (no settings plug-in, or the desktop's stand-in).
    static bool OpenTTSSettings();
    // The message for the voices of a locale ("ko-KR"), out of the voices' languages ("en,en-gb,ko", lower case).
    static std::string voicesMessage(std::string_view locale, std::string_view voiceLanguages);

    static void methods(plat::MethodTable<TTSLanguageInstaller>& t) {
        t.add("showLanguageSettings", &TTSLanguageInstaller::showLanguageSettings);
    }

protected:
    void onDestroy() override;

private:
    void onVoices(const std::string& voiceLanguages);
};

} // namespace vendrel
