// JsonStream: every token is first found whole in the buffer without writing to it, so a token cut by the end of
// a piece is simply scanned again once the next piece is in; only then is it decoded in place.
#include "platform/text/JsonStream.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/text/Json.h"
#include "platform/text/Numbers.h"
#include "platform/text/Unicode.h"

namespace plat {
namespace {

// A set of bytes, looked up by value.
class ByteSet {
public:
    constexpr explicit ByteSet(std::string_view bytes) {
        for (char c : bytes)
            has_[static_cast<unsigned char>(c)] = true;
    }
    constexpr bool operator()(char c) const { return has_[static_cast<unsigned char>(c)]; }

private:
    bool has_[256] = {};
};

constexpr ByteSet stringStops("\"\\\r\n");        // end the fast scan of a quoted text
constexpr ByteSet bareEnds(",]}: \t\"[{");        // end a bare token
constexpr ByteSet numberChars("0123456789-+.eE"); // a bare number is written with

bool isLineBreak(char c) {
    return c == '\r' || c == '\n';
}

// The first byte from `s` on (before `end`) that ends the fast scan of a quoted text; `ascii` is cleared when a
// byte before it is not ASCII, so most texts need no check of their UTF-8. In line: it runs twice for most members.
[[gnu::always_inline]] inline const char* scanPlain(const char* s, const char* end, bool& ascii) {
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\');
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    for (; end - s >= 16; s += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)),
                                          _mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)));
        const unsigned stops = unsigned(_mm_movemask_epi8(hits));
        const unsigned high = unsigned(_mm_movemask_epi8(bytes));
        if (stops != 0) {
            const unsigned at = unsigned(__builtin_ctz(stops));
            ascii &= (high & ((1u << at) - 1)) == 0;
            return s + at;
        }
        ascii &= high == 0;
    }
#endif
    for (; s != end && !stringStops(*s); ++s)
        ascii = ascii && static_cast<unsigned char>(*s) < 0x80;
    return s;
}
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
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

// Decodes the raw text of a quoted text, [from, close), into `out` (which may be `from`): escapes decoded, line
// breaks dropped. The decoded form is never longer than its source, so decoding in place is safe.
class QuotedText {
public:
    explicit QuotedText(const char* close) : close_(close) {}

    char* decode(const char* s, char* out) const {
        while (s != close_) {
            char c = *s;
            if (isLineBreak(c)) {
                ++s;
            } else if (c != '\\') {
                // The run up to the next escape or line break moves at once. A quote cannot stop it here (the
                // text's own quotes are all escaped), but would only be copied like any other character.
                bool ascii = true;
                const char* stop = scanPlain(s, close_, ascii);
                if (stop == s)
                    stop = s + 1;
                std::memmove(out, s, std::size_t(stop - s));
                out += stop - s;
                s = stop;
            } else {
                s = nextKept(s + 1); // a found text never ends inside an escape
                out = escape(s, out);
            }
        }
        return out;
    }

private:
    // Next character with line breaks dropped; close_ when the text ends.
    const char* nextKept(const char* at) const {
        while (at != close_ && isLineBreak(*at))
            ++at;
        return at;
    }

    // Reads "\uXXXX" at `at` (line breaks between its characters dropped); -1 when it is not one.
    long unicodeEscape(const char*& at) const {
        const char* s = nextKept(at);
        if (s == close_ || *s != '\\')
            return -1;
        s = nextKept(s + 1);
        if (s == close_ || *s != 'u')
            return -1;
        return hexDigits(s + 1, at);
    }

    long hexDigits(const char* from, const char*& after) const {
        long value = 0;
        const char* s = from;
        for (int k = 0; k < 4; ++k) {
            s = nextKept(s);
            int digit = s == close_ ? -1 : hexValue(*s);
            if (digit < 0)
                return -1;
            value = value * 16 + digit;
            ++s;
        }
        after = s;
        return value;
    }

    // Decodes the escape whose letter stands at s (the backslash is behind it) and moves s past it.
    char* escape(const char*& s, char* out) const {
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
        const char* after = s;
        long unit = hexDigits(s, after);
        if (unit < 0) {
            *out++ = 'u';
            return out;
        }
        s = after;
        std::uint32_t cp = std::uint32_t(unit);
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            const char* lowEnd = s;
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

    const char* close_;
};

} // namespace

JsonStream::MemberKeys::MemberKeys(std::span<const std::string_view> keys) {
    keys_.reserve(keys.size());
    for (std::string_view key : keys) {
        Key& made = keys_.emplace_back();
        made.key = key;
        const std::string written = (keys_.size() > 1 ? ",\"" : "\"") + std::string(key) + "\":";
        if (written.size() > sizeof made.written)
            continue; // length 0: never matches
        written.copy(made.written, written.size());
        made.length = std::uint8_t(written.size());
        made.mask = std::uint16_t((1u << made.length) - 1);
    }
}

JsonStream::JsonStream(std::string text) : whole_(true), atEnd_(true) {
    // Repaired before reading, because U+FFFD is longer than the byte it replaces and texts decode in place.
    buffer_ = Unicode::isWellFormed(text) ? std::move(text) : Unicode::toValidUtf8(text);
    p_ = buffer_.data();
    end_ = p_ + buffer_.size();
    if (buffer_.size() > JsonLimits::maxBytes)
        fail();
}

JsonStream::JsonStream(Source source, std::size_t piece) : source_(std::move(source)) {
    buffer_.resize(std::max<std::size_t>(piece, 16));
    p_ = end_ = buffer_.data();
}

JsonStream::Token JsonStream::fail() {
    state_ = State::Finished;
    failed_ = true;
    key_ = text_ = {};
    return Token::Failed;
}

bool JsonStream::refill() {
    if (atEnd_)
        return false;
    const std::size_t kept = std::size_t(end_ - p_);
    std::memmove(buffer_.data(), p_, kept);
    if (kept == buffer_.size()) // one token fills the buffer: make room for the rest of it
        buffer_.resize(buffer_.size() * 2);
    p_ = buffer_.data();
    end_ = p_ + kept;
    const std::ptrdiff_t got = source_(end_, buffer_.size() - kept);
    if (got < 0) {
        readFailed_ = true;
        return false;
    }
    if (got == 0)
        atEnd_ = true;
    end_ += got;
    return true;
}

bool JsonStream::skipBlanks() {
    for (;;) {
        while (p_ != end_ && isBlank(*p_))
            ++p_;
        if (p_ != end_ || atEnd_)
            return p_ != end_;
        if (!refill())
            return false;
    }
}

JsonStream::Step JsonStream::findQuoteEnd(const char* from, const char*& close, bool& plain, bool& ascii) const {
    const char* s = from;
    plain = ascii = true;
    for (;;) {
        s = scanPlain(s, end_, ascii);
        if (s == end_)
            return atEnd_ ? Step::Bad : Step::NeedMore;
        if (*s == '"') {
            close = s;
            return Step::Ready;
        }
        plain = false;
        if (*s == '\\') {
            // The escape's letter is the next character that is no line break, whatever it is.
            ++s;
            while (s != end_ && isLineBreak(*s))
                ++s;
            if (s == end_)
                return atEnd_ ? Step::Bad : Step::NeedMore;
            ascii = ascii && static_cast<unsigned char>(*s) < 0x80;
        }
        ++s;
    }
}

JsonStream::Step JsonStream::scanEntry(Found& found) const {
    const char* s = p_;
    auto blanksThenByte = [&] {
        while (s != end_ && isBlank(*s))
            ++s;
        return s != end_;
    };
    const Step short_ = atEnd_ ? Step::Bad : Step::NeedMore;
    found.keyStart = found.keyClose = nullptr;
    if (!open_.empty() && open_.back()) {
        if (!blanksThenByte())
            return short_;
        if (*s != '"')
            return Step::Bad;
        found.keyStart = s + 1;
        if (Step step = findQuoteEnd(found.keyStart, found.keyClose, found.keyPlain, found.keyAscii);
            step != Step::Ready)
            return step;
        s = found.keyClose + 1;
        if (!blanksThenByte())
            return short_;
        if (*s != ':')
            return Step::Bad;
        ++s;
    }
    if (!blanksThenByte())
        return short_;
    found.valueStart = s;
    if (*s == '{' || *s == '[') {
        found.token = *s == '{' ? Token::Object : Token::Array;
        found.after = s + 1;
        return Step::Ready;
    }
    if (*s == '"') {
        found.token = Token::Text;
        found.valueStart = s + 1;
        if (Step step = findQuoteEnd(found.valueStart, found.valueClose, found.valuePlain, found.valueAscii);
            step != Step::Ready)
            return step;
        found.after = found.valueClose + 1;
        return Step::Ready;
    }
    // A bare token runs up to a blank or a structural character; line breaks inside it are dropped.
    found.valuePlain = true;
    while (s != end_ && !bareEnds(*s)) {
        found.valuePlain = found.valuePlain && !isLineBreak(*s);
        ++s;
    }
    if (s == end_ && !atEnd_)
        return Step::NeedMore;
    found.token = Token::Number; // told from a flag once it is decoded
    found.valueClose = found.after = s;
    return Step::Ready;
}

std::string_view JsonStream::finishText(char* start, char* close, bool plain, bool ascii, std::string& scratch) {
    if (whole_ || ascii || Unicode::isWellFormed(std::string_view(start, std::size_t(close - start)))) {
        if (plain)
            return {start, std::size_t(close - start)};
        return {start, std::size_t(QuotedText(close).decode(start, start) - start)};
    }
    // Ill-formed bytes grow when repaired, so this text is repaired and decoded beside the buffer.
    scratch = Unicode::toValidUtf8(std::string_view(start, std::size_t(close - start)));
    char* first = scratch.data();
    return {first, std::size_t(QuotedText(first + scratch.size()).decode(first, first) - first)};
}

JsonStream::Token JsonStream::entry() {
    Found found;
    for (;;) {
        Step step = scanEntry(found);
        if (step == Step::Ready)
            break;
        if (step == Step::Bad || !refill())
            return fail();
    }
    // Found whole: nothing below reads past `after`, so the buffer may be written from here on.
    char* const base = p_;
    const char* const origin = p_;
    auto at = [&](const char* in) { return base + (in - origin); }; // the found places, writable
    key_ = found.keyStart
               ? finishText(at(found.keyStart), at(found.keyClose), found.keyPlain, found.keyAscii, keyScratch_)
               : std::string_view();
    p_ = at(found.after);
    Token token = found.token;
    if (token == Token::Object || token == Token::Array)
        return open(token);
    state_ = State::AfterValue;
    if (token == Token::Text) {
        text_ =
            finishText(at(found.valueStart), at(found.valueClose), found.valuePlain, found.valueAscii, textScratch_);
        return token;
    }
    char* start = at(found.valueStart);
    char* out = at(found.valueClose);
    if (!found.valuePlain) {
        out = start;
        for (char* s = start; s != at(found.valueClose); ++s)
            if (!isLineBreak(*s))
                *out++ = *s;
    }
    std::string_view bare(start, std::size_t(out - start));
    if (equalsIgnoreCase(bare, "true") || equalsIgnoreCase(bare, "false")) {
        text_ = bare.size() == 4 ? "True" : "False";
        return Token::Bool;
    }
    if (!isNumber(bare))
        return fail();
    text_ = bare;
    return Token::Number;
}

JsonStream::Token JsonStream::next() {
    Token token = Token::Failed;
    switch (state_) {
    case State::Finished:
        return failed_ ? Token::Failed : Token::Done;
    case State::Start:
        while (end_ - p_ < 3 && !atEnd_)
            if (!refill())
                return fail();
        if (end_ - p_ >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0)
            p_ += 3;
        return entry();
    case State::AfterOpen:
        if (plainMember(p_, token))
            return token;
        if (!skipBlanks())
            return fail();
        if (*p_ == (open_.back() ? '}' : ']'))
            return close();
        return entry();
    case State::AfterValue:
        // The shapes of most tokens, tried before the general path: the next member, the next object of an array
        // of objects, and the end of the container.
        if (p_ != end_ && *p_ == ',' && plainMember(p_ + 1, token))
            return token;
        if (!open_.empty() && end_ - p_ >= 2 && p_[0] == ',' && p_[1] == '{' && !open_.back()) {
            p_ += 2;
            key_ = {};
            return open(Token::Object);
        }
        if (!open_.empty() && p_ != end_ && *p_ == (open_.back() ? '}' : ']'))
            return close();
        break;
    }
    const bool more = skipBlanks();
    if (readFailed_)
        return fail();
    if (open_.empty()) {
        if (more)
            return fail(); // text after the document
        state_ = State::Finished;
        key_ = text_ = {};
        return Token::Done;
    }
    if (!more)
        return fail();
    if (*p_ == ',') {
        ++p_;
        return entry();
    }
    if (*p_ == (open_.back() ? '}' : ']'))
        return close();
    return fail();
}

bool JsonStream::plainMember(char* quote, Token& token) {
    if (end_ - quote < 4 || *quote != '"' || open_.empty() || !open_.back())
        return false;
    bool keyAscii = true, valueAscii = true;
    char* const keyStart = quote + 1;
    char* const keyClose = keyStart + (scanPlain(keyStart, end_, keyAscii) - keyStart);
    if (end_ - keyClose < 3 || keyClose[0] != '"' || keyClose[1] != ':')
        return false;
    char* valueStart = keyClose + 2;
    char* valueClose = valueStart;
    char* after = nullptr;
    if (*valueStart == '"') {
        ++valueStart;
        valueClose = valueStart + (scanPlain(valueStart, end_, valueAscii) - valueStart);
        if (valueClose == end_ || *valueClose != '"')
            return false;
        after = valueClose + 1;
        token = Token::Text;
    } else {
        while (valueClose != end_ && numberChars(*valueClose))
            ++valueClose;
        if (valueClose == end_ || !bareEnds(*valueClose) ||
            !isNumber(std::string_view(valueStart, std::size_t(valueClose - valueStart))))
            return false;
        after = valueClose;
        token = Token::Number;
    }
    const std::string_view key(keyStart, std::size_t(keyClose - keyStart));
    const std::string_view value(valueStart, std::size_t(valueClose - valueStart));
    if (!whole_ && !((keyAscii || Unicode::isWellFormed(key)) && (valueAscii || Unicode::isWellFormed(value))))
        return false;
    key_ = key;
    text_ = value;
    p_ = after;
    state_ = State::AfterValue;
    return true;
}

std::size_t JsonStream::plainMembers(const MemberKeys& keys, std::string_view* values) {
    if (state_ != State::AfterOpen || !open_.back())
        return 0;
    // In locals: texts decoded in place are written through char pointers, which could alias the members.
    char* s = p_;
    char* const end = end_;
    const bool whole = whole_;
    const MemberKeys::Key* const expectedKeys = keys.keys_.data();
    const std::size_t count = keys.keys_.size();
    std::size_t n = 0;
    for (; n < count; ++n) {
        const MemberKeys::Key& expected = expectedKeys[n];
        char* const at = s;
        // Sixteen bytes are read at once, so a member this close to the end is left to next().
        if (end - at < 16 || expected.length == 0)
            break;
#if defined(__SSE2__)
        const __m128i written = _mm_loadu_si128(reinterpret_cast<const __m128i*>(expected.written));
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const unsigned same = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(written, here)));
        if ((same & expected.mask) != expected.mask)
            break;
#else
        if (std::memcmp(at, expected.written, expected.length) != 0)
            break;
#endif
        char* valueStart = at + expected.length;
        char* valueClose = nullptr;
        char* after = nullptr;
        bool ascii = true;
        bool plain = true;
        if (*valueStart == '"') {
            ++valueStart;
            valueClose = valueStart + (scanPlain(valueStart, end, ascii) - valueStart);
            if (valueClose != end && *valueClose != '"') {
                const char* close = nullptr;
                if (findQuoteEnd(valueStart, close, plain, ascii) != Step::Ready)
                    break;
                valueClose = valueStart + (close - valueStart);
            }
            if (valueClose == end)
                break;
            after = valueClose + 1;
        } else {
            valueClose = valueStart;
            while (valueClose != end && numberChars(*valueClose))
                ++valueClose;
            if (valueClose == end || !bareEnds(*valueClose) ||
                !isNumber(std::string_view(valueStart, std::size_t(valueClose - valueStart))))
                break;
            after = valueClose;
        }
        const std::string_view value(valueStart, std::size_t(valueClose - valueStart));
        if (!ascii && !whole && !Unicode::isWellFormed(value))
            break; // repaired by next()
        // Decoded in place: the bytes of the members taken are not read again.
        values[n] = plain ? value
                          : std::string_view(valueStart,
                                             std::size_t(QuotedText(valueClose).decode(valueStart, valueStart) -
                                                         valueStart));
        s = after;
    }
    if (n > 0) {
        key_ = expectedKeys[n - 1].key;
        text_ = values[n - 1];
        p_ = s;
        state_ = State::AfterValue;
    }
    return n;
}

JsonStream::Token JsonStream::open(Token token) {
    if (open_.size() >= JsonLimits::maxDepth)
        return fail();
    open_.push_back(token == Token::Object);
    text_ = {};
    state_ = State::AfterOpen;
    return token;
}

JsonStream::Token JsonStream::close() {
    ++p_;
    open_.pop_back();
    state_ = State::AfterValue;
    key_ = text_ = {};
    return Token::End;
}

bool JsonStream::skipContainer() {
    for (std::size_t depth = 1; depth > 0;) {
        switch (next()) {
        case Token::Object:
        case Token::Array:
            ++depth;
            break;
        case Token::End:
            --depth;
            break;
        case Token::Done:
        case Token::Failed:
            return false;
        default:
            break;
        }
    }
    return true;
}

int JsonStream::intOf(std::string_view text) {
    // One or two digits, with or without a minus sign, are what documents hold nearly always.
    const std::size_t n = text.size();
    const bool minus = n > 1 && text[0] == '-';
    const std::size_t digits = n - (minus ? 1 : 0);
    if (digits >= 1 && digits <= 2) {
        const char* d = text.data() + (minus ? 1 : 0);
        if (isDigit(d[0]) && (digits == 1 || isDigit(d[1]))) {
            const int value = digits == 1 ? d[0] - '0' : (d[0] - '0') * 10 + (d[1] - '0');
            return minus ? -value : value;
        }
    }
    return Numbers::parseInt(text).value_or(0);
}

bool JsonStream::flagOf(std::string_view text) {
    if (text == "True")
        return true;
    if (text == "False")
        return false;
    std::string_view word = Numbers::trimBlanks(text);
    if (equalsIgnoreCase(word, "true"))
        return true;
    if (equalsIgnoreCase(word, "false"))
        return false;
    return !text.empty();
}

} // namespace plat
