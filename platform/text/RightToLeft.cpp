// RightToLeft: ICU's Arabic shaping and bidi reordering line by line, and grapheme reversal with ICU's break rules.
#include "platform/text/RightToLeft.h"

#include <unicode/brkiter.h>
#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/ushape.h>
#include <unicode/utext.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/scene/Log.h"
#include "platform/text/Unicode.h"

namespace plat {
namespace {

struct BidiCloser {
    void operator()(UBiDi* bidi) const { ubidi_close(bidi); }
};
using BidiPointer = std::unique_ptr<UBiDi, BidiCloser>;

// The shaper turns vowel marks into spacing forms, which a renderer sets apart from their letter; as combining
// marks again they sit on the letter.
char16_t combiningAgain(char16_t unit) {
    if (unit < 0xFE70 || unit > 0xFE7F || unit == 0xFE73 || unit == 0xFE75)
        return unit;
    return char16_t(0x064B + (unit < 0xFE73 ? (unit - 0xFE70) / 2 : (unit - 0xFE74) / 2 + 2));
}

std::u16string shapeLetters(std::u16string_view line) {
    // Grow-shrink lets each lam-alef pair become one ligature character instead of a ligature and a blank.
    const uint32_t options = U_SHAPE_LETTERS_SHAPE | U_SHAPE_TEXT_DIRECTION_LOGICAL | U_SHAPE_LENGTH_GROW_SHRINK;
    const int32_t length = int32_t(line.size());
    UErrorCode status = U_ZERO_ERROR;
    const int32_t needed = u_shapeArabic(line.data(), length, nullptr, 0, options, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) {
        Log::warning(std::string("Arabic shaping failed: ") + u_errorName(status));
        return std::u16string(line);
    }
    std::u16string shaped(std::size_t(needed), u'\0');
    status = U_ZERO_ERROR;
    int32_t written = u_shapeArabic(line.data(), length, shaped.data(), needed, options, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        // The measuring pass can come short when tashkeel and lam-alef meet; the real pass says what it needs.
        shaped.assign(std::size_t(written), u'\0');
        status = U_ZERO_ERROR;
        written = u_shapeArabic(line.data(), length, shaped.data(), written, options, &status);
    }
    if (U_FAILURE(status)) {
        Log::warning(std::string("Arabic shaping failed: ") + u_errorName(status));
        return std::u16string(line);
    }
    shaped.resize(std::size_t(written));
    for (char16_t& unit : shaped)
        unit = combiningAgain(unit);
    return shaped;
}

std::u16string visualOrder(UBiDi* bidi, const std::u16string& line, UBiDiLevel base = UBIDI_DEFAULT_RTL) {
    // By default a line without strong letters sits in an Arabic text, so it reads right to left.
    UErrorCode status = U_ZERO_ERROR;
    ubidi_setPara(bidi, line.data(), int32_t(line.size()), base, nullptr, &status);
    // Without inserted marks the visual text is never longer than the logical one.
    std::u16string visual(line.size(), u'\0');
    // A left-to-right renderer draws a combining mark on the character before it, so marks stay after their base.
    const uint16_t options = UBIDI_DO_MIRRORING | UBIDI_REMOVE_BIDI_CONTROLS | UBIDI_KEEP_BASE_COMBINING;
    const int32_t length = ubidi_writeReordered(bidi, visual.data(), int32_t(visual.size()), options, &status);
    if (U_FAILURE(status)) {
        Log::warning(std::string("bidi reordering failed: ") + u_errorName(status));
        return line;
    }
    visual.resize(std::size_t(length));
    return visual;
}

} // namespace

std::string RightToLeft::shapeArabic(std::string_view text) {
    const std::u16string logical = Unicode::toUtf16(text);
    BidiPointer bidi(ubidi_open());
    if (!bidi) {
        Log::warning("bidi reordering unavailable");
        return Unicode::toValidUtf8(text);
    }
    std::u16string visual;
    visual.reserve(logical.size());
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(logical.find_first_of(u"\r\n", start), logical.size());
        if (end > start)
            visual += visualOrder(bidi.get(), shapeLetters(std::u16string_view(logical).substr(start, end - start)));
        if (end == logical.size())
            break;
        const std::size_t breakLength = logical.compare(end, 2, u"\r\n") == 0 ? 2 : 1;
        visual.append(logical, end, breakLength);
        start = end + breakLength;
    }
    return Unicode::toUtf8(visual);
}

std::vector<char32_t> RightToLeft::joinedForms(std::string_view text) {
    bool arabic = false;
    Unicode::forEachCodePoint(text, [&](char32_t cp, std::size_t, std::size_t) {
        arabic = arabic || (cp >= 0x0600 && cp < 0x0900) || (cp >= 0xFB50 && cp < 0xFE00) || (cp >= 0xFE70 && cp < 0xFF00);
    });
    if (!arabic)
        return {};
    // Shaped as it is drawn, then matched to the logical text: the shaping keeps one unit per unit except that a
    // lam and the alef after it (marks between them kept) become one ligature.
    const std::u16string logical = Unicode::toUtf16(text);
    const std::u16string shaped = shapeLetters(logical);
    auto isAlef = [](char16_t u) { return u == 0x0622 || u == 0x0623 || u == 0x0625 || u == 0x0627; };
    std::vector<char32_t> forms;
    forms.reserve(logical.size());
    std::size_t s = 0;
    bool alefJoined = false; // a lam-alef ligature waits for its alef
    for (std::size_t i = 0; i < logical.size(); ++i) {
        const char16_t unit = logical[i];
        if (U16_IS_LEAD(unit) && i + 1 < logical.size() && U16_IS_TRAIL(logical[i + 1])) {
            forms.push_back(char32_t(U16_GET_SUPPLEMENTARY(unit, logical[i + 1])));
            ++i;
            s += 2;
            continue;
        }
        if (alefJoined && isAlef(unit)) {
            forms.push_back(0);
            alefJoined = false;
            continue;
        }
        if (s >= shaped.size())
            return {}; // the shaping did something else: measure the letters as they are
        const char16_t form = shaped[s++];
        alefJoined = alefJoined || (unit == 0x0644 && form >= 0xFEF5 && form <= 0xFEFC);
        forms.push_back(form);
    }
    return s == shaped.size() ? forms : std::vector<char32_t>{};
}

bool RightToLeft::hasRightToLeft(std::string_view text) {
    bool found = false;
    Unicode::forEachCodePoint(text, [&](char32_t cp, std::size_t, std::size_t) {
        if (found || cp < 0x0590) // nothing below Hebrew is right to left
            return;
        switch (u_charDirection(UChar32(cp))) {
        case U_RIGHT_TO_LEFT:
        case U_RIGHT_TO_LEFT_ARABIC:
        case U_RIGHT_TO_LEFT_EMBEDDING:
        case U_RIGHT_TO_LEFT_OVERRIDE:
        case U_RIGHT_TO_LEFT_ISOLATE:
            found = true;
            break;
        default:
            break;
        }
    });
    return found;
}

bool RightToLeft::rightToLeftParagraph(std::string_view paragraph) {
    const std::u16string units = Unicode::toUtf16(paragraph);
    const UBiDiDirection direction = ubidi_getBaseDirection(units.data(), int32_t(units.size()));
    return direction != UBIDI_LTR;
}

bool RightToLeft::startsRightToLeft(std::string_view paragraph) {
    if (!hasRightToLeft(paragraph))
        return false;
    const std::u16string units = Unicode::toUtf16(paragraph);
    return ubidi_getBaseDirection(units.data(), int32_t(units.size())) == UBIDI_RTL;
}

std::string RightToLeft::visualLine(std::string_view line, bool rightToLeftBase) {
    BidiPointer bidi(ubidi_open());
    if (!bidi) {
        Log::warning("bidi reordering unavailable");
        return Unicode::toValidUtf8(line);
    }
    const std::u16string logical = Unicode::toUtf16(line);
    return Unicode::toUtf8(visualOrder(bidi.get(), shapeLetters(logical), rightToLeftBase ? 1 : 0));
}

float RightToLeft::caretOffset(std::string_view line, bool rightToLeftBase, int index,
                               const std::vector<float>& advances) {
    std::vector<float> widths = advances;
    std::size_t points = 0;
    Unicode::forEachCodePoint(line, [&](char32_t, std::size_t, std::size_t) { ++points; });
    widths.resize(points, 0.f);
    const std::size_t before = std::size_t(std::clamp(index, 0, int(points)));
    BidiPointer bidi(hasRightToLeft(line) ? ubidi_open() : nullptr);
    const std::u16string units = bidi ? Unicode::toUtf16(line) : std::u16string();
    UErrorCode status = U_ZERO_ERROR;
    if (bidi)
        ubidi_setPara(bidi.get(), units.data(), int32_t(units.size()), rightToLeftBase ? 1 : 0, nullptr, &status);
    if (!bidi || U_FAILURE(status) || ubidi_getDirection(bidi.get()) == UBIDI_LTR) {
        float x = 0; // all left to right: the advances of what comes before
        for (std::size_t i = 0; i < before; ++i)
            x += widths[i];
        return x;
    }
    // Each code point's left edge, walking the line in visual order.
    std::vector<int32_t> pointOfUnit(units.size());
    for (std::size_t unit = 0, point = 0; unit < units.size(); ++point) {
        const std::size_t length = U16_IS_LEAD(units[unit]) && unit + 1 < units.size() ? 2 : 1;
        for (std::size_t k = 0; k < length; ++k)
            pointOfUnit[unit + k] = int32_t(point);
        unit += length;
    }
    std::vector<int32_t> logicalOf(units.size(), -1); // per visual unit
    ubidi_getVisualMap(bidi.get(), logicalOf.data(), &status);
    std::vector<float> left(points, -1);
    float x = 0;
    for (const int32_t logical : logicalOf) {
        if (U_FAILURE(status) || logical < 0 || std::size_t(logical) >= units.size())
            continue;
        const auto point = std::size_t(pointOfUnit[std::size_t(logical)]);
        if (point < left.size() && left[point] < 0) {
            left[point] = x;
            x += widths[point];
        }
    }
    if (before == 0)
        return rightToLeftBase ? x : 0;
    const std::size_t last = before - 1;
    std::size_t unit = 0;
    while (unit < units.size() && std::size_t(pointOfUnit[unit]) < last)
        ++unit;
    const bool rightToLeftRun = unit < units.size() && (ubidi_getLevelAt(bidi.get(), int32_t(unit)) & 1) != 0;
    const float start = std::max(0.f, left[last]);
    return rightToLeftRun ? start : start + widths[last];
}

std::string RightToLeft::reverseCharacters(std::string_view text) {
    const std::string valid = Unicode::toValidUtf8(text);
    UErrorCode status = U_ZERO_ERROR;
    // Making an iterator loads its rules, so each thread keeps one.
    thread_local std::unique_ptr<icu::BreakIterator> characters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (!characters) {
        Log::warning(std::string("character breaks unavailable: ") + u_errorName(status));
        return valid;
    }
    icu::LocalUTextPointer utf8(utext_openUTF8(nullptr, valid.data(), int64_t(valid.size()), &status));
    characters->setText(utf8.getAlias(), status);
    if (U_FAILURE(status)) {
        Log::warning(std::string("character breaks failed: ") + u_errorName(status));
        return valid;
    }
    // Over UTF-8 text the boundaries are byte offsets.
    std::vector<int32_t> boundaries;
    for (int32_t at = characters->first(); at != icu::BreakIterator::DONE; at = characters->next())
        boundaries.push_back(at);
    std::string reversed;
    reversed.reserve(valid.size());
    for (std::size_t i = boundaries.size(); i-- > 1;)
        reversed.append(valid, std::size_t(boundaries[i - 1]), std::size_t(boundaries[i] - boundaries[i - 1]));
    return reversed;
}

} // namespace plat
