// The image codec on any bytes: probe and decode under small caps, and a picture that decodes survives resizing
// and a PNG round trip unchanged.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/media/ImageCodec.h"
#include "platform/scene/Log.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    plat::Log::setSink([](plat::LogLevel, std::string_view) {}); // every refused input logs a warning
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)plat::ImageCodec::probe(bytes);
    // Small caps keep each run fast; the caps themselves are what is under test.
    const plat::ImageCodec::Limits limits{.maxBytes = 1 << 20, .maxSide = 2048, .maxPixels = 1 << 20};
    auto pixels = plat::ImageCodec::decode(bytes, limits);
    if (!pixels)
        return 0;
    fuzz::check(pixels->width >= 1 && pixels->height >= 1 && pixels->width * pixels->height <= limits.maxPixels,
                "a decoded picture lies within the caps");
    fuzz::check(pixels->rgba.size() == std::size_t(pixels->width) * std::size_t(pixels->height) * 4,
                "a decoded picture holds all its pixels");
    const plat::Pixels half = pixels->resized(pixels->width / 2 + 1, pixels->height / 3 + 1);
    fuzz::check(half.width == pixels->width / 2 + 1 && half.height == pixels->height / 3 + 1, "resize gives its size");
    auto png = plat::ImageCodec::encodePng(*pixels);
    fuzz::check(png.has_value(), "a decoded picture encodes");
    auto again = plat::ImageCodec::decode(*png, limits);
    fuzz::check(again && *again == *pixels, "PNG keeps every pixel");
    return 0;
}
