// Small pictures for the media tests: a patterned picture, and the byte-level helpers that forge image headers.
#pragma once
#include <cstdint>
#include <string>

#include "platform/media/Pixels.h"

namespace plat::testing {

// A picture whose every pixel differs, with a few see-through ones, so swapped rows or channels show.
inline Pixels patterned(int width, int height) {
    Pixels pixels(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = pixels.at(x, y);
            p[0] = std::uint8_t(x * 40);
            p[1] = std::uint8_t(y * 40);
            p[2] = std::uint8_t(200 - x * 10);
            p[3] = std::uint8_t((x + y) % 3 == 0 ? 128 : 255);
        }
    return pixels;
}

inline Pixels filled(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    Pixels pixels(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = pixels.at(x, y);
            p[0] = r, p[1] = g, p[2] = b, p[3] = a;
        }
    return pixels;
}

inline void putBigEndian(std::string& bytes, std::size_t at, std::uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i, value >>= 8)
        bytes[at + std::size_t(i)] = char(value & 0xFF);
}

inline std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A real PNG whose header is rewritten to claim another size, with its checksum mended so a decoder believes it.
inline std::string withClaimedSize(std::string png, std::uint32_t width, std::uint32_t height) {
    putBigEndian(png, 16, width, 4);
    putBigEndian(png, 20, height, 4);
    putBigEndian(png, 29, crc32(std::string_view(png).substr(12, 17)), 4);
    return png;
}

} // namespace plat::testing
