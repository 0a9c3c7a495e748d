// TextLayout: a text broken into lines for a box, with each line's first character index and character count in
// code points, as labels report it and renderers draw it.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/TextAnchor.h"
#include "platform/gui/TextMetrics.h"
#include "platform/input/Vec2.h"

namespace plat {

class TextLayout {
public:
    struct Style {
        std::string font;
        float size = 36;
        float lineSpacing = 1; // times the font's line height
        bool wordWrap = true;
        TextAnchor alignment = TextAnchor::UpperLeft;
        // Lines break only where a word ends as well (so "キャンセル" stays whole though Japanese may break
        // between any two kana); a word wider than the box still breaks inside.
        bool wholeWords = false;
    };

    struct Line {
        int firstCharacterIndex = 0; // in code points from the start of the text
        int characterCount = 0;      // code points, including the spaces it ends with and the line feed that ends it
        std::size_t firstByte = 0, byteCount = 0;
        float width = 0; // without the spaces it ends with
        float x = 0;     // left edge, from the box's left edge
        float top = 0;   // top edge, downwards from the box's top edge
    };

    std::vector<Line> lines;
    float fontSize = 0;        // the size it was laid out at
    float lineHeight = 0;      // from one line's top to the next one's
    float preferredWidth = 0;  // the widest line when nothing wraps
    float preferredHeight = 0; // all the lines
    bool brokeWord = false;    // a word wider than the box was broken inside

    // Breaks at line feeds and, with word wrap and a box width above 0, where Unicode line breaking allows before
    // a line grows wider than the box; a word wider than the box breaks between whole characters (a letter keeps
    // its marks, an emoji sequence stays whole). Spaces at a line's end
    // hang past the box. An empty text has no lines; a text ending in a line feed ends with an empty line.
    static TextLayout compute(std::string_view text, const Style& style, Vec2 box, const TextMetrics& metrics);
    // Each code point's advance as the layout measures it, in logical order: Arabic in the joined forms it is
    // drawn in (the second letter of a lam-alef none), a line feed none.
    static std::vector<float> advances(std::string_view text, const Style& style, const TextMetrics& metrics);
};

} // namespace plat
