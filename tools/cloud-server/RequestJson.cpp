// Reading the "json" field of a cloud request.
#include "tools/cloud-server/RequestJson.h"

namespace vendrel::cloudserver {
namespace {

// A strict reader refuses raw control characters inside texts; the app's text form sends some of them as they are.
std::string escapeRawControls(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    bool inText = false, escaped = false;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (inText && c < 0x20) {
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
            escaped = false;
            continue;
        }
        out += ch;
        if (escaped)
            escaped = false;
        else if (inText && ch == '\\')
            escaped = true;
        else if (ch == '"')
            inText = !inText;
    }
    return out;
}

} // namespace

std::optional<Json> RequestJson::parseObject(std::string_view text) {
    Json value = Json::parse(escapeRawControls(text), nullptr, false);
    if (!value.is_object())
        return std::nullopt;
    return value;
}

std::string RequestJson::text(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_structured() || it->is_null())
        return {};
    if (it->is_string())
        return it->get<std::string>();
    if (it->is_boolean())
        return it->get<bool>() ? "True" : "False";
    return it->dump();
}

std::string RequestJson::write(const Json& answer) {
    return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace vendrel::cloudserver
