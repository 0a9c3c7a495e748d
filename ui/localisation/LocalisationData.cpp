// ui/localisation/LocalisationData.cpp — choosing the language at start, loading its file from the resources and the lookups.
#include "ui/localisation/LocalisationData.h"

#include <algorithm>
#include <utility>

#include "platform/device/SystemLanguage.h"
#include "platform/scene/Log.h"
#include "platform/scene/Resources.h"
#include "platform/store/Preferences.h"
#include "platform/text/Numbers.h"
#include "platform/text/Unicode.h"

namespace vendrel {

// Holds the app language in a static key and its texts in one parsed JSON document, and serves
// lookups from both. awake() picks the key, from the stored preference or the device, and loads
// its document; setLanguage() changes the key, loads again and then raises ON_CHANGE so labels can
// read their texts anew. Text lookups go through the static instance and its document, while the
// locale, separator and number helpers need only the key. A failed load replaces nothing, so key
// and texts can belong to different languages.
std::string LocalisationData::get(std::string_view key,
                                   std::initializer_list<std::pair<std::string_view, std::string>> placeholders) {
    std::string text = get(key);
    // Each tag is replaced at its first occurrence only, in list order: "<count> of <count>" with
    // 3 becomes "3 of <count>".
    for (const auto& [tag, value] : placeholders)
        if (const std::size_t at = text.find(tag); at != std::string::npos)
            text.replace(at, tag.size(), value);
    return text;
}

std::string LocalisationData::get(std::string_view key) {
    if (!instance) {
        plat::Log::error("null instance");
        return {};
    }
    if (!instance->data_)
        return {};
    const plat::JsonValue value = instance->data_->root()[key];
    if (value.isMissing()) {
        plat::Log::warning(std::string(key) + " not found");
        return {};
    }
    return plat::Unicode::nfc(value.text());
}

void LocalisationData::setLanguage(std::string langKey) {
    languageKey = std::move(langKey);
    plat::Preferences::setString(PREFERENCE_KEY, languageKey);
    // The file is loaded before the event is raised, so listeners such as Localisable::refresh()
    // read the new texts.
    loadFile(languageKey);
    ON_CHANGE.raise();
}

std::string_view LocalisationData::icuLocale() {
    static constexpr std::pair<std::string_view, std::string_view> byKey[] = {
        {"eng", "en"}, {"jpn", "ja"}, {"kor", "ko"}, {"vnm", "vi"}, {"fre", "fr"}, {"ger", "de"},
        {"brz", "pt_BR"}, {"spn", "es"}, {"arb", "ar"}, {"chz", "zh_Hans"}, {"hnd", "hi"}, {"itl", "it"},
    };
    for (const auto& [key, locale] : byKey)
        if (key == languageKey)
            return locale;
    return "en";
}

std::string_view LocalisationData::keyForSystemLanguage(std::string_view code) {
    static constexpr std::pair<std::string_view, std::string_view> byCode[] = {
        {"fr", "fre"}, {"de", "ger"}, {"it", "itl"}, {"ja", "jpn"},
        {"ko", "kor"}, {"pt", "brz"}, {"es", "spn"}, {"vi", "vnm"},
        {"ar", "arb"}, {"zh", "chz"}, {"hi", "hnd"}, // the app has these texts too, so a first start offers them
    };
    // The code must match whole: "pt" gives "brz", but "pt-BR" would give "eng".
    for (const auto& [language, key] : byCode)
        if (language == code)
            return key;
    return "eng";
}

std::string_view LocalisationData::decimalSeparator() {
    static constexpr std::string_view commaLanguages[] = {"fre", "ger", "itl", "brz", "spn", "vnm"};
    for (const std::string_view key : commaLanguages)
        if (languageKey == key)
            return ",";
    return ".";
}

std::string LocalisationData::formatDecimal(float value) {
    std::string text = plat::Numbers::formatFloat(value);
    // In French "1.25" becomes "1,25"; "4" has no point and stays as it is.
    if (const std::size_t point = text.find('.'); point != std::string::npos)
        text.replace(point, 1, decimalSeparator());
    return text;
}

void LocalisationData::awake() {
    instance = this;
    if (plat::Preferences::hasKey(PREFERENCE_KEY)) {
        languageKey = plat::Preferences::getString(PREFERENCE_KEY);
    } else {
        // Storing the pick makes it stick: a later start takes the branch above, even if the
        // device language has changed by then.
        languageKey = std::string(keyForSystemLanguage(plat::SystemLanguage::code()));
        plat::Preferences::setString(PREFERENCE_KEY, languageKey);
    }
    loadFile(languageKey);
}

void LocalisationData::onDestroy() {
    // A newer instance may have taken the pointer in its awake(); it must not be cleared then.
    if (instance == this)
        instance = nullptr;
}

void LocalisationData::loadFile(std::string_view key) {
    const std::string name = std::string(FILE_PREFIX) + std::string(key);
    // Only the known keys make a resource name, so a stored key never reaches the registry as a path.
    const bool known = std::find(LANGUAGE_KEYS.begin(), LANGUAGE_KEYS.end(), key) != LANGUAGE_KEYS.end();
    const auto file =
        known ? plat::Resources::current().load<plat::TextAsset>(std::string(RESOURCE_FOLDER) + name) : nullptr;
    if (!file) {
        plat::Log::error("Language file not found for: " + name);
        return;
    }
    // Parsed into a local first, so a bad file leaves data_ untouched.
    auto document = plat::JsonDocument::parse(file->text);
    if (!document || !document->root().isObject()) {
        plat::Log::error(name + " is not a JSON object; the texts stay as they were");
        return;
    }
    data_ = std::move(document);
}

} // namespace vendrel
