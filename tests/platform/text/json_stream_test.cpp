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
