// ui/RtlText.cpp — which fix a text gets, the Hebrew line reversal, and the per-line Arabic fix of a label.
#include "ui/RtlText.h"

#include <algorithm>
#include <vector>

#include "platform/text/RightToLeft.h"
#include "platform/text/Unicode.h"
#include "ui/FontManager.h"
#include "ui/LanguageDetection.h"

namespace vendrel {

// Keeps the logical text in the label and computes the visual form when it is read. text() goes
// through displayedText(), which picks Hebrew reversal, Arabic shaping or no change;
// runRTLSupport() makes that choice for loose strings, without a layout. The layout is passed as a
// callback, so only Arabic text without Hebrew letters pays for it here.
std::string RtlText::text() const {
    return displayedText(storedText(), active, [this] { return Lines(layout().lines); });
}

void RtlText::setText(std::string text) {
    Label::setText(std::move(text));
    if (FontManager::instance)
        FontManager::instance->setFont(*this);
}

std::string RtlText::runRTLSupport(std::string_view str) {
    if (str.empty())
        return {};
    // Arabic wins here for a mixed text, while displayedText() tests Hebrew first.
    if (LanguageDetection::hasArabicCharacters(str))
        return plat::RightToLeft::shapeArabic(str);
    if (LanguageDetection::hasHebrewCharacters(str))
        return correctHewbrew(str);
    return std::string(str);
}

std::string RtlText::reverse(std::string_view s) {
    return plat::RightToLeft::reverseCharacters(s);
}

// "ab\ncd" becomes "ba\ndc\n", and an empty text becomes a single line feed.
std::string RtlText::correctHewbrew(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 1);
    for (std::size_t start = 0;;) {
        // On the last line find() returns npos, which min() turns into the text size, and that
        // ends the loop.
        const std::size_t end = std::min(text.find(LineEnding, start), text.size());
        out += reverse(text.substr(start, end - start));
        out.push_back(LineEnding);
        if (end == text.size())
            return out;
        start = end + 1;
    }
}

std::string RtlText::displayedText(std::string_view stored, bool active, const std::function<Lines()>& layOut) {
    if (!active)
        return std::string(stored);
    if (LanguageDetection::hasHebrewCharacters(stored))
        return correctHewbrew(stored);
    if (!LanguageDetection::hasArabicCharacters(stored))
        return std::string(stored);
    return shapeLaidOutLines(stored, layOut());
}

std::string RtlText::shapeLaidOutLines(std::string_view stored, Lines lines) {
    if (lines.size() < 2)
        return plat::RightToLeft::shapeArabic(stored);
    // Made valid first, so that counting lead bytes counts code points.
    const std::string text = plat::Unicode::toValidUtf8(stored);
    // Byte offset where each code point starts, then the end of the text.
    std::vector<std::size_t> starts;
    starts.reserve(text.size() + 1);
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    // The closing entry lets a line's end be looked up like its start: "aé" gives 0, 1, 3 for 2
    // characters.
    starts.push_back(text.size());
    const std::size_t characters = starts.size() - 1;

    std::string joined;
    joined.reserve(text.size() + lines.size());
    // Indices come from the layout as ints; a negative one counts as 0.
    auto atLeastZero = [](int value) { return std::size_t(std::max(value, 0)); };
    for (const plat::TextLayout::Line& line : lines) {
        const std::size_t first = std::min(atLeastZero(line.firstCharacterIndex), characters);
        // With 5 characters, a line at 3 claiming 10 is cut to 2; limiting the count before adding
        // keeps the end within the table.
        const std::size_t end = first + std::min(atLeastZero(line.characterCount), characters - first);
        joined.append(text, starts[first], starts[end] - starts[first]);
        if (!joined.empty() && joined.back() != '\n' && joined.back() != '\r')
            joined.push_back(LineEnding);
    }
    return plat::RightToLeft::shapeArabic(joined);
}

} // namespace vendrel
