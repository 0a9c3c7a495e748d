// Uri: percent-encoding of text put into an address.
#include "platform/text/Uri.h"

namespace plat {

// Copies unreserved ASCII characters as they are and turns each other byte into a percent sign and
// two hex digits.
std::string Uri::escapeDataString(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            // A space, 0x20, gives the digits 2 and 0, thus %20; the unsigned byte keeps both
            // indexes within 0 to 15.
            out += hex[byte >> 4];
            out += hex[byte & 0xf];
        }
    }
    return out;
}

} // namespace plat
