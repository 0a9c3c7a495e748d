// Writing the app's JSON text form: quoted scalars, separators, the seven escapes, left-out empty
// texts, key order, and copies of parsed values.
#include "platform/text/Json.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

// Builds Json values through chained set and push calls, dumps them and compares the exact text,
// down to the space after each comma and the padding inside array brackets. Scalars come out in
// quotes whatever they were built from, so a number is text in the output and is read back as a
// number only on request. Parsed documents enter through Json::from or Json::frozen and must dump
// in the same form as values built by hand.
TEST(JsonWriter, WritesTheQuotedForm) {
    Json body = Json::object();
    body.set("mplat", 1).set("splat", 2);
    EXPECT_EQ(body.dump(), R"({"mplat":"1", "splat":"2"})");

    Json nested = Json::object();
    nested.set("list", Json::array().push("a").push(Json::object().set("n", -3)).push(Json::array()));
    nested.set("none", Json::object());
    EXPECT_EQ(nested.dump(), R"({"list":[ "a", {"n":"-3"}, [  ] ], "none":{}})");
    EXPECT_EQ(Json::object().dump(), "{}");
    EXPECT_EQ(Json::array().dump(), "[  ]");
    EXPECT_EQ(Json("x").dump(), R"("x")");
}

TEST(JsonWriter, EscapesExactlySevenCharacters) {
    // The rows after \r pin what passes through unescaped: the slash, other control characters
    // such as 0x0b and 0x01, DEL and multi-byte UTF-8. WrittenTextReadsBack relies on the parser
    // taking a raw 0x01.
    const std::pair<std::string, std::string> cases[] = {
        {"\\", R"(\\)"},
        {"\"", R"(\")"},
        {"\b", R"(\b)"},
        {"\t", R"(\t)"},
        {"\n", R"(\n)"},
        {"\f", R"(\f)"},
        {"\r", R"(\r)"},
        {"/", "/"},
        {"\x0b", "\x0b"},
        {"\x01\x1f\x7f", "\x01\x1f\x7f"},
        {"\xC3\xA9\xF0\x9F\x98\x80", "\xC3\xA9\xF0\x9F\x98\x80"},
        {"a\"b\\c", R"(a\"b\\c)"},
    };
    for (const auto& [raw, escaped] : cases) {
        EXPECT_EQ(Json(raw).dump(), "\"" + escaped + "\"");
        EXPECT_EQ(Json::object().set(raw, "v").dump(), "{\"" + escaped + "\":\"v\"}"); // keys alike
    }
}

TEST(JsonWriter, LeavesOutEmptyTextsAndKeepsKeyOrder) {
    Json body = Json::object();
    body.set("email", "e").set("share_code", "").set("inner", Json::object().set("memo", "").set("front", "f"));
    body.set("email", "changed"); // keeps its place
    body.set("late", "z");
    // Setting a key again replaces its whole value and merges nothing, so "front" from the first
    // inner object is gone from the dump.
    body.set("inner", Json::object().set("memo", "").set("back", "b"));
    EXPECT_EQ(body.dump(), R"({"email":"changed", "inner":{"back":"b"}, "late":"z"})");
    // Emptiness is judged when dumping: the entry stays in the object but is not written. That is
    // why size() below counts four: email, share_code, inner and late.
    body.set("late", "");
    EXPECT_EQ(body.dump(), R"({"email":"changed", "inner":{"back":"b"}})");
    EXPECT_EQ(Json::object().set("a", "").dump(), "{}");
    EXPECT_EQ(Json::array().push("").dump(), R"([ "" ])"); // array items are always written

    EXPECT_EQ(body["email"].text(), "changed");
    EXPECT_EQ(body["inner"]["back"].text(), "b");
    // A missing key or an index past the end yields an empty value that can be indexed again, so a
    // chain of lookups needs no check at each step.
    EXPECT_EQ(body["missing"]["deeper"].text(), "");
    EXPECT_EQ(body.at(9).size(), 0u);
    EXPECT_EQ(body.size(), 4u); // the left-out entries are still held
    // set and push change the kind of the value they are called on: a text becomes an object, an
    // object becomes an array.
    EXPECT_TRUE(Json("text").set("k", "v").isObject());
    EXPECT_TRUE(Json::object().push("v").isArray());
}

TEST(JsonWriter, CopiesParsedValuesWithScalarsQuoted) {
    // The repeated "name" takes its last value but keeps its first place. true becomes "True",
    // 2.50 keeps its digits as written, and the empty memo is dropped.
    auto doc = JsonDocument::parse(R"({"name":"N \"q\"","colorID":-1,"bookmarked":true,"memo":"",)"
                                   R"("cards":[{"front":"a\nb","n":2.50}],"sub":[],"o":{},"name":"last"})");
    ASSERT_TRUE(doc);
    Json copy = Json::from(doc->root());
    EXPECT_EQ(copy.dump(),
              R"({"name":"last", "colorID":"-1", "bookmarked":"True", "cards":[ {"front":"a\nb", "n":"2.50"} ], )"
              R"("sub":[  ], "o":{}})");
    // Only object members are left out when empty; an empty value at the root is still written.
    EXPECT_EQ(Json::from(JsonValue()).dump(), R"("")");
}

TEST(JsonWriter, FrozenCopyWritesWhatTheNodeCopyWrites) {
    // Two of these texts end a repeated key with an empty value. Since the last value wins and
    // empty members are left out, the last text should come down to j alone in both kinds of copy.
    const char* texts[] = {
        R"({"name":"N \"q\"","colorID":-1,"bookmarked":true,"memo":"","cards":[{"front":"a\nb","n":2.50}],)"
        R"("sub":[],"o":{},"name":"last","name":""})",
        R"([ "", 1, false, [], {"a":{"b":[ "x", "" ]}} ])",
        R"("just text")",
        R"({"k":"1","k":"2","j":"3","k":""})",
    };
    for (const char* text : texts) {
        auto doc = JsonDocument::parse(text);
        ASSERT_TRUE(doc) << text;
        Json body = Json::object();
        body.set("copy", Json::from(doc->root()));
        Json frozenBody = Json::object();
        frozenBody.set("copy", Json::frozen(doc->root()));
        EXPECT_EQ(frozenBody.dump(), body.dump()) << text;
    }
}

TEST(JsonWriter, WrittenTextReadsBack) {
    const std::string tricky = "  a\"\n\\\t\b\f\r\x01 \xE2\x82\xAC  ";
    Json body = Json::object();
    body.set("text", tricky).set("list", Json::array().push(tricky).push("2"));
    auto doc = JsonDocument::parse(body.dump());
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->root()["text"].text(), tricky);
    EXPECT_EQ(doc->root()["list"].at(0).text(), tricky);
    EXPECT_EQ(doc->root()["list"].at(1).asInt(), 2);
}

} // namespace
} // namespace plat
