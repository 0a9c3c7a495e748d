// Unicode helpers on ICU: NFC, trimming by White_Space, and UTF-8/UTF-16 conversion and counting.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

// Ill-formed UTF-8 or unpaired UTF-16 surrogates are read as U+FFFD by every function that
// converts or counts; texts are expected to be shorter than 2 GiB.
class Unicode {
public:
    static std::string nfc(std::string_view text);
    // True when the text is well-formed UTF-8 already in NFC.
    static bool isNfc(std::string_view text);

    // The text without leading and trailing code points of the White_Space property.
    // Returns a slice of the argument; ill-formed bytes count as non-blank and are kept.
    static std::string_view trim(std::string_view text);

    // Number of UTF-16 units the text takes (a code point above U+FFFF counts two).
    static std::size_t utf16Length(std::string_view text);
    static std::u16string toUtf16(std::string_view text);
    static std::string toUtf8(std::u16string_view text);
    // The text with each ill-formed sequence replaced by U+FFFD.
    static std::string toValidUtf8(std::string_view text);
    // Whether the text is well-formed UTF-8; runs of ASCII are checked eight bytes at a time.
    static bool isWellFormed(std::string_view text);

    // Whether `c` belongs to the character before it (a combining mark, a joiner or what a joiner joins), so a
    // line or a cut never falls between them.
    static bool joinsPrevious(char32_t previous, char32_t c);
    // Whether a code point draws nothing and is left out when text is drawn: controls other than tab and line
    // feed, line and paragraph separators, and invisible format characters (the joiners stay, for shaping).
    static bool drawsNothing(char32_t c);

    // The code point at `byte` (U+FFFD for an ill-formed sequence); moves `byte` past it.
    static char32_t decodeNext(std::string_view text, std::size_t& byte);
    // Calls f(codePoint, byteOffset, byteLength) for each code point of the text.
    template <class F> static void forEachCodePoint(std::string_view text, F&& f) {
        for (std::size_t byte = 0; byte < text.size();) {
            const std::size_t start = byte;
            const char32_t c = decodeNext(text, byte);
            f(c, start, byte - start);
        }
    }
};

} // namespace plat
