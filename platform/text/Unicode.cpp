// Unicode: ICU's normaliser, character properties and UTF macros behind a UTF-8 string interface.
#include "platform/text/Unicode.h"

#include <unicode/bytestream.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

namespace plat {
namespace {

const uint8_t* bytes(std::string_view text) {
    return reinterpret_cast<const uint8_t*>(text.data());
}

// ICU's macros index with int32_t.
int32_t length32(std::size_t size) {
    return int32_t(std::min<std::size_t>(size, INT32_MAX));
}

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

void appendUtf8(std::string& out, UChar32 c) {
    char buffer[U8_MAX_LENGTH];
    int32_t n = 0;
    U8_APPEND_UNSAFE(buffer, n, c);
    out.append(buffer, std::size_t(n));
}

const icu::Normalizer2* nfcNormalizer() {
    UErrorCode status = U_ZERO_ERROR;
    static const icu::Normalizer2* instance = icu::Normalizer2::getNFCInstance(status);
    return instance;
}

} // namespace

bool Unicode::isWellFormed(std::string_view text) {
    // The well-formed byte sequences of the Unicode standard (no overlong forms, no surrogates, nothing above
    // U+10FFFF), checked byte by byte: most texts a library holds are ASCII or short runs of two- and three-byte
    // characters, which this takes faster than a general decoder.
    const uint8_t* s = bytes(text);
    const uint8_t* const end = s + text.size();
    auto continues = [](uint8_t b) { return (b & 0xC0) == 0x80; };
    while (s != end) {
        if (end - s >= 8) {
            std::uint64_t word;
            std::memcpy(&word, s, sizeof word);
            if ((word & 0x8080808080808080ull) == 0) {
                s += 8;
                continue;
            }
        }
        const uint8_t lead = *s;
        if (lead < 0x80) {
            ++s;
        } else if (lead < 0xC2) {
            return false; // a continuation byte, or the lead of an overlong two-byte form
        } else if (lead < 0xE0) {
            if (end - s < 2 || !continues(s[1]))
                return false;
            s += 2;
        } else if (lead < 0xF0) {
            // E0 needs A0..BF next (no overlong form), ED 80..9F (no surrogate).
            const uint8_t low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
            if (end - s < 3 || s[1] < low || s[1] > high || !continues(s[2]))
                return false;
            s += 3;
        } else if (lead < 0xF5) {
            // F0 needs 90..BF next (no overlong form), F4 80..8F (nothing above U+10FFFF).
            const uint8_t low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
            if (end - s < 4 || s[1] < low || s[1] > high || !continues(s[2]) || !continues(s[3]))
                return false;
            s += 4;
        } else {
            return false;
        }
    }
    return true;
}

std::string Unicode::toValidUtf8(std::string_view text) {
    if (isWellFormed(text))
        return std::string(text);
    std::string out;
    out.reserve(text.size() + 8);
    const uint8_t* s = bytes(text);
    int32_t length = length32(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT_OR_FFFD(s, i, length, c);
        appendUtf8(out, c);
    }
    return out;
}

std::string Unicode::nfc(std::string_view text) {
    if (isAscii(text))
        return std::string(text);
    std::string valid = toValidUtf8(text);
    const icu::Normalizer2* normalizer = nfcNormalizer();
    UErrorCode status = U_ZERO_ERROR;
    if (!normalizer || normalizer->isNormalizedUTF8(valid, status) || U_FAILURE(status))
        return valid;
    std::string out;
    icu::StringByteSink<std::string> sink(&out, int32_t(valid.size()));
    status = U_ZERO_ERROR;
    normalizer->normalizeUTF8(0, valid, sink, nullptr, status);
    return U_SUCCESS(status) ? out : valid;
}

bool Unicode::isNfc(std::string_view text) {
    if (isAscii(text))
        return true;
    if (!isWellFormed(text))
        return false;
    const icu::Normalizer2* normalizer = nfcNormalizer();
    UErrorCode status = U_ZERO_ERROR;
    return normalizer && normalizer->isNormalizedUTF8(icu::StringPiece(text.data(), length32(text.size())), status) &&
           U_SUCCESS(status);
}

char32_t Unicode::decodeNext(std::string_view text, std::size_t& byte) {
    int32_t i = int32_t(byte);
    UChar32 c;
    U8_NEXT(bytes(text), i, length32(text.size()), c);
    byte = std::size_t(i);
    return c < 0 ? char32_t(0xFFFD) : char32_t(c);
}

namespace {

// Whether the code point whose UTF-8 form starts at `lead` is surely not White_Space, without a property lookup:
// a visible ASCII character, or a form that starts with none of C2 (U+0085, U+00A0), E1 (U+1680), E2 (U+2000 to
// U+205F) and E3 80 80 (U+3000), the only others that are White_Space. Anything else is left to ICU.
bool surelyNotSpace(const uint8_t* lead, const uint8_t* end) {
    const uint8_t c = *lead;
    if (c < 0x80)
        return c > ' ' && c < 0x7f;
    if (c == 0xC2 || c == 0xE1 || c == 0xE2)
        return false;
    return c != 0xE3 || end - lead < 3 || lead[1] != 0x80 || lead[2] != 0x80;
}

// The same for the last code point: its lead byte lies at most two bytes before the last for any of those forms.
bool lastSurelyNotSpace(const uint8_t* begin, const uint8_t* end) {
    const uint8_t* lead = end - 1;
    for (int back = 0; back < 2 && lead > begin && (*lead & 0xC0) == 0x80; ++back)
        --lead;
    return (*lead & 0xC0) == 0x80 || surelyNotSpace(lead, end);
}

} // namespace

std::string_view Unicode::trim(std::string_view text) {
    // The common case, a text that starts and ends with a character that cannot be white space (a visible ASCII
    // character, or most letters of other scripts), needs no property lookups.
    if (text.empty())
        return text;
    const uint8_t* s = bytes(text);
    if (surelyNotSpace(s, s + text.size()) && lastSurelyNotSpace(s, s + text.size()))
        return text;
    int32_t length = length32(text.size());
    int32_t begin = 0;
    while (begin < length) {
        int32_t next = begin;
        UChar32 c;
        U8_NEXT_OR_FFFD(s, next, length, c);
        if (!u_isUWhiteSpace(c))
            break;
        begin = next;
    }
    int32_t end = length;
    while (end > begin) {
        int32_t previous = end;
        UChar32 c;
        U8_PREV_OR_FFFD(s, begin, previous, c);
        if (!u_isUWhiteSpace(c))
            break;
        end = previous;
    }
    return text.substr(std::size_t(begin), std::size_t(end - begin));
}

bool Unicode::joinsPrevious(char32_t previous, char32_t c) {
    if (previous == 0x200D) // after a zero-width joiner
        return true;
    switch (u_getIntPropertyValue(UChar32(c), UCHAR_GRAPHEME_CLUSTER_BREAK)) {
    case U_GCB_EXTEND:
    case U_GCB_ZWJ:
    case U_GCB_SPACING_MARK:
        return true;
    default:
        return false;
    }
}

bool Unicode::drawsNothing(char32_t c) {
    if (c == '\t' || c == '\n')
        return false;
    if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029)
        return true;
    return c != 0x200C && c != 0x200D && u_charType(UChar32(c)) == U_FORMAT_CHAR &&
           u_hasBinaryProperty(UChar32(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

std::size_t Unicode::utf16Length(std::string_view text) {
    if (isAscii(text))
        return text.size();
    const uint8_t* s = bytes(text);
    int32_t length = length32(text.size());
    std::size_t units = 0;
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT_OR_FFFD(s, i, length, c);
        units += std::size_t(U16_LENGTH(c));
    }
    return units;
}

std::u16string Unicode::toUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    const uint8_t* s = bytes(text);
    int32_t length = length32(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT_OR_FFFD(s, i, length, c);
        if (U_IS_BMP(c)) {
            out.push_back(char16_t(c));
        } else {
            out.push_back(char16_t(U16_LEAD(c)));
            out.push_back(char16_t(U16_TRAIL(c)));
        }
    }
    return out;
}

std::string Unicode::toUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    const char16_t* s = text.data();
    int32_t length = length32(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U16_NEXT_OR_FFFD(s, i, length, c);
        appendUtf8(out, c);
    }
    return out;
}

} // namespace plat
