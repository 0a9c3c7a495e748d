// Unicode helpers: NFC, trimming by White_Space, UTF-16 counting and conversion, ill-formed input.
#include "platform/text/Unicode.h"

#include <gtest/gtest.h>
#include <unicode/utf8.h>

#include <string>
#include <vector>

namespace plat {
namespace {

TEST(Unicode, NfcComposesAndReplacesIllFormedBytes) {
    const std::pair<std::string, std::string> cases[] = {
        {"abc", "abc"},
        {"e\xCC\x81", "\xC3\xA9"}, // e + combining acute
        {"\xC3\xA9", "\xC3\xA9"},
        {"\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB", "\xED\x95\x9C"}, // Hangul jamo to one syllable
        {"\xE2\x84\xAB", "\xC3\x85"},                             // angstrom sign to A with ring
        {"\xEF\xAC\x81", "\xEF\xAC\x81"}, // the fi ligature is NFC already (only NFKC splits it)
        {"a\xFFz", "a\xEF\xBF\xBDz"},
        {"e\xCC", "e\xEF\xBF\xBD"}, // truncated sequence
        {"", ""},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(Unicode::nfc(text), expected) << text;
        EXPECT_TRUE(Unicode::isNfc(Unicode::nfc(text))) << text;
        EXPECT_EQ(Unicode::isNfc(text), text == expected) << text;
    }
}

TEST(Unicode, TrimRemovesWhiteSpaceAtBothEnds) {
    const std::pair<std::string, std::string> cases[] = {
        {"  a b  ", "a b"},
        {"\t\n\r\x0b\x0cz\n", "z"},
        {"\xC2\xA0z\xE3\x80\x80", "z"},                             // no-break space, ideographic space
        {"\xC2\x85z\xE2\x80\xA8\xE2\x80\xA9", "z"},                 // next line, line and paragraph separators
        {"\xE2\x80\x8Bz\xEF\xBB\xBF", "\xE2\x80\x8Bz\xEF\xBB\xBF"}, // zero-width space and BOM are not White_Space
        {"   ", ""},
        {"", ""},
        {" \xFF ", "\xFF"}, // an ill-formed byte is kept as text
        {"\xE3\x80", "\xE3\x80"},
        {"\xE3\x81\x82 ", "\xE3\x81\x82"},                // hiragana a, whose lead byte is the ideographic space's
        {"\xE1\x9A\x80\xD9\x85\xE2\x81\x9F", "\xD9\x85"}, // Ogham space mark, Arabic meem, medium math space
        {"\xE6\x97\xA5\xE6\x9C\xAC", "\xE6\x97\xA5\xE6\x9C\xAC"},
        {"\x80\x80\x80", "\x80\x80\x80"}, // continuation bytes only
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Unicode::trim(text), expected) << text;
}

TEST(Unicode, Utf16CountingAndConversion) {
    const struct {
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"abc", u"abc"},
        {"\xC3\xA9\xE2\x82\xAC", u"\u00e9\u20ac"},
        {"\xF0\x9F\x98\x80!", u"\U0001F600!"},
        {"", u""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Unicode::toUtf16(c.utf8), c.utf16);
        EXPECT_EQ(Unicode::toUtf8(c.utf16), c.utf8);
        EXPECT_EQ(Unicode::utf16Length(c.utf8), c.utf16.size());
    }
    // Ill-formed input becomes U+FFFD, one per maximal ill-formed part.
    EXPECT_EQ(Unicode::toUtf16("a\xFF\xFE"), u"a\uFFFD\uFFFD");
    EXPECT_EQ(Unicode::toUtf16("\xF0\x9F\x98"), u"\uFFFD");
    EXPECT_EQ(Unicode::utf16Length("\xF0\x9F\x98z"), 2u);
    EXPECT_EQ(Unicode::toUtf8(std::u16string(1, char16_t(0xD83D)) + u"x"), "\xEF\xBF\xBDx");
    EXPECT_EQ(Unicode::toUtf8(std::u16string(1, char16_t(0xDE00))), "\xEF\xBF\xBD");
    EXPECT_EQ(Unicode::toValidUtf8("ok\xC0\x80"), "ok\xEF\xBF\xBD\xEF\xBF\xBD"); // overlong NUL
}

// ICU's decoder as the measure of a well-formed text.
bool icuWellFormed(std::string_view text) {
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const int32_t length = int32_t(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(s, i, length, c);
        if (c < 0)
            return false;
    }
    return true;
}

TEST(Unicode, WellFormedAgreesWithIcuOnEveryShortSequence) {
    // Every one-, two- and three-byte text, and four-byte texts over every first three bytes, each alone and
    // after ASCII long enough to be skipped by words, so the boundary cases (overlong forms, surrogates, values
    // above U+10FFFF, cut sequences) are all met.
    // Prefixes of 8 and 14 bytes: texts under 16 bytes and texts cut across the 16-byte blocks of the wide check.
    const std::string prefix = "abcdefgh", longPrefix = "abcdefghijklmn";
    std::size_t disagreements = 0;
    auto check = [&](const std::string& text) {
        for (const std::string& whole : {text, prefix + text, longPrefix + text, longPrefix + text + prefix})
            disagreements += Unicode::isWellFormed(whole) != icuWellFormed(whole);
    };
    for (int a = 0; a < 256; ++a) {
        check(std::string(1, char(a)));
        for (int b = 0; b < 256; ++b) {
            check({char(a), char(b)});
            if (a >= 0xE0)
                for (int c = 0; c < 256; ++c) {
                    check({char(a), char(b), char(c)});
                    if (a >= 0xF0)
                        for (int d : {0x7F, 0x80, 0xBF, 0xC0})
                            check({char(a), char(b), char(c), char(d)});
                }
        }
    }
    EXPECT_EQ(disagreements, 0u);
}

TEST(Unicode, WellFormedAgreesWithIcuOnLongMixedTexts) {
    // Texts of up to 80 bytes made of well-formed characters of every length with, now and then, a byte out of
    // place, so errors fall at every place in and across the 16-byte blocks.
    const std::vector<std::string> pieces = {"a", "\xC3\xA9", "\xE3\x81\x82", "\xF0\x9F\x98\x80", "\xED\x9F\xBF",
                                             "\xEF\xBF\xBF", "\xF4\x8F\xBF\xBF", " ", "\x7F"};
    const std::vector<std::string> faults = {"\x80", "\xC0\xAF", "\xE0\x9F\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                                             "\xF5", "\xFF", "\xC3", "\xE3\x81", "\xF0\x9F\x98"};
    std::uint32_t random = 12345;
    auto next = [&](std::uint32_t below) {
        random = random * 1664525u + 1013904223u;
        return (random >> 8) % below;
    };
    std::size_t disagreements = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        while (text.size() < next(81))
            text += next(12) == 0 ? faults[next(std::uint32_t(faults.size()))] : pieces[next(std::uint32_t(pieces.size()))];
        disagreements += Unicode::isWellFormed(text) != icuWellFormed(text);
    }
    EXPECT_EQ(disagreements, 0u);
}

} // namespace
} // namespace plat
