// JSON for the app: a fast read-only document whose values are read through their text,
// and a small mutable node that writes the app's quoted text form.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class JsonDocument;

// A value inside a parsed document. Cheap to copy; valid while its document lives.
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
    JsonValue(const JsonDocument* doc, std::uint32_t node) : doc_(doc), node_(node) {}
    const JsonDocument* doc_ = nullptr;
    std::uint32_t node_ = 0;
};

// A parsed JSON text. Parsing fails as a whole (nullopt) on empty input, unbalanced
// quotes, unclosed or mismatched brackets, a bare value that is not a number or
// true/false (a bare null fails), or non-blank text after the value.
class JsonDocument {
public:
    // Takes the text by value so a moved-in buffer is decoded in place without a copy.
    static std::optional<JsonDocument> parse(std::string text);

    JsonValue root() const { return JsonValue(this, 0); }

    JsonDocument(JsonDocument&&) noexcept;
    JsonDocument& operator=(JsonDocument&&) noexcept;
    ~JsonDocument();

private:
    friend class JsonValue;
    struct Impl;
    explicit JsonDocument(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// A JSON node built in code (requests, answers of the test server), written in the
// app's text form: every scalar quoted, entries joined by ", ", arrays "[ ... ]",
// exactly seven escapes, entries whose value is empty text left out.
class Json {
public:
    Json() = default;                      // empty text
    Json(std::string_view text);           // a text scalar
    Json(const char* text) : Json(std::string_view(text)) {}
    static Json object();
    static Json array();

    bool isObject() const { return kind_ == Kind::Object; }
    bool isArray() const { return kind_ == Kind::Array; }
    const std::string& text() const { return text_; }
    std::size_t size() const { return children_.size(); }
    // Member by key; a shared empty node when absent.
    const Json& operator[](std::string_view key) const;
    const Json& at(std::size_t index) const;

    // Sets a member; a key set again keeps its place and takes the new value.
    Json& set(std::string_view key, Json value);
    Json& set(std::string_view key, int value);
    Json& push(Json value);

    std::string dump() const;
    void dumpTo(std::string& out) const;

private:
    enum class Kind : std::uint8_t { Text, Object, Array };
    Kind kind_ = Kind::Text;
    std::string text_;
    std::vector<std::pair<std::string, Json>> children_; // keys empty for array items
};

} // namespace plat
