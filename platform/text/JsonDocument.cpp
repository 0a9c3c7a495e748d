// JsonDocument and JsonValue: the tokens of a JsonStream over the moved-in text (decoded in place) kept as one
// 16-byte node per value; the children of each container are stored side by side, so position lookups and
// iteration are direct.
#include "platform/text/Json.h"
#include "platform/text/JsonStream.h"

#include <algorithm>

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

// Builds the node table from the reader's tokens: the children of an open container wait in pending_ until it
// closes, then move into the table side by side.
class TreeBuilder {
public:
    TreeBuilder(JsonTree& tree, JsonStream& stream) : tree_(tree), stream_(stream) {}

    bool run() {
        const char* base = stream_.wholeText().data();
        auto offsetOf = [&](std::string_view text) { return text.empty() ? 0 : std::uint32_t(text.data() - base); };
        auto& nodes = tree_.nodes;
        nodes.reserveFirst(stream_.wholeText().size() / 24 + 4); // a typical document has a value every 20-30 bytes
        const Node root{};
        nodes.append(&root, &root + 1);
        for (;;) {
            const JsonStream::Token token = stream_.next();
            const std::string_view key = stream_.key(), text = stream_.text();
            if (key.size() > maxKeyLength)
                return false;
            const std::uint32_t keyOffset = offsetOf(key), keyLength = std::uint32_t(key.size());
            switch (token) {
            case JsonStream::Token::Failed:
                return false;
            case JsonStream::Token::Done:
                nodes[0] = pending_[0];
                return true;
            case JsonStream::Token::End:
                close();
                break;
            case JsonStream::Token::Object:
            case JsonStream::Token::Array:
                pending_.push_back(
                    makeNode(keyOffset, keyLength, 0, 0, token == JsonStream::Token::Object ? ObjectNode : ArrayNode));
                open_.push_back(std::uint32_t(pending_.size()));
                break;
            case JsonStream::Token::Bool:
                pending_.push_back(makeNode(keyOffset, keyLength, 0, text == "True" ? 1 : 0, BoolNode));
                break;
            case JsonStream::Token::Text:
            case JsonStream::Token::Number:
                pending_.push_back(makeNode(keyOffset, keyLength, offsetOf(text), std::uint32_t(text.size()),
                                            token == JsonStream::Token::Text ? TextNode : NumberNode));
                break;
            }
        }
    }

private:
    // Moves the children of the innermost open container into the node table, side by side.
    void close() {
        const std::uint32_t firstPending = open_.back();
        open_.pop_back();
        auto& nodes = tree_.nodes;
        std::uint32_t first = nodes.size();
        std::uint32_t count = std::uint32_t(pending_.size() - firstPending);
        nodes.append(pending_.data() + firstPending, pending_.data() + pending_.size());
        pending_.resize(firstPending);
        Node& container = pending_.back();
        container = makeNode(container.keyOffset, container.keyLength(), first, count, container.kind());
    }

    JsonTree& tree_;
    JsonStream& stream_;
    std::vector<Node> pending_;       // finished values whose container is still open
    std::vector<std::uint32_t> open_; // per open container: where its children start in pending_
};

} // namespace

std::optional<JsonDocument> JsonDocument::parse(std::string text) {
    JsonStream stream(std::move(text));
    auto tree = std::make_unique<JsonTree>();
    if (!TreeBuilder(*tree, stream).run())
        return std::nullopt;
    tree->text = stream.releaseText(); // the offsets of the nodes are offsets in this text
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
    return JsonStream::intOf(text());
}

bool JsonValue::asBool() const {
    return JsonStream::flagOf(text());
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
