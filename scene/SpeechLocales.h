// SpeechLocales: the speech locales the app offers, read from the scene's locale list.
#pragma once
#include <string>
#include <vector>

namespace plat {
class Scene;
}

namespace vendrel {

struct SpeechLocale {
    std::string code, label;
};

// In list order; codes without a name show their code.
std::vector<SpeechLocale> speechLocales(plat::Scene& scene);

} // namespace vendrel
