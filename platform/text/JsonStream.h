// JsonStream: a pull reader of JSON values one token at a time, over a whole text or over a source read piece by
// piece, so a large document can be turned into records without ever holding all of its text or a tree of it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The grammar is JsonDocument's (which is built on this reader): blanks are space, tab and line breaks; line
// breaks inside quoted texts and bare tokens are dropped; a bare token is a number or true/false in any case;
// depth and size are held to JsonLimits.
class JsonStream {
public:
    enum class Token : std::uint8_t {
        Text,   // a quoted text
        Number, // a bare number, its text as written
        Bool,   // a bare true or false, its text "True" or "False"
        Object, // an object opens; its members follow, each with its key, then End
        Array,  // an array opens; its items follow, then End
        End,    // the innermost open object or array closes
        Done,   // the document ended well
        Failed, // the text is no JSON document, or the source failed (readFailed)
    };

    // The keys of the members an object is expected to start with, in order, each held in its written form with
    // the comma before it (`"first":`, then `,"next":`) for a compare without a scan. A key over 12 bytes (13 for
    // the first) never matches.
    class MemberKeys {
    public:
        explicit MemberKeys(std::span<const std::string_view> keys);
        std::size_t size() const { return keys_.size(); }

    private:
        friend class JsonStream;
        struct Key {
            char written[16] = {};
            std::uint16_t mask = 0; // one bit per byte of `written` in use
            std::uint8_t length = 0;
            std::string_view key;
        };
        std::vector<Key> keys_;
    };

    // Fills up to `room` bytes at `into`: how many it gave, 0 at the end of the input, -1 when reading failed.
    using Source = std::function<std::ptrdiff_t(char* into, std::size_t room)>;

    // The whole text, decoded in place; an ill-formed UTF-8 sequence reads as U+FFFD.
    explicit JsonStream(std::string text);
    // A source read in pieces of about `piece` bytes; a token longer than that grows the buffer to hold it.
    explicit JsonStream(Source source, std::size_t piece = std::size_t(1) << 16);

    Token next();
    // The member key of the last value token (empty for array items); valid until the next call.
    std::string_view key() const { return key_; }
    // The last value token's text (decoded; "True"/"False" for a bare flag; empty for Object and Array).
    std::string_view text() const { return text_; }
    // Right after an Object token: reads the object's first members for as long as they are `keys` in order,
    // each written `"key":value` with no blank between its parts, its value a quoted text or a bare number, and
    // whole in the buffer. Their decoded texts go to `values` (valid until the next call); returns how many were
    // read, and next() goes on after them. Reading them one by one with next() gives the same texts.
    std::size_t plainMembers(const MemberKeys& keys, std::string_view* values);
    // Reads past the rest of the object or array whose token came last; false when the document fails in it.
    bool skipContainer();
    // Whether Failed came from the source rather than from the text.
    bool readFailed() const { return readFailed_; }

    // How a value's text reads as a number (a decimal 32-bit integer with optional sign and surrounding blanks,
    // else 0) and as a flag ("True"/"False" in any case with surrounding blanks; else any non-empty text is true).
    static int intOf(std::string_view text);
    static bool flagOf(std::string_view text);

    // For a reader built on a whole text: the text (views of key() and text() point into it, at offsets that stay
    // valid), and handing it over once the stream is done with it.
    const std::string& wholeText() const { return buffer_; }
    std::string releaseText() { return std::move(buffer_); }

private:
    enum class State : std::uint8_t { Start, AfterOpen, AfterValue, Finished };
    enum class Step : std::uint8_t { Ready, NeedMore, Bad };

    // Where the parts of one entry (an optional key, then a value) lie in the buffer before anything is decoded.
    struct Found {
        const char* keyStart = nullptr;
        const char* keyClose = nullptr;
        const char* valueStart = nullptr;
        const char* valueClose = nullptr;        // the closing quote, or the end of a bare token
        const char* after = nullptr;             // where reading goes on
        bool keyPlain = true, valuePlain = true; // no escape or line break to decode
        bool keyAscii = true, valueAscii = true; // no byte above 0x7F, so no UTF-8 to check
        Token token = Token::Failed;
    };

    Token entry();
    // The member most documents are made of, `"key":"text"` or `"key":number` from the key's opening quote, with
    // no blank, escape or line break and whole in the buffer: taken at once, its token in `token`. False leaves it
    // all to the general path.
    bool plainMember(char* quote, Token& token);
    // The object or array whose opening was read last; the key is set by the caller.
    Token open(Token token);
    Token close();
    Step scanEntry(Found& found) const;
    // Past blanks, with more read as needed: whether a byte follows.
    bool skipBlanks();
    Step findQuoteEnd(const char* from, const char*& close, bool& plain, bool& ascii) const;
    std::string_view finishText(char* start, char* close, bool plain, bool ascii, std::string& scratch);
    // Keeps the unread bytes at the front of the buffer and reads more behind them; false when reading failed or
    // the input had ended.
    bool refill();
    Token fail();

    Source source_;
    std::string buffer_; // whole text, or the piece being read with room behind it
    char* p_ = nullptr;
    char* end_ = nullptr;
    bool whole_ = false;
    bool atEnd_ = false; // the source has no more bytes
    bool readFailed_ = false;
    bool failed_ = false;
    State state_ = State::Start;
    std::vector<std::uint8_t> open_; // one per open container: whether it is an object (bytes, read faster than bits)
    std::string_view key_, text_;
    std::string keyScratch_, textScratch_; // texts repaired for UTF-8 in a source read in pieces
};

} // namespace plat
