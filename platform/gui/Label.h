// Label: a text drawn in the object's rectangle: its layout into lines, how it fits the box, and the lines as they
// show, in visual order and cut to the box.
#pragma once
#include <string>
#include <vector>

#include "platform/gui/Graphic.h"
#include "platform/gui/TextAnchor.h"
#include "platform/gui/TextLayout.h"

namespace plat {

class Label : public Graphic {
public:
    // What happens to the text that does not fit the box.
    enum class Overflow {
        Clip,     // only the lines that fit show, from the top when the text is taller than the box
        Ellipsis, // as Clip, and the last line shown ends with "…" when text is left out
        Scroll,   // the text moves under the box by scrollOffset and is cut at its edges
    };

    std::string font = "sans"; // a font id the backend knows ("sans", "serif") or a font file's name
    float fontSize = 36;       // with best fit, the largest size
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    bool richText = false; // markup is for the renderer; the layout counts its characters like any others
    bool wordWrap = true;
    // Best fit: the size steps down from fontSize, no lower than minFontSize, until the text fits the box with
    // every word whole on its line; a word breaks inside only when it is wider than a line at minFontSize.
    bool bestFit = false;
    float minFontSize = 24;
    Overflow overflow = Overflow::Clip;
    Vec2 scrollOffset; // Scroll: x moves the text left, y moves it up; kept within the text's extent when drawn

    // A line as it shows: its text in the order it is drawn left to right (right-to-left runs reordered, Arabic
    // shaped, characters that draw nothing left out), where it starts and how wide it is, in the box's units.
    struct ShownLine {
        std::string text;
        float x = 0;     // from the box's left edge
        float top = 0;   // downwards from the box's top edge
        float width = 0; // the drawn part, by the metrics
        float align = 0; // where in the box the line sits: 0 left, 0.5 centred, 1 right
    };

    // The stored text, in logical order.
    virtual std::string text() const { return text_; }
    // A new text shows from its start.
    virtual void setText(std::string text);
    const std::string& storedText() const { return text_; }

    // The stored text laid out in the current rectangle with the installed metrics, at the fitted size; redone
    // only when one of them changed since the last call.
    const TextLayout& layout() const;
    // The size the text is laid out at: fontSize, or less under best fit.
    float shownFontSize() const { return layout().fontSize; }
    // Where the layout's lines are drawn from: line.x + offset.x, line.top + offset.y (box units, y down), once
    // overflow and scrolling moved them.
    Vec2 shownOffset() const;
    // Where a caret before code point `index` of the stored text stands, unscrolled: x from the box's left edge,
    // y the top of its line from the top of the first line.
    Vec2 caretPlace(int index) const;
    // Where a caret before code point `index` of the stored text stands on one of the layout's lines, unscrolled,
    // from the box's left edge: where the line is drawn (a paragraph written right to left starts at the right)
    // and, in a right-to-left paragraph, by the characters' visual order.
    float caretX(const TextLayout::Line& line, int index) const;
    // The lines that show inside the box, each cut to it; right-to-left lines in visual order.
    const std::vector<ShownLine>& shownLines() const;
    // Width: the widest line unwrapped; height: all lines at the current width.
    float preferredSize(RectTransform::Axis axis) const override;

protected:
    // Whether right-to-left lines are put in visual order for showing.
    virtual bool reordersRightToLeft() const { return true; }

private:
    // A paragraph's direction: its base for reordering, and whether it starts at the right.
    struct Direction {
        bool rightToLeftBase = false, startsRight = false;
    };
    // Where the paragraph holding `byte` of the stored text starts, and the direction of the one starting there.
    std::size_t paragraphStart(std::size_t byte) const;
    Direction paragraphDirection(std::size_t start) const;
    TextLayout::Style style(float size) const;
    TextLayout fit(Vec2 box) const;
    void showLines() const;

    std::string text_;
    unsigned textVersion_ = 0;
    mutable TextLayout layout_;
    mutable unsigned laidTextVersion_ = 0;
    mutable TextLayout::Style laidStyle_;
    mutable float laidMinSize_ = 0;
    mutable bool laidBestFit_ = false;
    mutable Vec2 laidBox_{-1, -1};
    mutable unsigned laidGeneration_ = 0;
    mutable bool laidOut_ = false;
    mutable unsigned layoutVersion_ = 0;

    mutable std::vector<ShownLine> shown_;
    mutable Vec2 shownOffset_;
    mutable unsigned shownLayoutVersion_ = 0;
    mutable Vec2 shownScroll_;
    mutable Overflow shownOverflow_ = Overflow::Clip;
    mutable bool shownReordered_ = false;
    mutable bool shownValid_ = false;
};

} // namespace plat
