// Reading the "json" field of a cloud request: the app's JSON text form, whose values are quoted texts and which
// leaves control characters other than the seven escaped ones unescaped inside texts.
#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace vendrel::cloudserver {

using Json = nlohmann::ordered_json;

class RequestJson {
public:
    // The object the text holds; nullopt for anything else or text that does not parse.
    static std::optional<Json> parseObject(std::string_view text);
    // A scalar entry as text (a bare number or flag as written); empty when missing or not a scalar.
    static std::string text(const Json& object, const char* key);
    // The service's answer text: standard JSON, texts in UTF-8 unchanged.
    static std::string write(const Json& answer);
};

} // namespace vendrel::cloudserver
