// Reading an application/x-www-form-urlencoded body by hand, since the HTTP library's own form parser refuses
// bodies over 8 KB and a whole library travels in one field.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace vendrel::cloudserver {

class FormBody {
public:
    // The decoded value of the first field named `name`; nullopt when there is none. A "%" not followed by two
    // hexadecimal digits is kept as it stands.
    static std::optional<std::string> field(std::string_view body, std::string_view name);
    // "+" is a blank and "%XX" a byte.
    static std::string decode(std::string_view text);
};

} // namespace vendrel::cloudserver
