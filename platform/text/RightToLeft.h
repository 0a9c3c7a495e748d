// Right-to-left text for a left-to-right renderer: Arabic-script shaping in visual order, reversal by character.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Both routines read ill-formed UTF-8 as U+FFFD and return well-formed UTF-8.
class RightToLeft {
public:
    // Arabic letters become their joined presentation forms (lam-alef one ligature character), then each line is
    // put in visual order by the bidirectional algorithm (base direction from its first strong letter, right to left
    // when it has none; mirrored brackets; bidi controls dropped). Line breaks (LF, CR LF, CR) stay where they are,
    // so the lines keep their top-to-bottom order.
    static std::string shapeArabic(std::string_view text);

    // Whether the text holds a letter written right to left (Hebrew, Arabic script, ...) or a control that starts
    // right-to-left text; only such a line needs reordering.
    static bool hasRightToLeft(std::string_view text);
    // The base direction the bidi algorithm gives a paragraph: that of its first strong letter, right to left
    // when it has none.
    static bool rightToLeftParagraph(std::string_view paragraph);
    // Whether the paragraph's first strong letter is written right to left: such a paragraph starts at the right.
    static bool startsRightToLeft(std::string_view paragraph);
    // One laid-out line of a paragraph in visual order: Arabic letters shaped, then reordered at the paragraph's
    // base direction (mirrored brackets, bidi controls dropped), so digits and Latin runs keep their order.
    static std::string visualLine(std::string_view line, bool rightToLeftBase);

    // Where a caret before code point `index` of one laid-out line stands, from the line's left edge, each code
    // point taking its entry of `advances` (logical order) in visual order: on the trailing side of the character
    // before it (its left in a right-to-left run), or at the line's starting edge when nothing comes before it.
    static float caretOffset(std::string_view line, bool rightToLeftBase, int index, const std::vector<float>& advances);

    // The form each code point of the text takes once its Arabic letters are joined, one entry per code point, in
    // logical order: what a layout measures, since joined forms are narrower than the letters alone. The second
    // letter of a lam-alef ligature gets 0 (it takes no room of its own). Empty when the text has no Arabic letter.
    static std::vector<char32_t> joinedForms(std::string_view text);

    // The text with its characters in reverse order, a character being an extended grapheme cluster: a letter
    // with its combining marks, an emoji sequence or a flag moves as one piece and is never split.
    static std::string reverseCharacters(std::string_view text);
};

} // namespace plat
