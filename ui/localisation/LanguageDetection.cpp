// ui/localisation/LanguageDetection.cpp — the 32 language patterns in table order and the code-point ranges of each script.
#include "ui/localisation/LanguageDetection.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "platform/text/Regex.h"
#include "platform/text/Unicode.h"

namespace vendrel {
namespace {

// Answers two separate questions about a text. The guess walks a table of regular expressions and
// stops at the first hit, while the script tests look for one UTF-16 unit inside fixed code-point
// ranges. The two share no data, so a change to a pattern leaves the script tests as they are. A
// single matching word or character is enough in either case, so mixed texts also count.
struct LanguagePattern {
    std::string locale;
    plat::Regex pattern;
};

// Order matters: the first match wins, so sr-SP, uk-UA, zh-CN and zh-HK are shadowed by earlier entries.
const std::vector<LanguagePattern>& languagePatterns() {
    // Built on the first call and kept, so the patterns are compiled once and not for every text.
    static const std::vector<LanguagePattern> table = [] {
        const std::pair<const char*, const char*> entries[] = {
            {"ar-SA", R"([\x{0600}-\x{06FF}]+)"},
            {"cs-CZ", R"(\b(?:dobrý|ano|ne|jak|se|máš|jsem)\b)"},
            {"da-DK", R"(\b(?:hej|tak|ja|er|jeg|det)\b)"},
            {"de-DE", R"(\b(?:und|der|die|das|ich|habe)\b)"},
            {"el-GR", R"([\x{0370}-\x{03FF}]+)"},
            {"en-GB", R"(\b(?:and|the|colour|favour|I|you)\b)"},
            {"en-US", R"(\b(?:and|the|color|favor|I|you)\b)"},
            {"es-ES", R"([\x{00C1}-\x{00FA}]|¿|\b(?:y|el|la|de|hola|cómo|estás|qué|tú|yo|nosotros)\b)"},
            {"fi-FI", R"(\b(?:ja|on|ei|minä|sinä|se)\b)"},
            {"fr-FR", R"(\b(?:et|le|la|de|je|nous)\b)"},
            {"he-IL", R"([\x{0590}-\x{05FF}]+)"},
            {"hi-IN", R"([\x{0900}-\x{097F}]+)"},
            {"hu-HU", R"(\b(?:és|igen|nem|én|te|ő)\b)"},
            {"id-ID", R"(\b(?:dan|adalah|tidak|saya|kami)\b)"},
            {"it-IT", R"(\b(?:e|il|la|di|io|tu)\b)"},
            {"ja-JP", R"([\x{3040}-\x{30FF}\x{4E00}-\x{9FFF}]+)"},
            {"ko-KR", R"([\x{AC00}-\x{D7AF}]+)"},
            {"nl-NL", R"(\b(?:en|de|het|een|jij|ik|dat)\b)"},
            {"no-NO", R"(\b(?:og|er|nei|ja|jeg|det)\b)"},
            {"pl-PL", R"(\b(?:i|tak|nie|jest|w|z|na)\b)"},
            {"pt-BR", R"(\b(?:e|o|a|de|eu|você)\b)"},
            {"ro-RO", R"(\b(?:\x{0219}i|este|nu|da|eu|tu)\b)"},
            {"ru-RU", R"([\x{0400}-\x{04FF}]+)"},
            {"sk-SK", R"(\b(?:áno|nie|je|my|si)\b)"},
            {"sr-SP", R"([\x{0400}-\x{04FF}]+)"},
            {"sv-SE", R"(\b(?:och|är|ja|nej|jag|du)\b)"},
            {"th-TH", R"([\x{0E00}-\x{0E7F}]+)"},
            {"tr-TR", R"(\b(?:ve|bir|değil|ben|sen|o)\b)"},
            {"uk-UA", R"([\x{0400}-\x{04FF}]+)"},
            {"vi-VN", R"(\b(?:và|không|là|tôi|bạn)\b)"},
            {"zh-CN", R"([\x{4E00}-\x{9FFF}]+)"},
            {"zh-HK", R"([\x{4E00}-\x{9FFF}]+)"},
        };
        std::vector<LanguagePattern> built;
        for (const auto& [locale, pattern] : entries)
            built.push_back({locale, plat::Regex(pattern)});
        return built;
    }();
    return table;
}

// Both ends belong to the range, so a single character is written with the same value twice.
struct Range {
    char16_t first, last;
};

// Every range lies in the Basic Multilingual Plane, below the surrogates, so testing UTF-16 units is exact.
bool containsAny(std::string_view text, std::initializer_list<Range> ranges, bool nfcFirst = false) {
    // All ranges start above ASCII, which most texts are.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return false;
    // NFC joins a base letter and its mark before the test. For example, "a" followed by U+0323
    // becomes U+1EA1, which the range from U+1E00 to U+1EFF covers, while neither of the two
    // separate units lies in a Vietnamese range.
    const std::u16string units = plat::Unicode::toUtf16(nfcFirst ? plat::Unicode::nfc(text) : std::string(text));
    return std::any_of(units.begin(), units.end(), [&](char16_t unit) {
        return std::any_of(ranges.begin(), ranges.end(), [unit](Range r) { return unit >= r.first && unit <= r.last; });
    });
}

// Hiragana, katakana, halfwidth katakana, the unified ideographs and their Extension A. Chinese
// text therefore passes this test through the ideographs alone.
constexpr std::initializer_list<Range> kanaAndIdeographs = {
    {0x3040, 0x309F}, {0x30A0, 0x30FF}, {0xFF66, 0xFF9D}, {0x4E00, 0x9FBF}, {0x3400, 0x4DBF}};
// Whole syllables, the conjoining letters, the compatibility letters and the halfwidth forms, so
// Korean letters typed singly count as well as finished syllables.
constexpr std::initializer_list<Range> hangul = {
    {0xAC00, 0xD7AF}, {0x1100, 0x11FF}, {0x3130, 0x318F}, {0xFFB0, 0xFFDC}};

} // namespace

// Searches anywhere in the text, so table order decides between languages that share a word: "ja"
// gives da-DK, although the Finnish, Norwegian and Swedish patterns list it too. "the" gives
// en-GB, and en-US is reached through "color" or "favor", or as the fallback.
std::string LanguageDetection::guessLanguage(std::string_view text) {
    if (!text.empty())
        for (const LanguagePattern& entry : languagePatterns())
            if (entry.pattern.find(text))
                return entry.locale;
    return "en-US";
}

// The last range ends at U+FEFC, short of U+FEFF, so a byte order mark alone does not make a text
// Arabic.
bool LanguageDetection::hasArabicCharacters(std::string_view text) {
    return containsAny(text, {{0x0600, 0x06FF}, {0x0750, 0x077F}, {0xFB50, 0xFC3F}, {0xFE70, 0xFEFC}});
}

bool LanguageDetection::hasHebrewCharacters(std::string_view text) {
    return containsAny(text, {{0x0590, 0x05FF}});
}

// The Korean ranges are tried only if the first test fails.
bool LanguageDetection::hasCJKCharacters(std::string_view text) {
    return hasCJCharacters(text) || hasKCharacters(text);
}

bool LanguageDetection::hasCJCharacters(std::string_view text) {
    return containsAny(text, kanaAndIdeographs);
}

bool LanguageDetection::hasKCharacters(std::string_view text) {
    return containsAny(text, hangul);
}

// U+0401 and U+0451, the two forms of the letter io, lie outside the run from U+0410 to U+044F and
// need entries of their own.
bool LanguageDetection::hasCyrillicCharacters(std::string_view text) {
    return containsAny(text, {{0x0401, 0x0401}, {0x0451, 0x0451}, {0x0410, 0x044F}});
}

bool LanguageDetection::hasVietnameseCharacters(std::string_view text) {
    return containsAny(text, {{0x00C0, 0x00FF}, {0x1E00, 0x1EFF}}, true);
}

bool LanguageDetection::hasThaiCharacters(std::string_view text) {
    return containsAny(text, {{0x0E00, 0x0E7F}}, true);
}

bool LanguageDetection::hasBengaliCharacters(std::string_view text) {
    return containsAny(text, {{0x0980, 0x09FF}}, true);
}

} // namespace vendrel
