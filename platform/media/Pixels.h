// Pixels: a picture in memory as 8-bit RGBA with rows from the top, and its area-averaging resize.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba; // width * height * 4 bytes, not premultiplied

    Pixels() = default;
    // Every pixel transparent black; a size below 1 makes an empty picture.
    Pixels(int width, int height);

    // A copy of RGBA rows laid out `pitch` bytes apart, as a surface keeps them.
    static Pixels fromRows(const void* rows, int width, int height, int pitch);
    // Writes the rows into memory laid out `pitch` bytes apart, which must hold them all.
    void copyRowsTo(void* rows, int pitch) const;

    bool empty() const { return width <= 0 || height <= 0; }
    std::uint8_t* at(int x, int y) { return rgba.data() + offset(x, y); }
    const std::uint8_t* at(int x, int y) const { return rgba.data() + offset(x, y); }

    // The picture scaled to the new size, each target pixel the coverage-weighted mean of the source pixels under
    // it (colours weighted by their opacity, so transparent pixels lend no colour). Empty when either size is
    // below 1 or this picture is empty.
    Pixels resized(int newWidth, int newHeight) const;

    friend bool operator==(const Pixels&, const Pixels&) = default;

private:
    std::size_t offset(int x, int y) const {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    }
};

} // namespace plat
