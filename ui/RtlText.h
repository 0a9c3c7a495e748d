// ui/RtlText.h — a label that shows its text through the right-to-left fix, and the fix every shown text passes
// through: Arabic-script shaping, Hebrew line reversal.
#pragma once
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/gui/Label.h"

namespace vendrel {

// Texts are UTF-8 in logical order; what the fix returns is in the visual order a left-to-right renderer draws.
class RtlText : public plat::Label {
public:
    static constexpr char LineEnding = '\n';

    bool active = true; // scene value; off shows the stored text as it is

    // The stored text as the fix shows it (see displayedText).
    std::string text() const override;
    // Stores the text, then takes its font from FontManager when there is one.
    void setText(std::string text) override;

    // Arabic-script text is shaped and reordered whole; else Hebrew text is reversed line by line; else unchanged.
    static std::string runRTLSupport(std::string_view str);
    // The text with its characters in reverse order; a letter keeps its combining points, an emoji stays whole.
    static std::string reverse(std::string_view s);
    // Each line reversed on its own (digits and Latin words with it), lines kept in order, and every line,
    // the last one too, ended with a line feed.
    static std::string correctHewbrew(std::string_view text);

    using Lines = std::span<const plat::TextLayout::Line>;
    // What a label with the fix shows for its stored text. Inactive: the stored text. Hebrew is tested first
    // here: a text with Hebrew letters is reversed line by line. Arabic-script text is shaped per laid-out line,
    // so wrapped lines stay in top-to-bottom order; `layOut` lays the stored text out and is called only then.
    static std::string displayedText(std::string_view stored, bool active, const std::function<Lines()>& layOut);
    // The laid-out lines of `stored` (their first character index and character count, in code points) joined
    // with a line feed after each that does not end in one, then shaped. Fewer than two lines shape the whole
    // text; lines reaching outside the text are cut at its bounds.
    static std::string shapeLaidOutLines(std::string_view stored, Lines lines);
};

} // namespace vendrel
