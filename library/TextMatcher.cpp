// TextMatcher: an ASCII fast path that reads a text sixteen bytes at a time, and ICU's case folding for the rest.
#include "library/TextMatcher.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/text/Unicode.h"

namespace vendrel {
namespace {

// Folds the term once at construction, so that one matcher can be run over many texts. When case
// is ignored, ASCII texts go to a prebuilt Horspool searcher, while others are put in NFC, folded
// to UTF-16 and searched there. Both routes compare against the same folded term.
unsigned char lower(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

bool isAscii(std::string_view text) {
    const char* at = text.data();
    std::size_t left = text.size();
    std::uint64_t seen = 0;
    for (; left >= 8; at += 8, left -= 8) {
        std::uint64_t word;
        std::memcpy(&word, at, sizeof word);
        seen |= word;
    }
    for (; left > 0; --left)
        seen |= static_cast<unsigned char>(*at++);
    return (seen & 0x8080808080808080ull) == 0;
}

// Whether `text` (ASCII) holds `term` (ASCII, lower case) ignoring case. Setting bit 0x20 lowers every ASCII letter
// and confuses only a few other bytes, so it picks the places where the term's first and last bytes could stand,
// sixteen at a time; each place is then compared byte by byte.
bool containsIgnoringCase(std::string_view text, std::string_view term) {
    const std::size_t n = text.size(), m = term.size();
    if (m == 0 || m > n)
        return m == 0;
    const auto* t = reinterpret_cast<const unsigned char*>(text.data());
    const auto* w = reinterpret_cast<const unsigned char*>(term.data());
    const auto same = [&](std::size_t at) {
        for (std::size_t k = 0; k < m; ++k)
            if (lower(t[at + k]) != w[k])
                return false;
        return true;
    };
    std::size_t at = 0;
#ifdef __SSE2__
    const __m128i bit = _mm_set1_epi8(0x20), first = _mm_set1_epi8(char(w[0] | 0x20)),
                  last = _mm_set1_epi8(char(w[m - 1] | 0x20));
    for (; at + 16 + m - 1 <= n; at += 16) {
        const __m128i a = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t + at)), bit);
        const __m128i b = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t + at + m - 1)), bit);
        for (unsigned places = unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first),
                                                                        _mm_cmpeq_epi8(b, last))));
             places != 0; places &= places - 1)
            if (same(at + std::size_t(__builtin_ctz(places))))
                return true;
    }
#endif
    for (; at + m <= n; ++at)
        if ((t[at] | 0x20) == (w[0] | 0x20) && same(at))
            return true;
    return false;
}

// The folded form of `text` in `out`; `units` and `out` keep their room from call to call, so folding a card text
// allocates nothing once they have grown.
void foldInto(std::string_view text, std::u16string& units, std::u16string& out) {
    units.resize(text.size() + 1); // UTF-16 takes at most as many units as UTF-8 takes bytes
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    u_strFromUTF8WithSub(units.data(), int32_t(units.size()), &length, text.data(), int32_t(text.size()), 0xFFFD,
                         nullptr, &status);
    units.resize(U_SUCCESS(status) ? std::size_t(length) : 0);
    out.resize(units.size() * 3 + 1); // folding grows a text at most threefold
    status = U_ZERO_ERROR;
    length = u_strFoldCase(out.data(), int32_t(out.size()), units.data(), int32_t(units.size()), U_FOLD_CASE_DEFAULT,
                           &status);
    out.resize(U_SUCCESS(status) ? std::size_t(length) : 0);
}

} // namespace

TextMatcher::TextMatcher(std::string_view term, bool caseSensitive)
    : term_(plat::Unicode::nfc(term)), caseSensitive_(caseSensitive) {
    if (caseSensitive_ || term_.empty())
        return;
    std::u16string units;
    foldInto(term_, units, folded_);
    const std::string folded = plat::Unicode::toUtf8(folded_);
    asciiTerm_ = isAscii(folded);
    if (asciiTerm_)
        foldedAscii_ = folded;
}

bool TextMatcher::matches(std::string_view text) const {
    if (term_.empty() || text.empty())
        return false;
    if (isAscii(text)) {
        if (caseSensitive_)
            return text.find(term_) != std::string_view::npos;
        // ASCII folds to ASCII, so a term with other letters after folding cannot be in it.
        return asciiTerm_ && containsIgnoringCase(text, foldedAscii_);
    }
    const std::string normal = plat::Unicode::isNfc(text) ? std::string() : plat::Unicode::nfc(text);
    const std::string_view nfcText = normal.empty() ? text : std::string_view(normal);
    if (caseSensitive_)
        return nfcText.find(term_) != std::string_view::npos;
    thread_local std::u16string units, folded;
    foldInto(nfcText, units, folded);
    return folded.find(folded_) != std::u16string::npos;
}

} // namespace vendrel
