// Md5: the MD5 digest of bytes, as hexadecimal text.
#pragma once
#include <string>
#include <string_view>

namespace plat {

class Md5 {
public:
    // 32 upper-case hexadecimal digits.
    static std::string upperHex(std::string_view bytes);
};

} // namespace plat
