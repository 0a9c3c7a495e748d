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
#if defined(__x86_64__)
#include <tmmintrin.h>
#endif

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

#if defined(__x86_64__)
// The check of Keiser and Lemire ("Validating UTF-8 in less than one instruction per byte"), 16 bytes at a time:
// each byte and the one before it are looked up by their halves in three tables whose flags all agree only on an
// error, and the bytes two and three after a three- or four-byte lead must be continuation bytes. This gives the
// flags of 16 bytes, each with the bytes before it (the last of `previous`): not zero where one is out of place.
[[gnu::target("ssse3"), gnu::always_inline]] inline __m128i blockError(__m128i input, __m128i previous) {
    constexpr char tooShort = 1 << 0;  // a lead or ASCII, then a lead or ASCII where a continuation was due
    constexpr char tooLong = 1 << 1;   // ASCII, then a continuation
    constexpr char overlong3 = 1 << 2; // E0, then 80..9F
    constexpr char tooLarge = 1 << 3;  // F4..FF, then 90..BF
    constexpr char surrogate = 1 << 4; // ED, then A0..BF
    constexpr char overlong2 = 1 << 5; // C0 or C1, then a continuation
    constexpr char tooLarge1000 = 1 << 6;   // F5..FF, then 80..8F
    constexpr char overlong4 = 1 << 6;      // F0, then 80..8F
    constexpr char twoConts = char(1 << 7); // a continuation, then a continuation (right only after a lead)
    constexpr char carry = tooShort | tooLong | twoConts;
    constexpr char large = carry | tooLarge | tooLarge1000;
    constexpr char continuation = tooLong | overlong2 | twoConts;
    const __m128i firstHigh = _mm_setr_epi8(tooLong, tooLong, tooLong, tooLong, tooLong, tooLong, tooLong, tooLong,
                                            twoConts, twoConts, twoConts, twoConts, tooShort | overlong2, tooShort,
                                            tooShort | overlong3 | surrogate,
                                            tooShort | tooLarge | tooLarge1000 | overlong4);
    const __m128i firstLow = _mm_setr_epi8(carry | overlong3 | overlong2 | overlong4, carry | overlong2, carry, carry,
                                           carry | tooLarge, large, large, large, large, large, large, large, large,
                                           large | surrogate, large, large);
    const __m128i secondHigh = _mm_setr_epi8(tooShort, tooShort, tooShort, tooShort, tooShort, tooShort, tooShort,
                                             tooShort, continuation | overlong3 | tooLarge1000 | overlong4,
                                             continuation | overlong3 | tooLarge, continuation | surrogate | tooLarge,
                                             continuation | surrogate | tooLarge, tooShort, tooShort, tooShort,
                                             tooShort);
    const __m128i lowHalf = _mm_set1_epi8(0x0F);
    const __m128i before1 = _mm_alignr_epi8(input, previous, 15);
    const __m128i flags = _mm_and_si128(
        _mm_and_si128(_mm_shuffle_epi8(firstHigh, _mm_and_si128(_mm_srli_epi16(before1, 4), lowHalf)),
                      _mm_shuffle_epi8(firstLow, _mm_and_si128(before1, lowHalf))),
        _mm_shuffle_epi8(secondHigh, _mm_and_si128(_mm_srli_epi16(input, 4), lowHalf)));
    // 0x80 where byte 2 or 3 of a three- or four-byte character stands.
    const __m128i third = _mm_subs_epu8(_mm_alignr_epi8(input, previous, 14), _mm_set1_epi8(char(0xE0 - 0x80)));
    const __m128i fourth = _mm_subs_epu8(_mm_alignr_epi8(input, previous, 13), _mm_set1_epi8(char(0xF0 - 0x80)));
    const __m128i due = _mm_and_si128(_mm_or_si128(third, fourth), _mm_set1_epi8(char(0x80)));
    return _mm_xor_si128(due, flags);
}

// The whole text, in blocks of 16 bytes; SSSE3 is checked by the caller.
[[gnu::target("ssse3")]] bool wellFormedBy16(const uint8_t* s, std::size_t n) {
    __m128i previous = _mm_setzero_si128(), error = _mm_setzero_si128();
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i input = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        error = _mm_or_si128(error, blockError(input, previous));
        previous = input;
    }
    if (i < n) {
        uint8_t tail[16] = {};
        std::memcpy(tail, s + i, n - i);
        const __m128i input = _mm_loadu_si128(reinterpret_cast<const __m128i*>(tail));
        error = _mm_or_si128(error, blockError(input, previous));
        previous = input;
    }
    // A character cut at the end is followed by what cannot continue it.
    error = _mm_or_si128(error, blockError(_mm_setzero_si128(), previous));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(error, _mm_setzero_si128())) == 0xFFFF;
}
#endif

const icu::Normalizer2* nfcNormalizer() {
    UErrorCode status = U_ZERO_ERROR;
    static const icu::Normalizer2* instance = icu::Normalizer2::getNFCInstance(status);
    return instance;
}

} // namespace

bool Unicode::isWellFormed(std::string_view text) {
#if defined(__x86_64__)
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    if (text.size() >= 16 && ssse3)
        return wellFormedBy16(bytes(text), text.size());
#endif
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
