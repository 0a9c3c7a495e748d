// Json: the builder and writer of the app's quoted text form.
#include "platform/text/Json.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unicode/utf8.h>

#include "platform/text/Numbers.h"

namespace plat {
namespace {

const Json& emptyNode() {
    static const Json empty;
    return empty;
}

// The seven escaped characters and the letter written after the backslash; 0 for all others.
// They are ASCII, so scanning UTF-8 bytes escapes exactly the UTF-16 units the text form names.
struct EscapeTable {
    char letter[256] = {};
    constexpr EscapeTable() {
        letter['\\'] = '\\';
        letter['"'] = '"';
        letter['\b'] = 'b';
        letter['\t'] = 't';
        letter['\n'] = 'n';
        letter['\f'] = 'f';
        letter['\r'] = 'r';
    }
};
constexpr EscapeTable escapes;

std::uint64_t loadWord(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// Whether any byte of the word is below 0x20, a double quote or a backslash (may report false positives, which
// the byte loop sorts out, but never misses one).
bool mayNeedEscape(std::uint64_t word) {
    constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    auto hasZeroByte = [](std::uint64_t v) { return (v - ones) & ~v & highs; };
    std::uint64_t below = (word - ones * 0x20) & ~word & highs;
    return (below | hasZeroByte(word ^ (ones * '"')) | hasZeroByte(word ^ (ones * '\\'))) != 0;
}

void appendQuoted(std::string& out, std::string_view text) {
    out += '"';
    Json::appendEscaped(out, text);
    out += '"';
}

} // namespace

void Json::appendEscaped(std::string& out, std::string_view text) {
    const char* run = text.data();
    const char* p = run;
    const char* end = run + text.size();
    while (p != end) {
        // Most texts hold nothing to escape: skip eight bytes at a time while none of them can be one of the seven.
        while (end - p >= 8 && !mayNeedEscape(loadWord(p)))
            p += 8;
        const char* stop = std::min(end, p + 8);
        for (; p != stop; ++p) {
            char letter = escapes.letter[static_cast<unsigned char>(*p)];
            if (letter) {
                out.append(run, std::size_t(p - run));
                const char pair[2] = {'\\', letter};
                out.append(pair, 2);
                run = p + 1;
            }
        }
    }
    out.append(run, std::size_t(end - run));
}

void Json::appendEscapedStrict(std::string& out, std::string_view text) {
    static constexpr std::uint64_t highs = 0x8080808080808080ull;
    static constexpr char hex[] = "0123456789abcdef";
    const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::size_t n = text.size();
    std::size_t run = 0, i = 0;
    while (i < n) {
        // Plain ASCII with nothing to escape is copied in runs, eight bytes looked at a time.
        while (n - i >= 8) {
            std::uint64_t word = loadWord(text.data() + i);
            if ((word & highs) || mayNeedEscape(word))
                break;
            i += 8;
        }
        if (i == n)
            break;
        const std::uint8_t c = s[i];
        if (c >= 0x80) {
            std::int32_t at = std::int32_t(i);
            UChar32 cp;
            U8_NEXT(s, at, std::int32_t(n), cp);
            if (cp >= 0) {
                i = std::size_t(at);
                continue;
            }
            out.append(text.data() + run, i - run);
            out += "\xEF\xBF\xBD";
            i = std::size_t(at);
            run = i;
            continue;
        }
        const char letter = escapes.letter[c];
        if (!letter && c >= 0x20) {
            ++i;
            continue;
        }
        out.append(text.data() + run, i - run);
        if (letter) {
            const char pair[2] = {'\\', letter};
            out.append(pair, 2);
        } else {
            const char unit[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
            out.append(unit, 6);
        }
        run = ++i;
    }
    out.append(text.data() + run, n - run);
}

Json::Json(std::string_view text) : text_(text) {}

Json Json::object() {
    Json node;
    node.kind_ = Kind::Object;
    return node;
}

Json Json::array() {
    Json node;
    node.kind_ = Kind::Array;
    return node;
}

Json Json::from(JsonValue value) {
    if (value.isObject()) {
        Json node = object();
        for (auto it = value.begin(); it != value.end(); ++it)
            node.set(it.key(), from(*it));
        return node;
    }
    if (value.isArray()) {
        Json node = array();
        for (JsonValue item : value)
            node.push(from(item));
        return node;
    }
    return Json(value.text());
}

Json Json::frozen(JsonValue value) {
    Json node;
    node.kind_ = Kind::Written;
    writeFrom(value, node.text_);
    return node;
}

void Json::writeFrom(JsonValue value, std::string& out) {
    if (value.isArray()) {
        out += "[ ";
        bool first = true;
        for (JsonValue item : value) {
            if (!first)
                out += ", ";
            first = false;
            writeFrom(item, out);
        }
        out += " ]";
        return;
    }
    if (!value.isObject()) {
        appendQuoted(out, value.text());
        return;
    }
    out += '{';
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
        // As from(): a repeated key keeps its first place and takes its last value; empty texts are left out.
        const std::string_view key = it.key();
        bool repeated = false;
        for (auto earlier = value.begin(); earlier != it && !repeated; ++earlier)
            repeated = earlier.key() == key;
        const JsonValue member = repeated ? JsonValue() : value[key];
        if (repeated || (!member.isObject() && !member.isArray() && member.text().empty()))
            continue;
        if (!first)
            out += ", ";
        first = false;
        appendQuoted(out, key);
        out += ':';
        writeFrom(member, out);
    }
    out += '}';
}

const Json& Json::operator[](std::string_view key) const {
    if (kind_ != Kind::Object)
        return emptyNode();
    for (const auto& [name, value] : children_)
        if (name == key)
            return value;
    return emptyNode();
}

const Json& Json::at(std::size_t index) const {
    return index < children_.size() ? children_[index].second : emptyNode();
}

Json& Json::set(std::string_view key, Json value) {
    if (kind_ != Kind::Object)
        *this = object();
    for (auto& [name, existing] : children_) {
        if (name == key) {
            existing = std::move(value);
            return *this;
        }
    }
    children_.emplace_back(std::string(key), std::move(value));
    return *this;
}

Json& Json::set(std::string_view key, int value) {
    return set(key, Json(Numbers::formatInt(value)));
}

Json& Json::push(Json value) {
    if (kind_ != Kind::Array)
        *this = array();
    children_.emplace_back(std::string(), std::move(value));
    return *this;
}

std::string Json::dump() const {
    std::string out;
    dumpTo(out);
    return out;
}

void Json::dumpTo(std::string& out) const {
    switch (kind_) {
    case Kind::Text:
        appendQuoted(out, text_);
        return;
    case Kind::Written:
        out += text_;
        return;
    case Kind::Object: {
        out += '{';
        bool first = true;
        for (const auto& [key, value] : children_) {
            // An empty text is left out with its key; empty objects and arrays are written.
            if (value.kind_ == Kind::Text && value.text_.empty())
                continue;
            if (!first)
                out += ", ";
            first = false;
            appendQuoted(out, key);
            out += ':';
            value.dumpTo(out);
        }
        out += '}';
        return;
    }
    case Kind::Array:
        out += "[ ";
        for (std::size_t i = 0; i < children_.size(); ++i) {
            if (i)
                out += ", ";
            children_[i].second.dumpTo(out);
        }
        out += " ]";
        return;
    }
}

} // namespace plat
