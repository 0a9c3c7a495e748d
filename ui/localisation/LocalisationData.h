// ui/localisation/LocalisationData.h — the app language and its loaded localisation file, the one source of every shown text.
#pragma once
#include <array>
#include <optional>
#include <initializer_list>
#include <string>
#include <utility>
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/MethodTable.h"
#include "platform/text/Json.h"

namespace vendrel {

// Must be created before anything that asks for a text while it is being created.
class LocalisationData : public plat::Component {
public:
    static constexpr std::string_view PREFERENCE_KEY = "language";
    static constexpr std::string_view RESOURCE_FOLDER = "Localization/";
    static constexpr std::string_view FILE_PREFIX = "localization_";
    // The languages that have a localisation file.
    static constexpr std::array<std::string_view, 12> LANGUAGE_KEYS{"eng", "jpn", "kor", "vnm", "fre", "ger",
                                                                    "brz", "spn", "arb", "chz", "hnd", "itl"};

    static inline LocalisationData* instance = nullptr;
    // The app language. A stored key outside LANGUAGE_KEYS is kept as it is; it just has no file.
    static inline std::string languageKey = "eng";

    plat::Event<> ON_CHANGE; // after every setLanguage, whether or not its file was found

    // The text of `key` in the loaded file, in NFC form. Empty (and logged) with no instance or no such key;
    // empty while no file has been loaded. Never falls back to another language.
    static std::string get(std::string_view key);
    // The ICU locale of the app language ("ja" for "jpn", ...), for dates and numbers written as its people do.
    static std::string_view icuLocale();
    // The text with each placeholder ("<name>", "<count>", ...) replaced, wherever the language puts it.
    static std::string get(std::string_view key,
                           std::initializer_list<std::pair<std::string_view, std::string>> placeholders);

    // Makes `langKey` the app language and stores it, loads its file (a missing file keeps the old texts), then
    // raises ON_CHANGE.
    void setLanguage(std::string langKey);

    // The language key a first start picks for a system language code: the eight languages the app offers to
    // such devices by key, "eng" for every other code (Arabic, Chinese and Hindi included).
    static std::string_view keyForSystemLanguage(std::string_view code);
    // The decimal separator of the app language ("," in French, "." in English).
    static std::string_view decimalSeparator();
    // A number in its shortest form ("1.25", "4") written with the app language's decimal separator.
    static std::string formatDecimal(float value);

    static void methods(plat::MethodTable<LocalisationData>& t) {
        t.add("setLanguage", &LocalisationData::setLanguage);
        t.add("setJapanese", &LocalisationData::setJapanese);
        t.add("setEnglish", &LocalisationData::setEnglish);
        t.add("setKorean", &LocalisationData::setKorean);
        t.add("setVietnamese", &LocalisationData::setVietnamese);
        t.add("setFrench", &LocalisationData::setFrench);
        t.add("setGerman", &LocalisationData::setGerman);
        t.add("setBrazilianPortuguese", &LocalisationData::setBrazilianPortuguese);
        t.add("setSpanish", &LocalisationData::setSpanish);
        t.add("setArabic", &LocalisationData::setArabic);
        t.add("setChinese", &LocalisationData::setChinese);
        t.add("setHindi", &LocalisationData::setHindi);
        t.add("setItalian", &LocalisationData::setItalian);
    }

protected:
    // Takes the stored language, or on a first start the system's (and stores it), then loads its file.
    void awake() override;
    void onDestroy() override;

private:
    // Reachable by name only, for the scene's language buttons.
    void setJapanese() { setLanguage("jpn"); }
    void setEnglish() { setLanguage("eng"); }
    void setKorean() { setLanguage("kor"); }
    void setVietnamese() { setLanguage("vnm"); }
    void setFrench() { setLanguage("fre"); }
    void setGerman() { setLanguage("ger"); }
    void setBrazilianPortuguese() { setLanguage("brz"); }
    void setSpanish() { setLanguage("spn"); }
    void setArabic() { setLanguage("arb"); }
    void setChinese() { setLanguage("chz"); }
    void setHindi() { setLanguage("hnd"); }
    void setItalian() { setLanguage("itl"); }

    // Replaces the data with the file of `key`; a key without a file, or a file that is not a JSON object,
    // is logged and leaves the data as it was.
    void loadFile(std::string_view key);

    std::optional<plat::JsonDocument> data_;
};

} // namespace vendrel
