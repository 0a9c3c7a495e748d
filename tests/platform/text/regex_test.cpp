// Regular expressions: case-insensitive matching beyond ASCII, Unicode word boundaries, byte offsets of matches,
// replacement with groups, escaping, and patterns that do not compile.
#include "platform/text/Regex.h"

#include <gtest/gtest.h>

#include "tests/support/LogRecorder.h"

namespace plat {
namespace {

// Compiles small patterns and checks what find, matches and replace make of them. No flag is
// passed for ignoring case, so that is how every Regex here behaves. A pattern or replacement that
// cannot be used is reported through the log and the calls still return normally, which is why
// some tests hold a LogRecorder.
TEST(Regex, FindsCaseInsensitivelyAtUnicodeWordBoundaries) {
    const struct {
        const char* pattern;
        const char* text;
        bool found;
    } cases[] = {
        {R"(\bhej\b)", "HEJ!", true},
        {R"(\bété\b)", "un ÉTÉ chaud", true},
        {R"(\bdobrý\b)", "DOBRÝ den", true},
        {R"([\x{0400}-\x{04FF}]+)", "ПРИВЕТ", true},
        {R"(\bthe\b)", "The cat", true},
        {R"(\bthe\b)", "other", false},
        // accented letters are word letters: no boundary inside "dobrýden" or before "máš"'s last letter
        {R"(\bdobrý\b)", "dobrýden", false},
        {R"(\bš\b)", "máš", false},
        // word segmentation keeps an apostrophe inside a word and a decimal number whole
        {R"(\bt\b)", "can't", false},
        {R"(\b14\b)", "3.14", false},
        {R"(\b\x{0219}i\b)", "tu ȘI eu", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Regex(c.pattern).find(c.text).has_value(), c.found) << c.pattern << " in " << c.text;
}

TEST(Regex, FindReportsByteOffsetsAndStartsWhereAsked) {
    const Regex accents("é+");
    const std::optional<Regex::Match> match = accents.find("caféÉ!");
    ASSERT_TRUE(match);
    // "caf" takes three bytes and é and É two each, so the match runs from 3 to 3 + 4 = 7, with
    // the end exclusive. Counting characters would give 5.
    EXPECT_EQ(match->begin, 3u);
    EXPECT_EQ(match->end, 7u);

    const Regex a("a");
    ASSERT_TRUE(a.find("aXa", 1));
    // The offset counts from the start of the text, not from the position where the search began.
    EXPECT_EQ(a.find("aXa", 1)->begin, 2u);
    EXPECT_FALSE(a.find("aXa", 3));
    // A start beyond the end of the text is allowed and simply finds nothing.
    EXPECT_FALSE(a.find("aXa", 4));
    EXPECT_FALSE(a.find(""));
}

TEST(Regex, MatchesTakesTheWholeText) {
    const Regex ab("ab");
    EXPECT_TRUE(ab.matches("AB"));
    EXPECT_FALSE(ab.matches("abc"));
    // find accepts a match anywhere inside the text, where matches would refuse the x on either
    // side.
    EXPECT_TRUE(ab.find("xaBx"));
    EXPECT_TRUE(Regex("").matches(""));
}

TEST(Regex, ReplacesEveryMatchWithGroups) {
    // \w covers É as well. The @ lies outside the group, so it is consumed by the match and
    // missing from the result.
    EXPECT_EQ(Regex(R"((\w+)@)").replace("Anna@ Émile@", "<$1>"), "<Anna> <Émile>");
    // A backslash makes the dollar literal; without it, $ starts a group reference.
    EXPECT_EQ(Regex("é").replace("ÉtÉ", R"(\$)"), "$t$");
    EXPECT_EQ(Regex("x").replace("abc", "y"), "abc");

    testing::LogRecorder log;
    // The pattern has only one group, so $2 cannot be filled in: the text comes back as it was and
    // one message is logged.
    EXPECT_EQ(Regex("(a)").replace("a", "$2"), "a");
    EXPECT_EQ(log.count(), 1u);
}

TEST(Regex, EscapedTextMatchesOnlyItself) {
    std::string ascii;
    // Runs over all printable ASCII, 0x20 to 0x7e, so every ASCII punctuation mark with a meaning
    // in patterns is escaped at least once.
    for (char c = ' '; c < 0x7f; ++c)
        ascii.push_back(c);
    for (const std::string& text : {ascii, std::string("¿Qué? (1+1) = [2]"), std::string("a.b"), std::string()}) {
        const Regex literal(Regex::escape(text));
        ASSERT_TRUE(literal.valid()) << text;
        EXPECT_TRUE(literal.matches(text)) << text;
    }
    EXPECT_FALSE(Regex(Regex::escape("a.b")).matches("axb"));
    EXPECT_FALSE(Regex(Regex::escape("a+")).matches("aa"));
}

TEST(Regex, PatternThatDoesNotCompileMatchesNothing) {
    // The recorder has to exist before the Regex, because the failure to compile is logged during
    // construction.
    testing::LogRecorder log;
    const Regex broken("(unclosed");
    EXPECT_FALSE(broken.valid());
    EXPECT_EQ(log.count(), 1u);
    EXPECT_FALSE(broken.matches("(unclosed"));
    EXPECT_FALSE(broken.find("(unclosed"));
    // The text equals the pattern's own characters, which shows that a broken pattern is not taken
    // as literal text instead.
    EXPECT_EQ(broken.replace("(unclosed", "x"), "(unclosed");
}

} // namespace
} // namespace plat
