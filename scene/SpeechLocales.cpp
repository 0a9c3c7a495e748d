// SpeechLocales: the "speech_locales" text resource as a list.
#include "scene/SpeechLocales.h"

#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/text/Json.h"

namespace vendrel {

// Reads a JSON text resource into a list of locale codes with labels, where a missing or
// unparsable resource gives an empty list, an entry without a code is dropped, and a code that
// appears twice is kept twice.
std::vector<SpeechLocale> speechLocales(plat::Scene& scene) {
    std::vector<SpeechLocale> locales;
    const auto asset = scene.resources().load<plat::TextAsset>("speech_locales");
    const auto document = asset ? plat::JsonDocument::parse(asset->text) : std::nullopt;
    if (!document)
        return locales;
    for (const plat::JsonValue item : document->root()) {
        std::string code(item["lng_code"].text());
        if (code.empty())
            continue;
        std::string label(item["lng_str"].text());
        locales.push_back({code, label.empty() ? code : label});
    }
    return locales;
}

} // namespace vendrel
