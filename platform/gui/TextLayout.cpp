// TextLayout: greedy line filling over ICU's line-break opportunities.
#include "platform/gui/TextLayout.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <climits>
#include <memory>

#include "platform/scene/Log.h"
#include "platform/text/RightToLeft.h"
#include "platform/text/Unicode.h"

namespace plat {
namespace {

// Turns the text into one Glyph per code point and cuts that list into lines, each a half-open
// range of glyph indices. compute() decodes and measures the text, has markBreaks() flag the
// possible line starts when wrapping is on, and fills the lines in one forward pass. The lines are
// aligned in the box only afterwards, since the top edge depends on how many there are.
// Glyph::byte leads from an index back to the UTF-8 text.
struct Glyph {
    char32_t codePoint;
    std::size_t byte;
    float advance;
    bool breakBefore = false; // a line may start here
    bool clusterStart = true; // a character starts here, not a mark or joined part of the one before
};

// Goes by Unicode's White_Space property, so a tab and a no-break space count too.
bool hangs(char32_t c) {
    return c != '\n' && u_isUWhiteSpace(UChar32(c));
}

std::vector<Glyph> decode(std::string_view text, const TextLayout::Style& style, const TextMetrics& metrics) {
    const std::vector<float> advances = TextLayout::advances(text, style, metrics);
    std::vector<Glyph> glyphs;
    glyphs.reserve(advances.size());
    char32_t previous = 0;
    Unicode::forEachCodePoint(text, [&](char32_t cp, std::size_t start, std::size_t) {
        // glyphs.size() is still this code point's index here, and advances() walks the text the
        // same way, so the two lists match one to one.
        glyphs.push_back({cp, start, advances[glyphs.size()], false, !Unicode::joinsPrevious(previous, cp)});
        previous = cp;
    });
    return glyphs;
}

// Marks where a line may start: at ICU's line-break opportunities, and with `wholeWords` only those that are
// also word boundaries.
void markBreaks(std::string_view text, std::vector<Glyph>& glyphs, bool wholeWords) {
    UErrorCode status = U_ZERO_ERROR;
    static const std::unique_ptr<icu::BreakIterator> lines(
        icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
    static const std::unique_ptr<icu::BreakIterator> words(
        icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
    if (!lines || (wholeWords && !words)) {
        Log::error("no line breaker: text wraps between characters only");
        return;
    }
    // Creating the iterators may have left a failure here, as when only the word iterator is
    // missing and is not needed. ICU calls do nothing when handed a failed status, so it is
    // cleared first.
    status = U_ZERO_ERROR;
    UText* ut = utext_openUTF8(nullptr, text.data(), int64_t(text.size()), &status);
    lines->setText(ut, status);
    if (wholeWords)
        words->setText(ut, status);
    if (U_SUCCESS(status)) {
        std::size_t g = 0;
        // Boundaries in a UTF-8 UText are byte offsets in rising order, like the glyphs' own, so
        // one index serves the whole walk. The end of the text is a boundary too, but matches no
        // glyph.
        for (int32_t b = lines->first(); b != icu::BreakIterator::DONE; b = lines->next()) {
            while (g < glyphs.size() && glyphs[g].byte < std::size_t(b))
                ++g;
            if (g < glyphs.size() && glyphs[g].byte == std::size_t(b))
                glyphs[g].breakBefore = !wholeWords || words->isBoundary(b);
        }
    }
    utext_close(ut);
}

} // namespace

std::vector<float> TextLayout::advances(std::string_view text, const Style& style, const TextMetrics& metrics) {
    // Arabic is drawn joined, so it is measured joined.
    const std::vector<char32_t> joined = RightToLeft::joinedForms(text);
    std::vector<float> out;
    Unicode::forEachCodePoint(text, [&](char32_t cp, std::size_t, std::size_t) {
        const char32_t drawn = out.size() < joined.size() ? joined[out.size()] : cp;
        // A joined form of 0 marks a letter already drawn as part of another, so it takes no width
        // but keeps its entry.
        out.push_back(cp == '\n' || drawn == 0 ? 0.f : metrics.advance(drawn, style.font, style.size));
    });
    return out;
}

TextLayout TextLayout::compute(std::string_view text, const Style& style, Vec2 box, const TextMetrics& metrics) {
    TextLayout layout;
    layout.fontSize = style.size;
    layout.lineHeight = metrics.lineHeight(style.font, style.size) * style.lineSpacing;
    std::vector<Glyph> glyphs = decode(text, style, metrics);
    const std::size_t n = glyphs.size();
    const bool wrap = style.wordWrap && box.x > 0;
    if (wrap)
        markBreaks(text, glyphs, style.wholeWords);

    auto visibleWidth = [&](std::size_t from, std::size_t to) {
        while (to > from && (glyphs[to - 1].codePoint == '\n' || hangs(glyphs[to - 1].codePoint)))
            --to;
        float width = 0;
        for (std::size_t i = from; i < to; ++i)
            width += glyphs[i].advance;
        return width;
    };
    auto emit = [&](std::size_t from, std::size_t to) {
        Line line;
        line.firstCharacterIndex = int(from);
        line.characterCount = int(to - from);
        line.firstByte = from < n ? glyphs[from].byte : text.size();
        line.byteCount = (to < n ? glyphs[to].byte : text.size()) - line.firstByte;
        line.width = visibleWidth(from, to);
        layout.lines.push_back(line);
    };

    std::size_t lineStart = 0, lastBreak = 0, hardStart = 0;
    float width = 0; // of everything from lineStart on
    for (std::size_t i = 0; i < n; ++i) {
        const Glyph& glyph = glyphs[i];
        if (glyph.codePoint == '\n') {
            emit(lineStart, i + 1);
            layout.preferredWidth = std::max(layout.preferredWidth, visibleWidth(hardStart, i));
            lineStart = lastBreak = hardStart = i + 1;
            width = 0;
            continue;
        }
        if (wrap && glyph.breakBefore && i > lineStart)
            lastBreak = i;
        // White space never causes a wrap, yet its advance counts in width. With a box 50 wide and
        // advances of 10, "aaa bbb" reaches 50 at the first b; the second would make 60, so the
        // line is cut at index 4 with a visible width of 30, and width restarts at 10 for the b
        // moved down.
        if (wrap && !hangs(glyph.codePoint)) {
            while (i > lineStart && width + glyph.advance > box.x) {
                std::size_t at = lastBreak;
                if (at <= lineStart) { // no break opportunity on the line: the word breaks between characters
                    at = i;
                    // Backs up from a mark or joined part to the start of its character, so that
                    // the cut does not split it.
                    while (at > lineStart && !glyphs[at].clusterStart)
                        --at;
                    if (at == lineStart)
                        break; // one character wider than the box keeps its line
                    layout.brokeWord = true;
                }
                emit(lineStart, at);
                lineStart = at;
                width = 0;
                for (std::size_t k = lineStart; k < i; ++k)
                    width += glyphs[k].advance;
            }
        }
        width += glyph.advance;
    }
    // For "a\n" the loop ends with lineStart at 2, equal to n, so it is the second test that adds
    // the empty last line.
    if (lineStart < n || (n > 0 && glyphs[n - 1].codePoint == '\n'))
        emit(lineStart, n);
    layout.preferredWidth = std::max(layout.preferredWidth, visibleWidth(hardStart, n));

    layout.preferredHeight = layout.lineHeight * float(layout.lines.size());
    // Text taller than the box gets a negative top unless aligned to the upper edge: 160 of text
    // in a box 100 tall starts at -30 when centred and at -60 when aligned to the bottom.
    const float top = (box.y - layout.preferredHeight) * verticalFraction(style.alignment);
    for (std::size_t k = 0; k < layout.lines.size(); ++k) {
        Line& line = layout.lines[k];
        line.x = (box.x - line.width) * horizontalFraction(style.alignment);
        line.top = top + layout.lineHeight * float(k);
    }
    return layout;
}

} // namespace plat
