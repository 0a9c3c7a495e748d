// JsonDocument and JsonValue: a one-pass, non-recursive reader that decodes texts in place inside
// the moved-in buffer and keeps every value as a 16-byte node; the children of each container
// are stored side by side, so position lookups and iteration are direct.
#include "platform/text/Json.h"
#include "platform/text/Numbers.h"
#include "platform/text/Unicode.h"

#include <algorithm>
#include <cstring>

namespace plat {

namespace {

enum NodeKind : std::uint32_t { TextNode = 1, NumberNode, BoolNode, ObjectNode, ArrayNode };
constexpr std::uint32_t kindBits = 3;
constexpr std::size_t maxKeyLength = (std::size_t(1) << (32 - kindBits)) - 1; // a key's length shares a word
static_assert(JsonLimits::maxBytes < (std::size_t(1) << 32), "offsets and lengths are 32-bit");

struct Node {
    std::uint32_t keyOffset;
    std::uint32_t keyLengthKind; // key length << kindBits | kind
    std::uint32_t offset;        // text offset in the buffer, or index of the first child
    std::uint32_t length;        // text length, child count, or 1/0 for true/false

    NodeKind kind() const { return NodeKind(keyLengthKind & ((1u << kindBits) - 1)); }
    std::uint32_t keyLength() const { return keyLengthKind >> kindBits; }
};

Node makeNode(std::uint32_t keyOffset, std::uint32_t keyLength, std::uint32_t offset, std::uint32_t length,
              NodeKind kind) {
    return Node{keyOffset, keyLength << kindBits | kind, offset, length};
}

// Characters that end the fast scan of a quoted text.
struct StopTable {
    bool stop[256] = {};
    constexpr StopTable() { stop['"'] = stop['\\'] = stop['\r'] = stop['\n'] = true; }
};
constexpr StopTable stringStops;

bool isLineBreak(char c) {
    return c == '\r' || c == '\n';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

char* putUtf8(char* out, std::uint32_t cp) {
    if (cp < 0x80) {
        *out++ = char(cp);
    } else if (cp < 0x800) {
        *out++ = char(0xC0 | (cp >> 6));
        *out++ = char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out++ = char(0xE0 | (cp >> 12));
        *out++ = char(0x80 | ((cp >> 6) & 0x3F));
        *out++ = char(0x80 | (cp & 0x3F));
    } else {
        *out++ = char(0xF0 | (cp >> 18));
        *out++ = char(0x80 | ((cp >> 12) & 0x3F));
        *out++ = char(0x80 | ((cp >> 6) & 0x3F));
        *out++ = char(0x80 | (cp & 0x3F));
    }
    return out;
}

// An integer or decimal number as the reader takes it: optional sign, digits with an optional
// fraction (".5" and "5." included), optional exponent.
bool isNumber(std::string_view t) {
    std::size_t i = 0, n = t.size();
    if (i < n && (t[i] == '+' || t[i] == '-'))
        ++i;
    std::size_t digits = 0;
    for (; i < n && isDigit(t[i]); ++i)
        ++digits;
    if (i < n && t[i] == '.')
        for (++i; i < n && isDigit(t[i]); ++i)
            ++digits;
    if (digits == 0)
        return false;
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-'))
            ++i;
        std::size_t exponent = 0;
        for (; i < n && isDigit(t[i]); ++i)
            ++exponent;
        if (exponent == 0)
            return false;
    }
    return i == n;
}

bool equalsIgnoreCase(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((text[i] | 0x20) != lower[i])
            return false;
    return true;
}

// Nodes in chunks of fixed size: the table grows without copying and wastes at most one chunk,
// which keeps a large document's tree near 16 bytes per value.
class NodeTable {
public:
    static constexpr std::uint32_t chunkBits = 14;
    static constexpr std::uint32_t chunkSize = 1u << chunkBits;

    const Node& operator[](std::uint32_t index) const { return chunks_[index >> chunkBits][index & (chunkSize - 1)]; }
    Node& operator[](std::uint32_t index) { return chunks_[index >> chunkBits][index & (chunkSize - 1)]; }
    std::uint32_t size() const { return size_; }

    // The first chunk takes the expected size of a small document and grows like a vector up to a
    // full chunk; later chunks are full from the start.
    void reserveFirst(std::size_t expected) {
        chunks_.emplace_back().reserve(std::min<std::size_t>(expected, chunkSize));
    }

    void append(const Node* first, const Node* last) {
        while (first != last) {
            if (chunks_.empty() || chunks_.back().size() == chunkSize)
                chunks_.emplace_back().reserve(chunkSize);
            std::vector<Node>& chunk = chunks_.back();
            std::size_t n = std::min<std::size_t>(std::size_t(last - first), chunkSize - chunk.size());
            chunk.insert(chunk.end(), first, first + n);
            first += n;
            size_ += std::uint32_t(n);
        }
    }

private:
    std::vector<std::vector<Node>> chunks_;
    std::uint32_t size_ = 0;
};

} // namespace

struct JsonTree {
    std::string text;
    NodeTable nodes; // nodes[0] is the root

    const Node& node(std::uint32_t index) const { return nodes[index]; }
    std::string_view slice(std::uint32_t offset, std::uint32_t length) const { return {text.data() + offset, length}; }
};

namespace {

class Parser {
public:
    explicit Parser(JsonTree& tree) : tree_(tree), base_(tree.text.data()), p_(base_), end_(base_ + tree.text.size()) {}

    bool run() {
        if (tree_.text.size() > JsonLimits::maxBytes)
            return false;
        if (end_ - p_ >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0)
            p_ += 3;
        auto& nodes = tree_.nodes;
        nodes.reserveFirst(tree_.text.size() / 24 + 4); // a typical document has a value every 20-30 bytes
        const Node root{};
        nodes.append(&root, &root + 1);
        std::uint32_t keyOffset = 0, keyLength = 0;
        for (;;) {
            Step step = value(keyOffset, keyLength);
            if (step == Step::Failed)
                return false;
            if (step == Step::Opened) {
                if (!open_.back().isObject)
                    keyOffset = keyLength = 0;
                else if (!key(keyOffset, keyLength))
                    return false;
                continue;
            }
            // A value is complete: close containers until one takes a next entry.
            for (;;) {
                skipBlanks();
                if (open_.empty()) {
                    if (p_ != end_ || pending_.size() != 1)
                        return false;
                    nodes[0] = pending_[0];
                    return true;
                }
                if (p_ == end_)
                    return false;
                char c = *p_++;
                bool isObject = open_.back().isObject;
                if (c == ',') {
                    if (isObject && !key(keyOffset, keyLength))
                        return false;
                    if (!isObject)
                        keyOffset = keyLength = 0;
                    break;
                }
                if (c != (isObject ? '}' : ']'))
                    return false;
                close();
            }
        }
    }

private:
    enum class Step { Failed, Opened, Done };
    struct Open {
        std::uint32_t firstPending; // where this container's children start in pending_
        bool isObject;
    };

    void skipBlanks() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r'))
            ++p_;
    }

    std::uint32_t offsetOf(const char* at) const { return std::uint32_t(at - base_); }

    Step value(std::uint32_t keyOffset, std::uint32_t keyLength) {
        skipBlanks();
        if (p_ == end_)
            return Step::Failed;
        char c = *p_;
        if (c == '{' || c == '[') {
            ++p_;
            if (open_.size() >= JsonLimits::maxDepth)
                return Step::Failed;
            bool isObject = c == '{';
            pending_.push_back(makeNode(keyOffset, keyLength, 0, 0, isObject ? ObjectNode : ArrayNode));
            open_.push_back({std::uint32_t(pending_.size()), isObject});
            skipBlanks();
            if (p_ != end_ && *p_ == (isObject ? '}' : ']')) {
                ++p_;
                close();
                return Step::Done;
            }
            return Step::Opened;
        }
        if (c == '"') {
            std::uint32_t offset, length;
            if (!quoted(offset, length))
                return Step::Failed;
            pending_.push_back(makeNode(keyOffset, keyLength, offset, length, TextNode));
            return Step::Done;
        }
        return bare(keyOffset, keyLength) ? Step::Done : Step::Failed;
    }

    // A member key and its colon; p_ stands before the key's opening quote (blanks allowed).
    bool key(std::uint32_t& offset, std::uint32_t& length) {
        skipBlanks();
        if (p_ == end_ || *p_ != '"' || !quoted(offset, length) || length > maxKeyLength)
            return false;
        skipBlanks();
        if (p_ == end_ || *p_ != ':')
            return false;
        ++p_;
        return true;
    }

    // A bare token runs up to a blank or a structural character; line breaks inside it are dropped.
    bool bare(std::uint32_t keyOffset, std::uint32_t keyLength) {
        char* start = p_;
        char* out = p_;
        for (; p_ != end_; ++p_) {
            char c = *p_;
            if (c == ',' || c == ']' || c == '}' || c == ':' || c == ' ' || c == '\t' || c == '"' || c == '[' ||
                c == '{')
                break;
            if (!isLineBreak(c))
                *out++ = c;
        }
        std::string_view token(start, std::size_t(out - start));
        if (equalsIgnoreCase(token, "true") || equalsIgnoreCase(token, "false")) {
            pending_.push_back(makeNode(keyOffset, keyLength, offsetOf(start), token.size() == 4 ? 1 : 0, BoolNode));
            return true;
        }
        if (!isNumber(token))
            return false;
        pending_.push_back(makeNode(keyOffset, keyLength, offsetOf(start), std::uint32_t(token.size()), NumberNode));
        return true;
    }

    // Next character of a quoted text with line breaks dropped; end_ when the text ends.
    char* nextKept(char* at) const {
        while (at != end_ && isLineBreak(*at))
            ++at;
        return at;
    }

    // Reads "\uXXXX" at `at` (line breaks between its characters dropped); -1 when it is not one.
    long unicodeEscape(char*& at) const {
        char* s = nextKept(at);
        if (s == end_ || *s != '\\')
            return -1;
        s = nextKept(s + 1);
        if (s == end_ || *s != 'u')
            return -1;
        return hexDigits(s + 1, at);
    }

    long hexDigits(char* from, char*& after) const {
        long value = 0;
        char* s = from;
        for (int k = 0; k < 4; ++k) {
            s = nextKept(s);
            int digit = s == end_ ? -1 : hexValue(*s);
            if (digit < 0)
                return -1;
            value = value * 16 + digit;
            ++s;
        }
        after = s;
        return value;
    }

    // A quoted text at p_, decoded in place; the decoded form is never longer than its source,
    // so the write position never passes the read position.
    bool quoted(std::uint32_t& offset, std::uint32_t& length) {
        char* start = ++p_;
        char* s = start;
        while (s != end_ && !stringStops.stop[static_cast<unsigned char>(*s)])
            ++s;
        char* out = s;
        for (;;) {
            if (s == end_)
                return false;
            char c = *s;
            if (c == '"')
                break;
            if (isLineBreak(c)) {
                ++s;
            } else if (c != '\\') {
                *out++ = *s++;
            } else {
                s = nextKept(s + 1);
                if (s == end_)
                    return false;
                out = escape(s, out);
            }
        }
        p_ = s + 1;
        offset = offsetOf(start);
        length = std::uint32_t(out - start);
        return true;
    }

    // Decodes the escape whose letter stands at s (the backslash is behind it) and moves s past it.
    char* escape(char*& s, char* out) {
        char c = *s++;
        switch (c) {
        case 'b':
            *out++ = '\b';
            return out;
        case 'f':
            *out++ = '\f';
            return out;
        case 'n':
            *out++ = '\n';
            return out;
        case 'r':
            *out++ = '\r';
            return out;
        case 't':
            *out++ = '\t';
            return out;
        case 'u':
            break;
        default:
            *out++ = c; // a backslash before any other character stands for that character
            return out;
        }
        char* after = s;
        long unit = hexDigits(s, after);
        if (unit < 0) {
            *out++ = 'u';
            return out;
        }
        s = after;
        std::uint32_t cp = std::uint32_t(unit);
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            char* lowEnd = s;
            long low = unicodeEscape(lowEnd);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                s = lowEnd;
                cp = 0x10000 + ((cp - 0xD800) << 10) + (std::uint32_t(low) - 0xDC00);
            } else {
                cp = 0xFFFD;
            }
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        return putUtf8(out, cp);
    }

    // Moves the children of the innermost open container into the node table, side by side.
    void close() {
        Open open = open_.back();
        open_.pop_back();
        auto& nodes = tree_.nodes;
        std::uint32_t first = nodes.size();
        std::uint32_t count = std::uint32_t(pending_.size() - open.firstPending);
        nodes.append(pending_.data() + open.firstPending, pending_.data() + pending_.size());
        pending_.resize(open.firstPending);
        Node& container = pending_.back();
        container = makeNode(container.keyOffset, container.keyLength(), first, count, container.kind());
    }

    JsonTree& tree_;
    char* base_;
    char* p_;
    char* end_;
    std::vector<Node> pending_; // finished values whose container is still open
    std::vector<Open> open_;
};

} // namespace

std::optional<JsonDocument> JsonDocument::parse(std::string text) {
    auto tree = std::make_unique<JsonTree>();
    // Repaired before parsing, because U+FFFD is longer than the byte it replaces and texts decode in place.
    tree->text = Unicode::isWellFormed(text) ? std::move(text) : Unicode::toValidUtf8(text);
    if (!Parser(*tree).run())
        return std::nullopt;
    return JsonDocument(std::move(tree));
}

JsonDocument::JsonDocument(std::unique_ptr<JsonTree> tree) : tree_(std::move(tree)) {}
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;
JsonDocument::~JsonDocument() = default;

JsonValue JsonDocument::root() const {
    return tree_ ? JsonValue(tree_.get(), 0) : JsonValue();
}

JsonValue::Kind JsonValue::kind() const {
    if (!tree_)
        return Kind::Missing;
    switch (tree_->node(node_).kind()) {
    case TextNode:
        return Kind::Text;
    case NumberNode:
        return Kind::Number;
    case BoolNode:
        return Kind::Bool;
    case ObjectNode:
        return Kind::Object;
    case ArrayNode:
        return Kind::Array;
    }
    return Kind::Missing;
}

std::string_view JsonValue::text() const {
    if (!tree_)
        return {};
    const Node& n = tree_->node(node_);
    switch (n.kind()) {
    case TextNode:
    case NumberNode:
        return tree_->slice(n.offset, n.length);
    case BoolNode:
        return n.length ? "True" : "False";
    default:
        return {};
    }
}

int JsonValue::asInt() const {
    return Numbers::parseInt(text()).value_or(0);
}

bool JsonValue::asBool() const {
    std::string_view t = text();
    std::string_view word = Numbers::trimBlanks(t);
    if (equalsIgnoreCase(word, "true"))
        return true;
    if (equalsIgnoreCase(word, "false"))
        return false;
    return !t.empty();
}

std::size_t JsonValue::size() const {
    if (!tree_)
        return 0;
    const Node& n = tree_->node(node_);
    return n.kind() == ObjectNode || n.kind() == ArrayNode ? n.length : 0;
}

JsonValue JsonValue::operator[](std::string_view key) const {
    if (!tree_)
        return {};
    const Node& n = tree_->node(node_);
    if (n.kind() != ObjectNode)
        return {};
    // Walk from the back so a repeated key gives its last value.
    for (std::uint32_t i = n.offset + n.length; i-- > n.offset;) {
        const Node& child = tree_->node(i);
        if (key == tree_->slice(child.keyOffset, child.keyLength())) // never memcmp: a null key is valid here
            return JsonValue(tree_, i);
    }
    return {};
}

JsonValue JsonValue::at(std::size_t index) const {
    if (index >= size())
        return {};
    return JsonValue(tree_, tree_->node(node_).offset + std::uint32_t(index));
}

std::string_view JsonValue::keyAt(std::size_t index) const {
    if (!isObject() || index >= size())
        return {};
    const Node& child = tree_->node(tree_->node(node_).offset + std::uint32_t(index));
    return tree_->slice(child.keyOffset, child.keyLength());
}

JsonValue::Iterator JsonValue::begin() const {
    if (size() == 0)
        return {};
    return Iterator(tree_, tree_->node(node_).offset);
}

JsonValue::Iterator JsonValue::end() const {
    if (size() == 0)
        return {};
    const Node& n = tree_->node(node_);
    return Iterator(tree_, n.offset + n.length);
}

std::string_view JsonValue::Iterator::key() const {
    const Node& n = tree_->node(node_);
    return tree_->slice(n.keyOffset, n.keyLength());
}

} // namespace plat
