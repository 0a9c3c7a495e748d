// ui/localisation/RtlText.h — a label that takes the chosen font whenever its text is set, and the right-to-left fix a text
// gets before it is handed to a label.
#pragma once
#include <string>
#include <string_view>

#include "platform/gui/Label.h"

namespace vendrel {

// Texts stay in logical order up to the screen: every label wraps a text first and then puts each line in visual
// order itself (Arabic shaped, Hebrew and Arabic reordered by the bidi algorithm, digits and Latin runs kept in
// their order), so wrapped right-to-left lines keep their top-to-bottom order.
class RtlText : public plat::Label {
public:
    static constexpr char LineEnding = '\n';

    bool active = true; // scene value; off shows the stored text in its logical order

    // Stores the text, then takes its font from FontManager when there is one.
    void setText(std::string text) override;

    // The text as a label is handed it. Reordering a whole text before the label wraps it would put wrapped
    // lines in reverse order, so it stays logical: the label reorders each of its lines.
    static std::string runRTLSupport(std::string_view str) { return std::string(str); }

protected:
    bool reordersRightToLeft() const override { return active; }
};

} // namespace vendrel
