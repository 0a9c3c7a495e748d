// Uri: percent-encoding of text put into an address.
#pragma once
#include <string>
#include <string_view>

namespace plat {

class Uri {
public:
    // Every byte outside the unreserved characters of RFC 3986 (letters, digits, "-", ".", "_", "~") as "%XX",
    // upper-case hex; UTF-8 text is thus encoded byte by byte.
    static std::string escapeDataString(std::string_view text);
};

} // namespace plat
