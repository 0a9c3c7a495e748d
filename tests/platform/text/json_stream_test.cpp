// Reading JSON token by token from a source that hands out a few bytes at a time: the same tokens as from the
// whole text, whatever the cut, and a failing source told apart from a bad text.
#include "platform/text/JsonStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plat {
namespace {

// Every token with its key and text, one line each, ending in "Done" or "Failed".
std::string tokensOf(JsonStream& stream) {
    std::string out;
    for (;;) {
        JsonStream::Token token = stream.next();
        out +=
            std::to_string(int(token)) + " [" + std::string(stream.key()) + "] [" + std::string(stream.text()) + "]\n";
        if (token == JsonStream::Token::Done || token == JsonStream::Token::Failed)
            return out;
    }
}

JsonStream::Token finalToken(JsonStream& stream) {
    JsonStream::Token token;
    while ((token = stream.next()) != JsonStream::Token::Done && token != JsonStream::Token::Failed) {
    }
    return token;
}

// A source handing out at most `step` bytes of `text` per call.
JsonStream::Source piecesOf(const std::string& text, std::size_t step) {
    return [text, step, at = std::size_t(0)](char* into, std::size_t room) mutable {
        const std::size_t n = std::min({step, room, text.size() - at});
        text.copy(into, n, at);
        at += n;
        return std::ptrdiff_t(n);
    };
}

TEST(JsonStream, AnyCutGivesTheTokensOfTheWholeText) {
    const std::string longText(100, 'x');
    const std::vector<std::string> documents = {
        R"({"folders":[ {"name":"A","cards":[{"front":"x","bookmarked":true,"colorID":-1}]}],"n":12})",
        "\xEF\xBB\xBF{\"a\":\"b\"}",                                     // a byte order mark
        R"(["a\"b\\c","\u00e9\uD83D\uDE00","\uD800x","\q\u12","x\ny"])", // escapes, surrogates, bad escapes
        "[\"\\\n\"\", \"\\\r\nu0041\", 1\n2, tRUE, FALSE]",              // line breaks inside escapes and bare tokens
        "{\"k\xFF\":\"\xC3\",\"\xE2\x82\":\"a\xC3\n\xA9\"}",             // ill-formed UTF-8 in keys and texts
        "{\"a\":\"\",\"b\":\"\xC3\",\"c\":\"\",\"d\xFF\":\"\"}",         // the same in plain members after the first
        "{\"" + longText + "\":\"" + longText + longText + "\"}",        // tokens longer than the buffer
        "[[],{},[[{}]], {\"a\":[]} ]",
        "12",
        " [1.5e3, -0, .5, 5.] ",
        // failures
        "",
        "[1,]",
        "{\"a\" 1}",
        "[1 2]",
        "{\"a\":1",
        "\"open",
        "[1]x",
        "nul",
        "[\"a\\",
        "{,}",
    };
    for (const std::string& document : documents) {
        JsonStream whole(document);
        const std::string expected = tokensOf(whole);
        for (std::size_t step : {1, 2, 3, 7, 16, 64}) {
            JsonStream stream(piecesOf(document, step), 16);
            EXPECT_EQ(tokensOf(stream), expected) << document << " in pieces of " << step;
            EXPECT_FALSE(stream.readFailed());
        }
    }
}

// A token as a reader of values sees it: texts, numbers and flags alike as their key and text.
std::string valueLine(JsonStream::Token token, std::string_view key, std::string_view text) {
    const bool scalar = token == JsonStream::Token::Text || token == JsonStream::Token::Number ||
                        token == JsonStream::Token::Bool;
    return (scalar ? std::string("value") : std::to_string(int(token))) + " [" + std::string(key) + "] [" +
           std::string(text) + "]\n";
}

// The values of every token, with objects' first members taken at once through plainMembers when `atOnce`.
std::string valuesOf(JsonStream& stream, const JsonStream::MemberKeys* atOnce,
                     const std::vector<std::string_view>& names) {
    std::string out;
    for (;;) {
        JsonStream::Token token = stream.next();
        out += valueLine(token, stream.key(), stream.text());
        if (token == JsonStream::Token::Done || token == JsonStream::Token::Failed)
            return out;
        if (token == JsonStream::Token::Object && atOnce) {
            std::vector<std::string_view> values(atOnce->size());
            const std::size_t taken = stream.plainMembers(*atOnce, values.data());
            for (std::size_t i = 0; i < taken; ++i)
                out += valueLine(JsonStream::Token::Text, names[i], values[i]);
        }
    }
}

TEST(JsonStream, MembersTakenAtOnceReadAsTheyDoOneByOne) {
    const std::vector<std::string_view> names = {"front", "back", "memo", "colorID"};
    const JsonStream::MemberKeys keys(names);
    const std::string padding(80, ' '); // the members lie whole in the buffer, not at its very end
    const std::vector<std::string> documents = {
        R"([{"front":"a","back":"b","memo":"","colorID":-1},{"front":"c","back":"d","memo":"m","colorID":-2}])",
        R"([{"front":"a\"b\\c\n","back":"x\u00e9y","memo":"\q"}])", // escapes decoded in place
        "[{\"front\":\"a\nb\",\"back\":\"\\\r\nn\",\"memo\":\"\"}]",  // raw line breaks dropped, also in escapes
        R"([{"front":"a","memo":"skipped back","back":"b"}])",         // out of order: the rest one by one
        R"([{"front" :"a","back":"b"}, {"front":"a", "back":"b"}, {"back":"b"}])", // blanks end the run
        R"([{"front":"a","back":-1e3,"memo":true,"colorID":7}])",      // numbers and flags among texts
        R"([{"front":"a","back":{"x":"y"},"memo":"m"}])",              // a container where a text goes
        R"([{"front":"a","front":"b","back":"c"}])",                   // a repeated key
        "[{\"front\":\"\xC3\",\"back\":\"\xE2\x82\xAC\",\"memo\":\"a\xFF\"}]", // ill-formed UTF-8
        R"([{"front":"a","back":"b",}])",                              // failures after members taken
        R"([{"front":"a","back":"b" "memo":"c"}])",
        R"([{"front":"a","back":1x}])",
        R"([{"front":"unclosed}])",
    };
    for (const std::string& body : documents) {
        const std::string document = body + padding;
        JsonStream oneByOne(document), whole(document);
        const std::string expected = valuesOf(oneByOne, nullptr, names);
        EXPECT_EQ(valuesOf(whole, &keys, names), expected) << document;
        for (std::size_t step : {1, 3, 16, 64, 4096}) {
            JsonStream stream(piecesOf(document, step), 16);
            EXPECT_EQ(valuesOf(stream, &keys, names), expected) << document << " in pieces of " << step;
        }
    }
}

TEST(JsonStream, FailingSourceIsToldFromABadText) {
    int calls = 0;
    JsonStream stream(
        [&](char* into, std::size_t) -> std::ptrdiff_t {
            if (calls++ > 0)
                return -1;
            std::string("[\"a\",").copy(into, 5);
            return 5;
        },
        16);
    EXPECT_EQ(stream.next(), JsonStream::Token::Array);
    EXPECT_EQ(stream.next(), JsonStream::Token::Text);
    EXPECT_EQ(stream.next(), JsonStream::Token::Failed);
    EXPECT_TRUE(stream.readFailed());

    JsonStream bad(piecesOf("[\"a\",]", 3), 16);
    EXPECT_EQ(finalToken(bad), JsonStream::Token::Failed);
    EXPECT_FALSE(bad.readFailed());
}

TEST(JsonStream, DepthIsHeldToTheLimit) {
    const std::string deep = std::string(1000, '[') + std::string(1000, ']');
    const std::string deeper = "[" + deep + "]";
    JsonStream atLimit(piecesOf(deep, 100), 64), overLimit(piecesOf(deeper, 100), 64);
    EXPECT_EQ(finalToken(atLimit), JsonStream::Token::Done);
    EXPECT_EQ(finalToken(overLimit), JsonStream::Token::Failed);
}

TEST(JsonStream, SkippingAContainerLeavesTheReaderAfterIt) {
    JsonStream stream(piecesOf(R"({"skip":{"a":[1,{"b":"]"}]},"next":"x"})", 4), 16);
    ASSERT_EQ(stream.next(), JsonStream::Token::Object);
    ASSERT_EQ(stream.next(), JsonStream::Token::Object);
    EXPECT_TRUE(stream.skipContainer());
    EXPECT_EQ(stream.next(), JsonStream::Token::Text);
    EXPECT_EQ(stream.key(), "next");
    EXPECT_EQ(stream.text(), "x");
}

} // namespace
} // namespace plat
