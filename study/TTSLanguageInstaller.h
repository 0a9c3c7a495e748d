// TTSLanguageInstaller: opens the system's speech settings, where voices are installed.
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/MethodTable.h"

namespace vendrel {

class TTSLanguageInstaller : public plat::Component {
public:
    void showLanguageSettings() { OpenTTSSettings(); }
    static void OpenTTSSettings();

    static void methods(plat::MethodTable<TTSLanguageInstaller>& t) {
        t.add("showLanguageSettings", &TTSLanguageInstaller::showLanguageSettings);
    }
};

} // namespace vendrel
