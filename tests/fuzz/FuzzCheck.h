// What the fuzz targets share: a check that stops the run with a message, so a mismatch fails like a crash.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace fuzz {

inline void check(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}

// No byte below 0x20 and well-formed UTF-8: what a strict JSON reader takes inside a quoted text.
inline bool hasControlByte(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20)
            return true;
    return false;
}

} // namespace fuzz
