// Label: best fit, the layout cache, and the shown lines: overflow, scrolling, bidi reordering per line, the
// ellipsis and the cut at the box's edges.
#include "platform/gui/Label.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/text/RightToLeft.h"
#include "platform/text/Unicode.h"

namespace plat {
namespace {

constexpr float slack = 0.5f; // canvas units a text may exceed its box by and still count as fitting
constexpr std::string_view ellipsis = "\u2026";

// A box side of 0 or less sets no limit. With word wrap the width is not compared, since lines
// break to suit it; brokeWord then tells that a word was too wide, and such a layout never fits.
bool fits(const TextLayout& laid, Vec2 box, bool wordWrap) {
    const bool tallEnough = box.y <= 0 || laid.preferredHeight <= box.y + slack;
    const bool wideEnough = wordWrap || box.x <= 0 || laid.preferredWidth <= box.x + slack;
    return !laid.brokeWord && tallEnough && wideEnough;
}

// Spaces are trimmed along with the line end, so they neither shift a centred or right-aligned
// line nor stand before an ellipsis.
std::string_view withoutLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    return line;
}

// The text without what draws nothing; tabs become spaces.
std::string drawable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    Unicode::forEachCodePoint(text, [&](char32_t cp, std::size_t byte, std::size_t length) {
        if (cp == '\t')
            out += ' ';
        else if (cp != '\n' && !Unicode::drawsNothing(cp))
            out.append(text, byte, length);
    });
    return out;
}

float widthOf(std::string_view text, const TextMetrics& metrics, const std::string& font, float size) {
    float width = 0;
    Unicode::forEachCodePoint(text,
                              [&](char32_t cp, std::size_t, std::size_t) { width += metrics.advance(cp, font, size); });
    return width;
}

// The longest start of `line` that, with "…" after it, is at most `room` wide; never cut inside a character.
std::string withEllipsis(std::string_view line, float room, const TextMetrics& metrics, const std::string& font,
                         float size) {
    // The ellipsis is paid for first. With room 50, an ellipsis of 10 and letters of 15, the sum
    // runs 25, 40, 55, so two letters stay. If not even one fits, the ellipsis comes back alone.
    float width = widthOf(ellipsis, metrics, font, size);
    std::size_t keep = 0;
    char32_t previous = 0;
    bool full = false;
    Unicode::forEachCodePoint(line, [&](char32_t cp, std::size_t byte, std::size_t length) {
        if (full)
            return;
        width += metrics.advance(cp, font, size);
        // A code point that joins the one before it is kept even past the room, so a base
        // character never loses its marks.
        if (width > room && !Unicode::joinsPrevious(previous, cp)) {
            full = true;
            return;
        }
        keep = byte + length;
        previous = cp;
    });
    return std::string(withoutLineEnd(line.substr(0, keep))) + std::string(ellipsis);
}

} // namespace

void Label::setText(std::string text) {
    // Equal text returns early and keeps the scroll position; a real change bumps the version,
    // which lets layout() notice it without comparing strings.
    if (text == text_)
        return;
    text_ = std::move(text);
    scrollOffset = {};
    ++textVersion_;
}

TextLayout::Style Label::style(float size) const {
    return {font, size, lineSpacing, wordWrap, alignment, bestFit};
}

// Tries the full size first, then the smallest, and searches between them only when the first
// fails and the second fits.
TextLayout Label::fit(Vec2 box) const {
    const TextMetrics& metrics = TextMetrics::current();
    TextLayout largest = TextLayout::compute(text_, style(fontSize), box, metrics);
    // The floor is at least 1 and never above fontSize unless fontSize itself is below 1; in that
    // case the full-size layout is returned.
    const float smallest = std::max(1.f, std::min(minFontSize, fontSize));
    if (!bestFit || smallest >= fontSize || fits(largest, box, wordWrap))
        return largest;
    TextLayout best = TextLayout::compute(text_, style(smallest), box, metrics);
    if (!fits(best, box, wordWrap))
        return best; // nothing fits: the smallest size, clipped, scrolled or cut short
    // Whole sizes between the one that fits and the one that does not.
    float low = smallest, high = fontSize;
    // Halves the range, keeping low as a size that fits and high as one that does not. From 10 to
    // 40 with 26 the largest fit, it tries 25, 32, 28, 26 and 27.
    while (std::floor(high) - std::ceil(low) >= 1) {
        const float middle = std::floor((low + high) / 2);
        // Between neighbours such as 26 and 27 the middle rounds down to low again; without this
        // exit the loop would not end.
        if (middle <= low)
            break;
        TextLayout tried = TextLayout::compute(text_, style(middle), box, metrics);
        if (fits(tried, box, wordWrap)) {
            low = middle;
            best = std::move(tried);
        } else {
            high = middle;
        }
    }
    return best;
}

const TextLayout& Label::layout() const {
    const Vec2 box = rectTransform().rect().size();
    const unsigned generation = TextMetrics::generation();
    // Every input of the layout is compared here. A new property that affects layout must be added
    // both to this test and to the stored values below, or labels keep a stale layout.
    const bool same = laidOut_ && laidGeneration_ == generation && laidBox_ == box &&
                      laidTextVersion_ == textVersion_ && laidStyle_.font == font && laidStyle_.size == fontSize &&
                      laidStyle_.lineSpacing == lineSpacing && laidStyle_.wordWrap == wordWrap &&
                      laidStyle_.alignment == alignment && laidBestFit_ == bestFit && laidMinSize_ == minFontSize;
    if (!same) {
        laidStyle_ = style(fontSize);
        laidBestFit_ = bestFit;
        laidMinSize_ = minFontSize;
        laidTextVersion_ = textVersion_;
        laidBox_ = box;
        laidGeneration_ = generation;
        laidOut_ = true;
        layout_ = fit(box);
        // Tells showLines() that its lines are out of date, even when only the box or the metrics
        // changed.
        ++layoutVersion_;
    }
    return layout_;
}

Vec2 Label::shownOffset() const {
    showLines();
    return shownOffset_;
}

const std::vector<Label::ShownLine>& Label::shownLines() const {
    showLines();
    return shown_;
}

void Label::showLines() const {
    // Must come first: it refreshes laidBox_ and layoutVersion_, which the rest of this method
    // reads.
    const TextLayout& laid = layout();
    const bool reorders = reordersRightToLeft();
    if (shownValid_ && shownLayoutVersion_ == layoutVersion_ && shownScroll_ == scrollOffset &&
        shownOverflow_ == overflow && shownReordered_ == reorders)
        return;
    shownValid_ = true;
    shownLayoutVersion_ = layoutVersion_;
    shownScroll_ = scrollOffset;
    shownOverflow_ = overflow;
    shownReordered_ = reorders;
    shown_.clear();

    const Vec2 box = laidBox_;
    const TextMetrics& metrics = TextMetrics::current();
    const float size = laid.fontSize;
    float widest = 0;
    for (const TextLayout::Line& line : laid.lines)
        widest = std::max(widest, line.width);
    // A text taller than its box shows from its top line; scrolling moves it within its extent.
    Vec2 offset;
    // A first line at -30, above the box, gives an offset of 30 and lands at 0.
    if (!laid.lines.empty() && laid.preferredHeight > box.y)
        offset.y = -laid.lines.front().top;
    if (overflow == Overflow::Scroll) {
        // Text 300 high in a box of 100 scrolls by at most 200. When the text is shorter than the
        // box the limit turns negative and the outer max makes it 0.
        offset.y -= std::max(0.f, std::min(scrollOffset.y, laid.preferredHeight - box.y));
        offset.x = -std::max(0.f, std::min(scrollOffset.x, widest - box.x));
    }
    shownOffset_ = offset;

    // Each paragraph's direction, by its first byte.
    std::unordered_map<std::size_t, Direction> directions;
    // Lines wrapped from one paragraph share a map entry, so its text is examined once and they
    // all get the same direction.
    auto direction = [&](std::size_t firstByte) {
        const std::size_t start = paragraphStart(firstByte);
        auto [at, made] = directions.try_emplace(start);
        if (made)
            at->second = paragraphDirection(start);
        return at->second;
    };

    const std::size_t count = laid.lines.size();
    for (std::size_t k = 0; k < count; ++k) {
        const TextLayout::Line& line = laid.lines[k];
        const float top = line.top + offset.y, bottom = top + laid.lineHeight;
        // Scrolling keeps lines that show only in part. The other modes want whole lines, but take
        // the first one regardless, so a box lower than one line still shows something.
        const bool inside = overflow == Overflow::Scroll ? bottom > 0 && top < box.y
                                                         : (top >= -slack && bottom <= box.y + slack) || shown_.empty();
        if (!inside) {
            if (top >= box.y)
                break;
            continue;
        }
        std::string_view logical = withoutLineEnd(std::string_view(text_).substr(line.firstByte, line.byteCount));
        // Declared outside the branch because logical may view it until the visual line is built.
        std::string cut;
        const bool lastShown = k + 1 == count || (overflow != Overflow::Scroll &&
                                                  laid.lines[k + 1].top + offset.y + laid.lineHeight > box.y + slack);
        if (overflow == Overflow::Ellipsis) {
            const std::size_t end = line.firstByte + line.byteCount;
            // Leftover blanks and line feeds do not count as missing text and bring no ellipsis.
            const bool textLeftOut =
                lastShown && end < text_.size() &&
                std::string_view(text_).substr(end).find_first_not_of(" \t\r\n") != std::string_view::npos;
            if (textLeftOut || line.width > box.x + slack) {
                cut = withEllipsis(logical, box.x, metrics, font, size);
                logical = cut;
            }
        }
        // Reordering follows the cut, so what the ellipsis replaces is the end in stored order,
        // not whatever stands at the right edge.
        std::string visual = reorders && RightToLeft::hasRightToLeft(logical)
                                 ? RightToLeft::visualLine(logical, direction(line.firstByte).rightToLeftBase)
                                 : std::string(logical);
        ShownLine shown{drawable(visual), 0, top, 0, horizontalFraction(alignment)};
        // A paragraph written right to left starts at the right, where a left-to-right one starts at the left.
        if (shown.align == 0 && reorders && direction(line.firstByte).startsRight)
            shown.align = 1;
        // Measured again, since the ellipsis and the dropped characters make line.width unusable
        // here.
        shown.width = widthOf(shown.text, metrics, font, size);
        if (shown.width <= box.x + slack) {
            // The free space is shared out by the fraction: 120 wide in 200 at 0.5 starts at 40.
            shown.x = (box.x - shown.width) * shown.align + offset.x;
        } else {
            // Wider than the box: keep what shows between its edges (a character half in shows, clipped).
            shown.x = offset.x;
            std::string kept;
            float x = offset.x, keptFrom = 0, keptTo = 0;
            bool keeping = false;
            Unicode::forEachCodePoint(shown.text, [&](char32_t cp, std::size_t byte, std::size_t length) {
                const float advance = metrics.advance(cp, font, size);
                // With box 100, offset -30 and characters of 20, those starting from -10 to 90 are
                // kept, giving x -10 and width 120. A zero-width mark stays with a kept character.
                const bool in = (x + advance > 0 && x < box.x) || (keeping && advance == 0);
                if (in) {
                    if (!keeping)
                        keptFrom = x;
                    keeping = true;
                    kept.append(shown.text, byte, length);
                    keptTo = x + advance;
                } else {
                    keeping = false;
                }
                x += advance;
            });
            shown.text = std::move(kept);
            shown.x = keptFrom;
            shown.width = keptTo - keptFrom;
        }
        shown_.push_back(std::move(shown));
        if (lastShown && overflow != Overflow::Scroll)
            break;
    }
}

// The height is measured from the first line's top, without the box's vertical placement or
// scrolling.
Vec2 Label::caretPlace(int index) const {
    const TextLayout& laid = layout();
    const float boxWidth = laidBox_.x;
    // An empty text puts the caret where the alignment would start it: the left edge, the middle
    // or the right edge.
    Vec2 place{boxWidth * horizontalFraction(alignment), 0};
    if (laid.lines.empty())
        return place;
    // The line holding the caret: the last one starting at or before it (a caret after a line feed starts the next).
    const TextLayout::Line* holding = nullptr;
    for (const TextLayout::Line& line : laid.lines) {
        if (line.firstCharacterIndex > index)
            break;
        holding = &line;
    }
    return holding ? Vec2{caretX(*holding, index), holding->top - laid.lines.front().top} : place;
}

std::size_t Label::paragraphStart(std::size_t byte) const {
    // Byte 0 is handled apart because byte - 1 would wrap round and search the whole text. In
    // "ab\ncd", byte 4 finds the feed at 2 and gives 3; the feed itself belongs to the paragraph
    // it ends.
    const std::size_t lineFeed = byte == 0 ? std::string::npos : text_.rfind('\n', byte - 1);
    return lineFeed == std::string::npos ? 0 : lineFeed + 1;
}

Label::Direction Label::paragraphDirection(std::size_t start) const {
    // The last paragraph has no line feed, so npos is brought down to the text's size.
    const std::size_t end = std::min(text_.find('\n', start), text_.size());
    const std::string_view paragraph = std::string_view(text_).substr(start, end - start);
    return {RightToLeft::rightToLeftParagraph(paragraph), RightToLeft::startsRightToLeft(paragraph)};
}

float Label::caretX(const TextLayout::Line& line, int index) const {
    const std::string_view text = std::string_view(text_).substr(line.firstByte, line.byteCount);
    // Uses the size the layout settled on, which best fit may have made smaller than fontSize.
    const std::vector<float> advances = TextLayout::advances(text, style(layout().fontSize), TextMetrics::current());
    const int at = index - line.firstCharacterIndex;
    const float boxWidth = laidBox_.x;
    const float left = line.width > boxWidth + slack ? 0 : line.x; // a line wider than the box shows from its left
    if (!reordersRightToLeft() || !RightToLeft::hasRightToLeft(text)) {
        float x = left; // shown as stored
        // With left 5 and advances 10, 12 and 8, a caret two places in stands at 27. An index past
        // the line's end stops after its last advance.
        for (int k = 0; k < at && std::size_t(k) < advances.size(); ++k)
            x += advances[std::size_t(k)];
        return x;
    }
    // As showLines puts it: a left-aligned paragraph that starts right to left stands at the right.
    const Direction direction = paragraphDirection(paragraphStart(line.firstByte));
    const bool startsRight = horizontalFraction(alignment) == 0 && direction.startsRight;
    const float drawnLeft = startsRight && line.width <= boxWidth + slack ? boxWidth - line.width : left;
    return drawnLeft + RightToLeft::caretOffset(text, direction.rightToLeftBase, at, advances);
}

// Taken from the layout in the present rectangle, so with word wrap or best fit the answer can
// change when the rectangle does.
float Label::preferredSize(RectTransform::Axis axis) const {
    const TextLayout& laid = layout();
    return axis == RectTransform::Axis::Horizontal ? laid.preferredWidth : laid.preferredHeight;
}

} // namespace plat
