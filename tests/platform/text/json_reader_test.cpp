// Reading JSON documents: values through their text, decoding of quoted texts, whole-parse failures,
// agreement with an independent parser on generated documents, and garbage that must not crash.
#include "platform/text/Json.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <climits>
#include <random>

namespace plat {
namespace {

// Feeds JSON texts to the parser and checks what its values return, first with hand-written cases
// and then with generated documents. A document is parsed as a whole or not at all, and its values
// are then read through lookups that give a missing value instead of failing. The generator builds
// trees with nlohmann-json, whose output is parsed here and compared node by node with the source
// tree. The final test damages such output at random and reads whatever still parses.
JsonDocument parseOk(std::string text) {
    auto doc = JsonDocument::parse(text);
    EXPECT_TRUE(doc) << text;
    // After a failed parse an empty object stands in, so the caller still has a document to read
    // and the test goes on with the failure recorded.
    return doc ? std::move(*doc) : *JsonDocument::parse("{}");
}

// A value "v" written raw into an object; an empty raw value means the key is missing.
struct ScalarCase {
    const char* raw;
    const char* text;
    // Zero also stands for text that is no whole number in int range, so "x", "7.5" and 2147483648
    // all give 0.
    int asInt;
    // False only for empty text and for "false" in any case with spaces around it; "0" and "yes"
    // both count as true.
    bool asBool;
};

TEST(JsonReader, ScalarsReadThroughTheirText) {
    const ScalarCase cases[] = {
        // flags
        {R"("True")", "True", 0, true},
        {R"("true")", "true", 0, true},
        {"true", "True", 0, true},
        {R"("1")", "1", 1, true},
        {R"("0")", "0", 0, true},
        {R"(" FALSE ")", " FALSE ", 0, false},
        {R"("False")", "False", 0, false},
        {"false", "False", 0, false},
        {R"("")", "", 0, false},
        {"", "", 0, false},
        {R"("yes")", "yes", 0, true},
        // integers
        {R"("7")", "7", 7, true},
        {"7", "7", 7, true},
        {R"(" 7 ")", " 7 ", 7, true},
        {R"("+7")", "+7", 7, true},
        {"-1", "-1", -1, true},
        {R"("7.5")", "7.5", 0, true},
        {"7.5", "7.5", 0, true},
        {R"("x")", "x", 0, true},
        {"2147483647", "2147483647", INT_MAX, true},
        {"-2147483648", "-2147483648", INT_MIN, true},
        {"2147483648", "2147483648", 0, true},
        // bare numbers keep the text as written
        {"1.50", "1.50", 0, true},
        {"1e3", "1e3", 0, true},
        {"-0", "-0", 0, true},
        // containers read as scalars
        {"{}", "", 0, false},
        {R"({"a":"1"})", "", 0, false},
        {"[1]", "", 0, false},
    };
    for (const auto& c : cases) {
        std::string raw = c.raw;
        // A raw value of 7 becomes {"v":7}, while an empty one becomes {} so that the lookup finds
        // nothing.
        auto doc = parseOk(raw.empty() ? "{}" : R"({"v":)" + raw + "}");
        JsonValue v = doc.root()["v"];
        EXPECT_EQ(v.text(), c.text) << raw;
        EXPECT_EQ(v.asInt(), c.asInt) << raw;
        EXPECT_EQ(v.asBool(), c.asBool) << raw;
    }
}

TEST(JsonReader, QuotedTextsAreDecoded) {
    // The expected side is a std::string so that a decoded NUL keeps its length of one. For the
    // surrogate pair, 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which is F0 9F 98 80 in UTF-8.
    const std::pair<const char*, std::string> cases[] = {
        {R"("a\"\n\\")", "a\"\n\\"},
        {R"("\b\f\n\r\t")", "\b\f\n\r\t"},
        {R"("\/\x\'\ ")", "/x' "},
        {R"("\u00e9\u00C9")", "\xC3\xA9\xC3\x89"},
        {R"("\u20ac")", "\xE2\x82\xAC"},
        {R"("\u0000")", std::string(1, '\0')},
        {R"("\uD83D\uDE00")", "\xF0\x9F\x98\x80"},         // a surrogate pair is one code point
        {R"("\uD83Dx")", "\xEF\xBF\xBDx"},                 // lone high surrogate
        {R"("\uDE00\uD83D")", "\xEF\xBF\xBD\xEF\xBF\xBD"}, // low before high: two lone halves
        {R"("\uD83D\u007a")", "\xEF\xBF\xBDz"},            // high followed by no low
        {R"("\u12g4")", "u12g4"},                          // not four hex digits: \u stands for u
        {R"("\u")", "u"},
        {"\"a\nb\r\nc\"", "abc"},         // raw line breaks are dropped
        {"\"\\\nn\"", "\n"},              // ... also between a backslash and its letter
        {"\"\\u00\ne9\"", "\xC3\xA9"},    // ... and inside \u digits
        {"\"\x01\t\x7f\"", "\x01\t\x7f"}, // other raw control characters stay
        {"\"\xC3\xA9\xF0\x9F\x98\x80\"", "\xC3\xA9\xF0\x9F\x98\x80"},
        // Ill-formed UTF-8 reads as U+FFFD, one for each maximal ill-formed piece, so every text is valid UTF-8.
        {"\"x\x80\xC3\"", "x\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\"\xED\xA0\x80!\"", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD!"}, // an encoded surrogate
        {"\"\xC0\xAF\xF4\x90\x80\x80\"",
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}, // overlong; past U+10FFFF
    };
    for (const auto& [json, expected] : cases) {
        // Wrapped in an array, each text is read as an item inside a container.
        auto doc = parseOk(std::string("[") + json + "]");
        EXPECT_EQ(doc.root().at(0).text(), expected) << json;
        EXPECT_EQ(doc.root().at(0).kind(), JsonValue::Kind::Text) << json;
    }
}

TEST(JsonReader, KeysAreDecodedAndTheLastRepeatWins) {
    auto doc = parseOk(R"({"k\u0065y":"1", "b" : 2, "key":"3"})");
    JsonValue root = doc.root();
    EXPECT_EQ(root["key"].text(), "3");
    // Repeats stay in the document: size and index access see all three members, and only lookup
    // by name prefers the last one.
    EXPECT_EQ(root.size(), 3u);
    EXPECT_EQ(root.keyAt(0), "key");
    EXPECT_EQ(root.keyAt(1), "b");
    EXPECT_EQ(root.at(0).text(), "1");
    EXPECT_EQ(root.keyAt(3), "");
    EXPECT_TRUE(root.at(3).isMissing());
    EXPECT_TRUE(root["missing"].isMissing());
    // Looking up a key in a number gives a missing value too, so chained lookups need no check at
    // each step.
    EXPECT_TRUE(root["b"]["deeper"].isMissing());

    // An out-of-range key (empty, with no data) looks up like any empty key.
    auto withEmptyKey = parseOk(R"({"":"e","a":"1"})");
    EXPECT_EQ(withEmptyKey.root()[withEmptyKey.root().keyAt(9)].text(), "e");
}

TEST(JsonReader, ContainersWalkAndLookUp) {
    auto doc = parseOk(R"( {"folders":[ {"name":"A","cards":[{"front":"x"},{"front":"y"}]}, {"name":"B"} ], "n":1} )");
    JsonValue folders = doc.root()["folders"];
    ASSERT_TRUE(folders.isArray());
    std::vector<std::string> names;
    for (JsonValue folder : folders)
        names.emplace_back(folder["name"].text());
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(folders.at(0)["cards"].at(1)["front"].text(), "y");
    // A missing array reads as an empty one; scalars have no items.
    EXPECT_EQ(folders.at(1)["cards"].size(), 0u);
    // The two iterators come from separate lookups of the same absent key and must still compare
    // equal, or a loop over a missing array would not end at once.
    EXPECT_TRUE(folders.at(1)["cards"].begin() == folders.at(1)["cards"].end());
    EXPECT_EQ(doc.root()["n"].size(), 0u);

    std::vector<std::string> keys;
    for (auto it = doc.root().begin(); it != doc.root().end(); ++it)
        keys.emplace_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"folders", "n"}));

    // Values stay valid when the document object moves.
    JsonValue first = folders.at(0);
    // The value was taken before the move, so what it refers to must stay in place when ownership
    // passes to the new document.
    JsonDocument moved = std::move(doc);
    EXPECT_EQ(first["name"].text(), "A");

    JsonValue none;
    EXPECT_TRUE(none.isMissing());
    EXPECT_EQ(none.text(), "");
    EXPECT_EQ(none.size(), 0u);
    EXPECT_TRUE(none["x"].isMissing());
}

TEST(JsonReader, AcceptedShapes) {
    // The second text is what the root reads as, which is empty for containers.
    const std::pair<const char*, const char*> cases[] = {
        {" {} ", ""},           {"[]", ""},     {"\r\n{\"a\":\"1\"}\n", ""},
        {"\xEF\xBB\xBF{}", ""}, {"\t5\t", "5"}, {"\"x\"", "x"},
        {"True", "True"},       {"[1\n2]", ""}, // line break inside a bare token is dropped: one item "12"
        {"{\"a\"\n:\n1}", ""},  {"+.5", "+.5"},
    };
    for (const auto& [json, rootText] : cases) {
        auto doc = JsonDocument::parse(json);
        // Stops here on failure, because the next line dereferences the result.
        ASSERT_TRUE(doc) << json;
        EXPECT_EQ(doc->root().text(), rootText) << json;
    }
    EXPECT_EQ(JsonDocument::parse("[1\n2]")->root().at(0).text(), "12");
    EXPECT_EQ(JsonDocument::parse("{\"a\":\"x\",\"b\":1\n2}")->root()["b"].text(), "12");
}

// One error anywhere discards everything: in {"a":"x","b":2.3.4} the first member is fine, yet no
// document is returned. Null is refused too, both alone and inside containers.
TEST(JsonReader, MalformedTextFailsAsAWhole) {
    // clang-format off
    const char* cases[] = {
        "", "   ", "\n", "{", "[", "}", "]", "{]", "[}", "[[]", "[]]", R"({"a":1}})", R"({"a":1} x)", R"({} {})",
        R"("abc)", R"({"a":"b})", R"(["\"])", "null", R"({"a":null})", "[1,null]", "[nul]", "[1,]", "[,1]", "[,]",
        R"({"a":1,})", R"({,})", R"({"a"})", R"({"a":})", R"({a:1})", R"({"a" 1})", "[1 2]", "[1\"x\"]", "tru",
        "1.2.3", "--1", "1e", ".", "-", "[+]", "1x", "[\f]", R"({"a":1 "b":2})", "[{]}", "\xEF\xBB\xBF",
        R"({"a":1x})", R"({"a":"x","b":2.3.4})", R"({"a":"x","b":-})", R"({"a":1e,"b":1})", R"({"a":"x","b":"y)",
    };
    // clang-format on
    for (const char* json : cases)
        EXPECT_FALSE(JsonDocument::parse(json)) << json;

    // Nesting of 999 must pass and 1001 must fail, which pins the limit to within one level of
    // 1000.
    std::string deep(999, '[');
    deep += std::string(999, ']');
    EXPECT_TRUE(JsonDocument::parse(deep));
    std::string tooDeep(1001, '[');
    tooDeep += std::string(1001, ']');
    EXPECT_FALSE(JsonDocument::parse(tooDeep));
}

// Random documents written by nlohmann-json (escaped, pretty or compact) must read back as the same tree.
class Generator {
public:
    // A fixed seed gives the same documents on every run of a build, so a failing round can be
    // repeated.
    explicit Generator(unsigned seed) : rng_(seed) {}

    nlohmann::json value(int depth) {
        // Below depth 4 only the four scalar kinds can be picked, which ends the recursion:
        // containers sit at depths 0 to 4, so at most five are nested.
        int pick = int(rng_() % (depth > 4 ? 4 : 6));
        switch (pick) {
        case 0:
            return text();
        case 1:
            // The generator yields 0 to 2^32 - 1, so subtracting 2^31 in 64 bits covers the whole
            // signed 32-bit range without overflow.
            return std::int64_t(rng_()) - (std::int64_t(1) << 31);
        case 2:
            // An integer from -50000 to 49999 is scaled by a power of two from -20 to 19, for
            // example 3 * 2^-2 = 0.75. The results are finite, so none is written as null, which
            // the parser refuses.
            return std::ldexp(double(rng_() % 100000) - 50000, int(rng_() % 40) - 20);
        case 3:
            return rng_() % 2 == 0;
        case 4: {
            nlohmann::json object = nlohmann::json::object();
            // Makes up to five members. A repeated key overwrites the earlier one, so the tree
            // holds unique keys and its size can be compared with the parsed object's.
            for (int n = int(rng_() % 6); n > 0; --n)
                object[text()] = value(depth + 1);
            return object;
        }
        default: {
            nlohmann::json array = nlohmann::json::array();
            for (int n = int(rng_() % 6); n > 0; --n)
                array.push_back(value(depth + 1));
            return array;
        }
        }
    }

    std::string text() {
        // Mixes characters that need escaping, controls, NUL and code points of one to four UTF-8
        // bytes. No surrogates are included, since dump throws on invalid UTF-8.
        static const char32_t pool[] = {'a', 'Z',  ' ',  '"',  '\\',   '/',    '\n',   '\r',    '\t',     '\b', '\f',
                                        1,   0x1f, 0x7f, 0xe9, 0x20ac, 0x3000, 0xfeff, 0x1f600, 0x10ffff, 0};
        std::string out;
        for (int n = int(rng_() % 12); n > 0; --n) {
            char32_t c = pool[rng_() % std::size(pool)];
            if (c < 0x80) {
                out += char(c);
            } else if (c < 0x800) {
                out += char(0xC0 | (c >> 6));
                out += char(0x80 | (c & 0x3F));
            } else if (c < 0x10000) {
                // For 0x20ac the three bytes are 0xE0 | 2, 0x80 | 2 and 0x80 | 0x2C, giving E2 82
                // AC.
                out += char(0xE0 | (c >> 12));
                out += char(0x80 | ((c >> 6) & 0x3F));
                out += char(0x80 | (c & 0x3F));
            } else {
                out += char(0xF0 | (c >> 18));
                out += char(0x80 | ((c >> 12) & 0x3F));
                out += char(0x80 | ((c >> 6) & 0x3F));
                out += char(0x80 | (c & 0x3F));
            }
        }
        return out;
    }

    std::mt19937& rng() { return rng_; }

private:
    std::mt19937 rng_;
};

// Recurses through both trees together, with path telling where they differ. A failed ASSERT
// leaves only the current call, so siblings are still compared.
void expectSame(const nlohmann::json& expected, JsonValue actual, const std::string& path) {
    switch (expected.type()) {
    case nlohmann::json::value_t::object: {
        ASSERT_TRUE(actual.isObject()) << path;
        ASSERT_EQ(actual.size(), expected.size()) << path;
        // Members are matched by key and not by position, so their order is free, unlike that of
        // array items.
        for (auto it = actual.begin(); it != actual.end(); ++it) {
            ASSERT_TRUE(expected.contains(std::string(it.key()))) << path;
            expectSame(expected.at(std::string(it.key())), *it, path + "/" + std::string(it.key()));
        }
        return;
    }
    case nlohmann::json::value_t::array:
        ASSERT_TRUE(actual.isArray()) << path;
        ASSERT_EQ(actual.size(), expected.size()) << path;
        for (std::size_t i = 0; i < expected.size(); ++i)
            expectSame(expected[i], actual.at(i), path + "/" + std::to_string(i));
        return;
    case nlohmann::json::value_t::string:
        EXPECT_EQ(actual.kind(), JsonValue::Kind::Text) << path;
        EXPECT_EQ(actual.text(), expected.get<std::string>()) << path;
        return;
    case nlohmann::json::value_t::boolean:
        EXPECT_EQ(actual.kind(), JsonValue::Kind::Bool) << path;
        EXPECT_EQ(actual.text(), expected.get<bool>() ? "True" : "False") << path;
        return;
    default:
        EXPECT_EQ(actual.kind(), JsonValue::Kind::Number) << path;
        // Numbers are compared by value after the other library has read the text back, so their
        // spelling does not matter.
        EXPECT_EQ(nlohmann::json::parse(actual.text()), expected) << path << " " << actual.text();
        return;
    }
}

TEST(JsonReader, AgreesWithAnIndependentParser) {
    Generator generator(20240601);
    for (int round = 0; round < 300; ++round) {
        nlohmann::json expected = generator.value(0);
        // With the escape flag alternating every second round and the indent every third, all four
        // combinations occur within six rounds.
        int indent = round % 3 == 0 ? 2 : -1;
        bool ensureAscii = round % 2 == 0; // \u escapes with surrogate pairs, or raw UTF-8
        std::string text = expected.dump(indent, ' ', ensureAscii);
        auto doc = JsonDocument::parse(text);
        ASSERT_TRUE(doc) << text;
        expectSame(expected, doc->root(), "");
    }
}

// Reads every value of a tree the way the app does, to touch every node.
std::size_t readAll(JsonValue value) {
    // Every accessor is called whatever the node's kind, because containers must also answer when
    // read as scalars.
    std::size_t seen = value.text().size() + std::size_t(value.asInt() != 0) + std::size_t(value.asBool());
    // A scalar has size 0, so the recursion ends there.
    for (std::size_t i = 0; i < value.size(); ++i)
        seen += value.keyAt(i).size() + readAll(value.at(i));
    return seen + value["name"].text().size();
}

TEST(JsonReader, MutatedDocumentsNeverCrash) {
    Generator generator(7);
    // A reference, so edits and documents draw from one sequence and a single seed fixes the whole
    // run.
    std::mt19937& rng = generator.rng();
    const char alphabet[] = "{}[]\":,\\ \n\r\tu0aeE.-+tfn\x01\xff\xc3";
    int parsed = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string text = generator.value(0).dump(round % 2 ? 1 : -1, ' ', true);
        // Applies one to four edits. The emptiness check must come before each one, because a cut
        // at position 0 leaves no text and the modulo below would divide by zero.
        for (int edits = 1 + int(rng() % 4); edits > 0 && !text.empty(); --edits) {
            std::size_t at = rng() % text.size();
            switch (rng() % 4) {
            case 0:
                // The -1 leaves out the array's terminating NUL, so only the listed characters are
                // picked.
                text[at] = alphabet[rng() % (sizeof alphabet - 1)];
                break;
            case 1:
                // Takes one to three bytes; near the end, erase stops at the last byte.
                text.erase(at, 1 + rng() % 3);
                break;
            case 2:
                text.insert(at, 1, alphabet[rng() % (sizeof alphabet - 1)]);
                break;
            default:
                text.resize(at);
                break;
            }
        }
        // Either outcome is fine for a damaged text; one that is accepted must then survive a full
        // walk.
        if (auto doc = JsonDocument::parse(text)) {
            ++parsed;
            readAll(doc->root());
        }
    }
    EXPECT_GT(parsed, 0); // some mutations stay well-formed, so both paths ran
}

} // namespace
} // namespace plat
