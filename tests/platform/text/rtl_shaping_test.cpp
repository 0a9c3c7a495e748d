// Right-to-left routines: Arabic letters to exact presentation forms in visual order, line by line, and
// character reversal that keeps marks, emoji and flags whole.
#include "platform/text/RightToLeft.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/text/Unicode.h"
#include "tests/support/LogRecorder.h"

namespace plat {
namespace {

std::string utf8(std::u16string_view text) {
    return Unicode::toUtf8(text);
}

// UTF-16 units in hex, so a failure shows which form came out.
std::string hexUnits(std::string_view text) {
    std::string out;
    for (char16_t unit : Unicode::toUtf16(text)) {
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "%04X ", unsigned(unit));
        out += buffer;
    }
    return out;
}

TEST(RightToLeft, ShapesArabicWordsIntoPresentationFormsInVisualOrder) {
    const std::pair<std::u16string, std::u16string> cases[] = {
        // kaf teh alef beh: initial, medial, final (alef does not join onwards), isolated; then reversed
        {u"\u0643\u062A\u0627\u0628", u"\uFE8F\uFE8E\uFE98\uFEDB"},
        // meem reh hah beh alef: reh ends the first join, so hah starts a new one
        {u"\u0645\u0631\u062D\u0628\u0627", u"\uFE8E\uFE92\uFEA3\uFEAE\uFEE3"},
        // seen lam alef meem: lam and alef become the one final lam-alef ligature
        {u"\u0633\u0644\u0627\u0645", u"\uFEE1\uFEFC\uFEB3"},
        // a lone lam-alef is the isolated ligature
        {u"\u0644\u0627", u"\uFEFB"},
        // a Latin word in an Arabic line keeps its own order and goes to the left
        {u"\u0645\u0631\u062D\u0628\u0627 World", u"World \uFE8E\uFE92\uFEA3\uFEAE\uFEE3"},
        // brackets are mirrored so they still enclose the word when drawn left to right
        {u"(\u0643\u062A\u0627\u0628)", u"(\uFE8F\uFE8E\uFE98\uFEDB)"},
        // digits keep their order inside a right-to-left line
        {u"\u0643\u062A\u0627\u0628 12", u"12 \uFE8F\uFE8E\uFE98\uFEDB"},
        // a vowel mark (shadda) stays a combining mark after its letter, not a spacing form beside it
        {u"\u062A\u0639\u0630\u0651\u0631", u"\uFEAD\uFEAC\u0651\uFECC\uFE97"},
    };
    for (const auto& [logical, visual] : cases)
        EXPECT_EQ(hexUnits(RightToLeft::shapeArabic(utf8(logical))), hexUnits(utf8(visual))) << hexUnits(utf8(logical));
}

TEST(RightToLeft, ShapesEachLineOnItsOwnAndKeepsLineOrder) {
    const std::string book = utf8(u"\uFE8F\uFE8E\uFE98\uFEDB"), peace = utf8(u"\uFEE1\uFEFC\uFEB3");
    const std::string bookLogical = utf8(u"\u0643\u062A\u0627\u0628"), peaceLogical = utf8(u"\u0633\u0644\u0627\u0645");
    const std::pair<std::string, std::string> cases[] = {
        {bookLogical + "\n" + peaceLogical, book + "\n" + peace},
        {bookLogical + "\r\n" + peaceLogical + "\n", book + "\r\n" + peace + "\n"},
        {"\n" + bookLogical + "\n\n" + peaceLogical, "\n" + book + "\n\n" + peace},
        // a Latin line of an Arabic text reads left to right as it was
        {"abc (1)\n" + bookLogical, "abc (1)\n" + book},
        {"", ""},
        {"a\xFF", "a\xEF\xBF\xBD"},
    };
    for (const auto& [logical, visual] : cases)
        EXPECT_EQ(hexUnits(RightToLeft::shapeArabic(logical)), hexUnits(visual)) << hexUnits(logical);
}

// ICU's measuring pass can ask for less room than the shaping takes (a presentation-form mark after a letter);
// such a line is still shaped, not handed back unshaped with a warning.
TEST(RightToLeft, ShapesALineWhoseMeasureComesShort) {
    plat::testing::LogRecorder log;
    for (const char* text : {"a\uFE7D", "243\uFE7D", "\u0644\u0627\uFE7D \u0628\u0628"}) {
        const std::string shaped = RightToLeft::shapeArabic(text);
        EXPECT_TRUE(Unicode::isWellFormed(shaped)) << text;
        EXPECT_EQ(log.count(), 0u) << text;
    }
}

// What a layout measures: the joined form of each code point in logical order, no room for the second letter
// of a lam-alef, marks as marks; nothing for a text without Arabic.
TEST(RightToLeft, GivesTheJoinedFormOfEachCodePointForMeasuring) {
    EXPECT_EQ(RightToLeft::joinedForms(utf8(u"\u0643\u062A\u0627\u0628")),
              (std::vector<char32_t>{0xFEDB, 0xFE98, 0xFE8E, 0xFE8F}));
    const std::vector<char32_t> peace = RightToLeft::joinedForms(utf8(u"\u0633\u0644\u0627\u0645 1"));
    ASSERT_EQ(peace.size(), 6u);
    EXPECT_EQ(std::count(peace.begin(), peace.end(), char32_t(0xFEFC)), 1);
    EXPECT_EQ(std::count(peace.begin(), peace.end(), char32_t(0)), 1);
    EXPECT_EQ(peace[4], U' ');
    EXPECT_EQ(RightToLeft::joinedForms(utf8(u"\u0630\u0651"))[1], U'\u0651');
    EXPECT_TRUE(RightToLeft::joinedForms("plain text \u05E9\u05DC\u05D5\u05DD").empty());
}

TEST(RightToLeft, ReversesWholeCharacters) {
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"abc 12", u"21 cba"},
        // shin with qamats and shin dot, lamed, vav with holam, final mem: the points stay on their letters
        {u"\u05E9\u05B8\u05C1\u05DC\u05D5\u05B9\u05DD", u"\u05DD\u05D5\u05B9\u05DC\u05E9\u05B8\u05C1"},
        // an emoji outside the Basic Multilingual Plane is not split into its two UTF-16 halves
        {u"\u05D0\U0001F600\u05D1", u"\u05D1\U0001F600\u05D0"},
        // a flag, a thumb with a skin tone and a family joined by zero-width joiners each move as one
        {u"a\U0001F1EE\U0001F1F1b", u"b\U0001F1EE\U0001F1F1a"},
        {u"a\U0001F44D\U0001F3FDb", u"b\U0001F44D\U0001F3FDa"},
        {u"a\U0001F468\u200D\U0001F469\u200D\U0001F467b", u"b\U0001F468\u200D\U0001F469\u200D\U0001F467a"},
        {u"a\r\nb", u"b\r\na"},
        {u"", u""},
    };
    for (const auto& [text, reversed] : cases)
        EXPECT_EQ(hexUnits(RightToLeft::reverseCharacters(utf8(text))), hexUnits(utf8(reversed)))
            << hexUnits(utf8(text));
    EXPECT_EQ(RightToLeft::reverseCharacters(std::string("a\xFF") + "z"), "z\uFFFDa");
}

} // namespace
} // namespace plat
