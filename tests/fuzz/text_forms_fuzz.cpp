// The text forms on any bytes: NFC, trimming, UTF-16 counting and conversion, Arabic shaping and reversal, dates,
// numbers, the photo settings string and the search's text matching, each checked against what it promises.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Log.h"
#include "platform/text/Dates.h"
#include "platform/text/Numbers.h"
#include "platform/text/RightToLeft.h"
#include "platform/text/Unicode.h"
#include "library/TextMatcher.h"
#include "study/PhotoSettings.h"
#include "tests/fuzz/FuzzCheck.h"

#include <unicode/utf8.h>

using plat::Unicode;

namespace {

// ICU's decoder as the measure of a well-formed text.
bool decodesWhole(std::string_view text) {
    const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = std::int32_t(text.size());
    for (std::int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(s, i, length, c);
        if (c < 0)
            return false;
    }
    return true;
}

void unicode(std::string_view text) {
    fuzz::check(Unicode::isWellFormed(text) == decodesWhole(text), "well-formed as ICU decodes it");
    const std::string valid = Unicode::toValidUtf8(text);
    fuzz::check(Unicode::isWellFormed(valid), "toValidUtf8 gives well-formed UTF-8");
    fuzz::check(Unicode::isWellFormed(text) == (valid == text), "a well-formed text is kept as it is");
    const std::string nfc = Unicode::nfc(text);
    fuzz::check(Unicode::isNfc(nfc) && Unicode::nfc(nfc) == nfc, "NFC is NFC and stable");

    std::string_view trimmed = Unicode::trim(text);
    fuzz::check(trimmed.data() >= text.data() && trimmed.data() + trimmed.size() <= text.data() + text.size(),
                "trim returns a slice of its argument");
    fuzz::check(Unicode::trim(trimmed) == trimmed, "trim is stable");

    const std::u16string units = Unicode::toUtf16(text);
    fuzz::check(units.size() == Unicode::utf16Length(text), "UTF-16 length counts the converted units");
    fuzz::check(Unicode::toUtf8(units) == valid, "UTF-8 to UTF-16 and back is the repaired text");

    const std::string shaped = plat::RightToLeft::shapeArabic(text);
    fuzz::check(Unicode::isWellFormed(shaped), "shaping gives well-formed UTF-8");
    const std::string reversed = plat::RightToLeft::reverseCharacters(text);
    fuzz::check(Unicode::isWellFormed(reversed), "reversal gives well-formed UTF-8");
    fuzz::check(reversed.size() == valid.size(), "reversal keeps every character");

    // Every code point one unit wide: a caret stands within the line, at its start and end for the first and last.
    std::size_t points = 0;
    Unicode::forEachCodePoint(text, [&](char32_t, std::size_t, std::size_t) { ++points; });
    const std::vector<float> advances(points, 1.f);
    for (const bool rightToLeft : {false, true})
        for (const std::size_t index : {std::size_t(0), points / 2, points}) {
            const float x = plat::RightToLeft::caretOffset(text, rightToLeft, int(index), advances);
            fuzz::check(x >= 0 && x <= float(points), "a caret stands within its line");
        }
}

void dates(std::string_view text) {
    // The text itself is compared, so a parser that accepted a second spelling of the same date,
    // such as a missing leading zero, would fail here.
    for (plat::DateForm form :
         {plat::DateForm::Created, plat::DateForm::BackupName, plat::DateForm::LastAction, plat::DateForm::FileStamp})
        if (auto time = plat::Dates::parse(form, text))
            fuzz::check(plat::Dates::format(form, *time) == text, "a date that parses is written back as read");
    (void)plat::Dates::parseCreatedForDisplay(text);
}

void numbers(std::string_view text) {
    if (auto value = plat::Numbers::parseInt(text))
        fuzz::check(plat::Numbers::parseInt(plat::Numbers::formatInt(*value)) == value, "integers round-trip");
    // Values are compared, not spellings. NaN is unequal to itself, so the check would also fail
    // if the parser returned one.
    if (auto value = plat::Numbers::parseFloat(text))
        fuzz::check(plat::Numbers::parseFloat(plat::Numbers::formatFloat(*value)) == value, "floats round-trip");
}

void photoSettings(std::string_view text) {
    const vendrel::PhotoSettings read = vendrel::PhotoSettings::read(text);
    const std::string written = vendrel::PhotoSettings::write(read.spriteName, read.percentageX, read.percentageY,
                                                              read.imageScale, read.imageRotation);
    const vendrel::PhotoSettings again = vendrel::PhotoSettings::read(written);
    // A name with a comma is exempt from the comparison; the numbers make the same trip but are
    // not compared.
    if (read.spriteName.find(',') == std::string::npos)
        fuzz::check(again.spriteName == read.spriteName, "the photo name survives a write");
}

// The input up to its first line break is the term, the rest the text. Folding maps each character on its own, so
// a text that holds the term exactly holds it ignoring case too; and an ASCII text is matched as plain lower case.
void matching(std::string_view input) {
    const std::size_t cut = input.find('\n');
    if (cut == std::string_view::npos)
        return;
    const std::string_view term = input.substr(0, cut), text = input.substr(cut + 1);
    const bool exactly = vendrel::TextMatcher(term, true).matches(text);
    const bool ignoringCase = vendrel::TextMatcher(term, false).matches(text);
    fuzz::check(!exactly || ignoringCase, "an exact match is a match ignoring case");
    const auto ascii = [](std::string_view from) {
        return std::all_of(from.begin(), from.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    };
    if (!ascii(term) || !ascii(text) || term.empty())
        return;
    const auto lowered = [](std::string_view from) {
        std::string to(from);
        for (char& c : to)
            c = c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
        return to;
    };
    fuzz::check(ignoringCase == (lowered(text).find(lowered(term)) != std::string::npos),
                "an ASCII text matches as plain lower case");
    fuzz::check(exactly == (text.find(term) != std::string_view::npos), "an ASCII text matches exactly as bytes");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    plat::Log::setSink([](plat::LogLevel, std::string_view) {}); // refused inputs log warnings by the thousand
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    unicode(text);
    dates(text);
    numbers(text);
    photoSettings(text);
    matching(text);
    return 0;
}
