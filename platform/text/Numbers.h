// Culture-independent number texts: shortest round-trip floats and strict decimal parsing.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace plat {

class Numbers {
public:
    // Shortest text that reads back as the same float, "." as decimal separator ("0.25", "1e-05", "-3").
    static std::string formatFloat(float value);
    static std::string formatInt(long long value);

    // A finite float with optional sign, fraction and exponent, surrounding blanks allowed; else nullopt.
    static std::optional<float> parseFloat(std::string_view text);
    // A decimal 32-bit integer with optional sign, surrounding blanks allowed; else nullopt
    // (fractions, words and values out of range included).
    static std::optional<int> parseInt(std::string_view text);

    // Blanks as the number and flag readers skip them: space, tab, line feed, vertical tab, form feed, return.
    static bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
    static std::string_view trimBlanks(std::string_view text);
};

} // namespace plat
