// JSON for the app: a fast read-only document whose values are read through their text,
// and a small mutable node that writes the app's quoted text form.
#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat {

// How large and how deeply nested a document may be. The reader refuses more, and the library writer checks
// the same two numbers before it writes, so whatever the app writes it can read back.
struct JsonLimits {
    static constexpr std::size_t maxBytes = std::size_t(1) << 30; // 1 GiB: several million cards
    static constexpr std::size_t maxDepth = 1000;                 // arrays and objects open at once
};

struct JsonTree; // the parsed text and its flat node table, shared by a document and its values

// A value inside a parsed document. Cheap to copy; valid while its document lives (also after
// the document object is moved).
// Reading rules: a missing key, an object or array read as a scalar, or a value of a
// default-made JsonValue read as empty text, 0 and false.
class JsonValue {
public:
    enum class Kind : std::uint8_t { Missing, Text, Number, Bool, Object, Array };

    JsonValue() = default;

    Kind kind() const;
    bool isMissing() const { return kind() == Kind::Missing; }
    bool isObject() const { return kind() == Kind::Object; }
    bool isArray() const { return kind() == Kind::Array; }

    // The scalar as text: a quoted text decoded, a bare number as written, a bare
    // true/false as "True"/"False"; empty for objects, arrays and missing values.
    std::string_view text() const;
    // Decimal 32-bit integer with optional sign and surrounding blanks, else 0.
    int asInt() const;
    // "True"/"False" in any case with surrounding blanks; else any non-empty text is true.
    bool asBool() const;

    // Entries of an object or items of an array; 0 otherwise.
    std::size_t size() const;
    // Object member by key (the last one when a key repeats); Missing when absent or not an object.
    JsonValue operator[](std::string_view key) const;
    // Array item or object member value by position; Missing when out of range.
    JsonValue at(std::size_t index) const;
    // Object member key by position; empty when out of range.
    std::string_view keyAt(std::size_t index) const;

    class Iterator; // walks the items of an array or the member values of an object
    Iterator begin() const;
    Iterator end() const;

private:
    friend class JsonDocument;
    JsonValue(const JsonTree* tree, std::uint32_t node) : tree_(tree), node_(node) {}
    const JsonTree* tree_ = nullptr;
    std::uint32_t node_ = 0;
};

class JsonValue::Iterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = JsonValue;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = JsonValue;

    Iterator() = default;
    JsonValue operator*() const { return JsonValue(tree_, node_); }
    // The member's key when walking an object; empty for array items.
    std::string_view key() const;
    Iterator& operator++() {
        ++node_;
        return *this;
    }
    Iterator operator++(int) {
        Iterator before = *this;
        ++node_;
        return before;
    }
    friend bool operator==(const Iterator&, const Iterator&) = default;

private:
    friend class JsonValue;
    Iterator(const JsonTree* tree, std::uint32_t node) : tree_(tree), node_(node) {}
    const JsonTree* tree_ = nullptr;
    std::uint32_t node_ = 0; // children of a container are contiguous, so the next one is node_ + 1
};

// A parsed JSON text. Parsing fails as a whole (nullopt) on empty input, unbalanced
// quotes, unclosed or mismatched brackets, a bare value that is not a number or
// true/false (a bare null fails), or non-blank text after the value.
class JsonDocument {
public:
    // Takes the text by value so a moved-in buffer is decoded in place without a copy. Texts over
    // JsonLimits::maxBytes, or nested deeper than JsonLimits::maxDepth, fail too. An ill-formed UTF-8
    // sequence reads as U+FFFD.
    static std::optional<JsonDocument> parse(std::string text);

    JsonValue root() const;

    JsonDocument(JsonDocument&&) noexcept;
    JsonDocument& operator=(JsonDocument&&) noexcept;
    ~JsonDocument();

private:
    explicit JsonDocument(std::unique_ptr<JsonTree> tree);
    std::unique_ptr<JsonTree> tree_;
};

// A JSON node built in code (requests, answers of the test server), written in the
// app's text form: every scalar quoted, entries joined by ", ", arrays "[ ... ]",
// exactly seven escapes, entries whose value is empty text left out.
class Json {
public:
    Json() = default;            // empty text
    Json(std::string_view text); // a text scalar
    Json(const char* text) : Json(std::string_view(text)) {}
    Json(const std::string& text) : Json(std::string_view(text)) {}
    static Json object();
    static Json array();
    // A copy of a parsed value: scalars become their text (bare numbers and flags included),
    // a repeated key keeps its first place and its last value.
    static Json from(JsonValue value);
    // A copy of a parsed value kept only as its written text: it dumps exactly as from(value) does, but is made in
    // one pass into one string (a whole library in a request body), and has no members to read.
    static Json frozen(JsonValue value);

    bool isObject() const { return kind_ == Kind::Object; }
    bool isArray() const { return kind_ == Kind::Array; }
    const std::string& text() const { return text_; }
    std::size_t size() const { return children_.size(); }
    // Member by key; a shared empty node when absent.
    const Json& operator[](std::string_view key) const;
    // Item or member value by position; a shared empty node when out of range.
    const Json& at(std::size_t index) const;

    // Sets a member (a node that is no object becomes an empty object first);
    // a key set again keeps its place and takes the new value.
    Json& set(std::string_view key, Json value);
    Json& set(std::string_view key, int value);
    // Appends an item (a node that is no array becomes an empty array first).
    Json& push(Json value);

    std::string dump() const;
    void dumpTo(std::string& out) const;

    // Appends the text with exactly the seven escapes (backslash, double quote, \b \t \n \f \r); every other
    // byte, control characters and UTF-8 included, is copied. Also the library document's escape.
    static void appendEscaped(std::string& out, std::string_view text);
    // The escape for documents that strict readers must take: like appendEscaped, and every other control
    // character below U+0020 as \u00XX and each ill-formed UTF-8 sequence as U+FFFD, so the result is always
    // valid UTF-8 JSON text.
    static void appendEscapedStrict(std::string& out, std::string_view text);

private:
    enum class Kind : std::uint8_t { Text, Object, Array, Written };
    static void writeFrom(JsonValue value, std::string& out);
    Kind kind_ = Kind::Text;
    std::string text_;
    std::vector<std::pair<std::string, Json>> children_; // keys empty for array items
};

} // namespace plat
