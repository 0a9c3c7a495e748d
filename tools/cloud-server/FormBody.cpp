// FormBody: one field of a url-encoded body, decoded.
#include "tools/cloud-server/FormBody.h"

namespace vendrel::cloudserver {

namespace {

// Gives 0 to 15, or -1 for any other character, which decode tests for before it uses the value.
int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::string FormBody::decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            // "%4a" gives 4 * 16 + 10 = 74, the letter J; the extra step of 2 then skips both
            // digits.
            out += char(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<std::string> FormBody::field(std::string_view body, std::string_view name) {
    std::size_t start = 0;
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string_view::npos)
            end = body.size();
        // Splitting comes before decoding, so an encoded "%26" or "%3D" stays part of its name or
        // value.
        const std::string_view pair = body.substr(start, end - start);
        const std::size_t equals = pair.find('=');
        if (decode(pair.substr(0, equals)) == name)
            return equals == std::string_view::npos ? std::string() : decode(pair.substr(equals + 1));
        // After the last pair this is body.size() + 1, which ends the loop: for "a=1" start goes
        // from 0 to 4.
        start = end + 1;
    }
    return std::nullopt;
}

} // namespace vendrel::cloudserver
