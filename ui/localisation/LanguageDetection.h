// ui/localisation/LanguageDetection.h — script tests on a text and a rough guess of its language from a table of patterns.
#pragma once
#include <string>
#include <string_view>

namespace vendrel {

// Texts are UTF-8. The script tests are case-sensitive and false for an empty text.
class LanguageDetection {
public:
    // The locale code ("da-DK") of the first language in table order whose pattern the text matches in any case;
    // "en-US" when none does. Only logged: the app does not act on the guess.
    static std::string guessLanguage(std::string_view text);

    static bool hasArabicCharacters(std::string_view text);
    static bool hasHebrewCharacters(std::string_view text);
    // Japanese kana and ideographs, and Korean.
    static bool hasCJKCharacters(std::string_view text);
    static bool hasCJCharacters(std::string_view text);
    static bool hasKCharacters(std::string_view text);
    static bool hasCyrillicCharacters(std::string_view text);
    // These three test the text's NFC form, so a letter written with a separate combining mark counts as well.
    static bool hasVietnameseCharacters(std::string_view text);
    static bool hasThaiCharacters(std::string_view text);
    static bool hasBengaliCharacters(std::string_view text);
};

} // namespace vendrel
