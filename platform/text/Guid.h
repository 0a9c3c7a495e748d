// Random ids: 128 random bits written as 32 lower-case hexadecimal digits.
#pragma once
#include <string>

namespace plat {

class Guid {
public:
    // A fresh id from the kernel's random source, e.g. "3f2a...9c" (32 digits, no separators).
    static std::string make();
};

} // namespace plat
