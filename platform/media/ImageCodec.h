// ImageCodec: PNG and JPEG decoding with size caps checked on the header before any decoding, and PNG encoding.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/media/Pixels.h"

namespace plat {

class ImageCodec {
public:
    enum class Format { Png, Jpeg };

    struct Info {
        Format format = Format::Png;
        std::int64_t width = 0, height = 0;
    };

    // What a file may claim before it is decoded: photos from outside must not make us allocate without bound.
    struct Limits {
        std::size_t maxBytes = 64u << 20;
        std::int64_t maxSide = 16384;
        std::int64_t maxPixels = 40'000'000; // a 40-megapixel camera
    };

    // Larger than any photo the app takes or imports; a bigger picture file is refused unread.
    static constexpr std::size_t LARGEST_FILE = std::size_t(20) << 20;

    // Whether a file's first bytes (8 at least) begin a PNG or a JPEG file.
    static bool hasSignature(std::string_view head);
    // The format and size a PNG or JPEG header states; nullopt for anything else or a header cut short.
    static std::optional<Info> probe(std::string_view bytes);

    // The picture, or nullopt (and a warning) when it is no PNG or JPEG, breaks a limit or does not decode.
    static std::optional<Pixels> decode(std::string_view bytes, const Limits& limits);
    static std::optional<Pixels> decode(std::string_view bytes) { return decode(bytes, Limits{}); }

    // The picture as a PNG file's bytes; nullopt (and a warning) for an empty picture or a failed encode.
    static std::optional<std::string> encodePng(const Pixels& pixels);
};

} // namespace plat
