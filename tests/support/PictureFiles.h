// Picture files for tests: a gradient of a given size written as PNG or JPEG, so decoders and fits can be checked.
#pragma once
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <stdexcept>

#include "platform/media/ImageCodec.h"
#include "platform/media/Pixels.h"
#include "platform/store/DataFolder.h"

namespace plat::testing {

// Makes a test picture whose red grows from left to right and green from top to bottom, then
// stores it as PNG through ImageCodec or as JPEG through SDL_image at quality 90. Both writers
// create the parent folders first and throw when the file cannot be written, so a test does not go
// on without its picture.
inline Pixels gradient(int width, int height) {
    Pixels pixels(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = pixels.at(x, y);
            // Scaled so that the last column reaches 255: width 5 gives 0, 63, 127, 191, 255. A
            // width of 1 divides by 1 and gives 0.
            p[0] = std::uint8_t(x * 255 / std::max(1, width - 1));
            p[1] = std::uint8_t(y * 255 / std::max(1, height - 1));
            p[2] = 128;
            p[3] = 255;
        }
    return pixels;
}

inline void writePngFile(const std::filesystem::path& file, int width, int height) {
    std::filesystem::create_directories(file.parent_path());
    if (!DataFolder::writeFileAtomic(file, *ImageCodec::encodePng(gradient(width, height))))
        throw std::runtime_error("cannot write " + file.string());
}

inline void writeJpegFile(const std::filesystem::path& file, int width, int height) {
    std::filesystem::create_directories(file.parent_path());
    Pixels pixels = gradient(width, height);
    // The surface borrows the pixel memory, so `pixels` must outlive it, and SDL_FreeSurface
    // leaves that memory alone.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.rgba.data(), width, height, 32, width * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    const bool written = surface && IMG_SaveJPG(surface, file.c_str(), 90) == 0;
    SDL_FreeSurface(surface);
    if (!written)
        throw std::runtime_error("cannot write " + file.string());
}

} // namespace plat::testing
