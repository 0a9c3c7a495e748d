// Language detection: the guess from the ordered pattern table (first match wins, any case, whole words), and
// the script tests at the edges of their ranges.
#include "ui/localisation/LanguageDetection.h"

#include <gtest/gtest.h>

#include <functional>

namespace vendrel {
namespace {

TEST(LanguageDetection, GuessesTheFirstMatchingLanguageOfTheTable) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "en-US"},
        {"xyz", "en-US"},
        {"the cat", "en-GB"},
        {"color", "en-US"},
        {"I", "en-GB"},
        // whole words only: "theory" holds "the", "hejsan" holds "hej"
        {"theory", "en-US"},
        {"hejsan", "en-US"},
        {"HEJ", "da-DK"},
        {"Dobrý den", "cs-CZ"},
        {"Jeg er glad", "da-DK"},
        {"und", "de-DE"},
        {"γειά σου", "el-GR"},
        {"¿", "es-ES"},
        {"cómo", "es-ES"},
        {"hola", "es-ES"},
        // la is a Spanish word too, and Spanish comes first
        {"le chat et la souris", "es-ES"},
        // so do letters with accents anywhere in U+00C1..U+00FA
        {"minä olen", "es-ES"},
        {"tôi", "es-ES"},
        {"Nous sommes", "fr-FR"},
        {"שלום", "he-IL"},
        {"नमस्ते", "hi-IN"},
        {"ő", "hu-HU"},
        {"saya", "id-ID"},
        {"il gatto", "it-IT"},
        {"こんにちは", "ja-JP"},
        {"你好", "ja-JP"},
        {"안녕하세요", "ko-KR"},
        {"Ik ben", "nl-NL"},
        {"god morgen og", "no-NO"},
        {"nie wiem", "pl-PL"},
        {"eu sou", "pt-BR"},
        {"ȘI ESTE", "ro-RO"},
        {"привет", "ru-RU"},
        {"och", "sv-SE"},
        {"สวัสดี", "th-TH"},
        {"bir", "tr-TR"},
        {"bạn", "vi-VN"},
        // the table's first match decides, wherever in the text it is
        {"the مرحبا", "ar-SA"},
    };
    for (const auto& [text, locale] : cases)
        EXPECT_EQ(LanguageDetection::guessLanguage(text), locale) << text;
}

TEST(LanguageDetection, ScriptTestsFindCodePointsOfTheirRanges) {
    using Test = std::function<bool(std::string_view)>;
    const Test arabic = LanguageDetection::hasArabicCharacters, hebrew = LanguageDetection::hasHebrewCharacters,
               cjk = LanguageDetection::hasCJKCharacters, cj = LanguageDetection::hasCJCharacters,
               k = LanguageDetection::hasKCharacters, cyrillic = LanguageDetection::hasCyrillicCharacters,
               vietnamese = LanguageDetection::hasVietnameseCharacters, thai = LanguageDetection::hasThaiCharacters,
               bengali = LanguageDetection::hasBengaliCharacters;
    const struct {
        const char* name;
        const Test& test;
        const char* text;
        bool expected;
    } cases[] = {
        {"arabic", arabic, "abc", false},
        {"arabic", arabic, "", false},
        {"arabic", arabic, "x\u0627", true},
        {"arabic", arabic, "\u0750", true},
        {"arabic", arabic, "\uFE8D", true}, // a presentation form
        {"arabic", arabic, "\uFEFD", false},
        {"arabic", arabic, "\u05D0", false},
        {"hebrew", hebrew, "שלום", true},
        {"hebrew", hebrew, "", false},
        {"hebrew", hebrew, "\u0590", true},
        {"hebrew", hebrew, "\u0600", false},
        {"cjk", cjk, "한", true},
        {"cjk", cjk, "漢", true},
        {"cj", cj, "한", false},
        {"cj", cj, "\uFF71", true}, // half-width katakana
        {"cj", cj, "\u3400", true},
        {"k", k, "한", true},
        {"k", k, "\u1100", true},
        // an emoji's UTF-16 halves lie just above the Hangul range and count for no script
        {"k", k, "\U0001F600", false},
        {"cyrillic", cyrillic, "\u0401", true},
        {"cyrillic", cyrillic, "\u0451", true},
        {"cyrillic", cyrillic, "\u0450", false},
        {"cyrillic", cyrillic, "\u0403", false},
        {"vietnamese", vietnamese, "\u00E0", true},
        // e with a separate circumflex and acute composes to U+1EBF first
        {"vietnamese", vietnamese, "e\u0302\u0301", true},
        {"vietnamese", vietnamese, "e", false},
        {"thai", thai, "สวัสดี", true},
        {"bengali", bengali, "বাংলা", true},
        {"bengali", bengali, "abc", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.test(c.text), c.expected) << c.name << " of " << c.text;
}

} // namespace
} // namespace vendrel
