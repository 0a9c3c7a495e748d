// JsonWalk: a parsed value handed out as JsonStream's tokens, so one reader of tokens serves parsed documents and
// streamed text alike.
#pragma once
#include <string_view>
#include <vector>

#include "platform/text/Json.h"
#include "platform/text/JsonStream.h"

namespace plat {

class JsonWalk {
public:
    using Token = JsonStream::Token;

    // A missing value is handed out as an empty text.
    explicit JsonWalk(JsonValue value) : first_(value) {}

    Token next() {
        if (!started_) {
            started_ = true;
            return emit(first_, {});
        }
        if (levels_.empty())
            return Token::Done;
        Level& top = levels_.back();
        if (top.at == top.end) {
            levels_.pop_back();
            key_ = text_ = {};
            return Token::End;
        }
        JsonValue::Iterator at = top.at++;
        return emit(*at, at.key());
    }
    std::string_view key() const { return key_; }
    std::string_view text() const { return text_; }
    // A parsed value has no text to take members from at once: they all come through next().
    std::size_t plainMembers(const JsonStream::MemberKeys&, std::string_view*) { return 0; }
    bool skipContainer() {
        levels_.pop_back();
        return true;
    }

private:
    struct Level {
        JsonValue::Iterator at, end;
    };

    Token emit(JsonValue value, std::string_view key) {
        key_ = key;
        text_ = value.text();
        switch (value.kind()) {
        case JsonValue::Kind::Object:
        case JsonValue::Kind::Array:
            levels_.push_back({value.begin(), value.end()});
            return value.isObject() ? Token::Object : Token::Array;
        case JsonValue::Kind::Number:
            return Token::Number;
        case JsonValue::Kind::Bool:
            return Token::Bool;
        case JsonValue::Kind::Missing:
        case JsonValue::Kind::Text:
            break;
        }
        return Token::Text;
    }

    JsonValue first_;
    bool started_ = false;
    std::vector<Level> levels_;
    std::string_view key_, text_;
};

} // namespace plat
