// ImageCodec: our own header reading for the caps, SDL2_image for the decoding and encoding itself.
#include "platform/media/ImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>

#include "platform/scene/Log.h"

namespace plat {
namespace {

std::uint32_t bigEndian(std::string_view bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + std::size_t(i)]);
    return value;
}

std::optional<ImageCodec::Info> probePng(std::string_view bytes) {
    static constexpr char signature[] = "\x89PNG\r\n\x1a\n";
    // The signature, then the first chunk, which must be IHDR: length 13, type, width, height.
    if (bytes.size() < 24 || bytes.substr(0, 8) != std::string_view(signature, 8) || bytes.substr(12, 4) != "IHDR")
        return std::nullopt;
    return ImageCodec::Info{ImageCodec::Format::Png, bigEndian(bytes, 16, 4), bigEndian(bytes, 20, 4)};
}

// Walks the markers up to the first start-of-frame, which states the size the decoder will allocate for.
std::optional<ImageCodec::Info> probeJpeg(std::string_view bytes) {
    if (bytes.size() < 4 || bigEndian(bytes, 0, 2) != 0xFFD8)
        return std::nullopt;
    std::size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (static_cast<unsigned char>(bytes[at]) != 0xFF)
            return std::nullopt;
        const auto marker = static_cast<unsigned char>(bytes[at + 1]);
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) { // markers without a length
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) // image end or scan data before any frame header
            return std::nullopt;
        const std::uint32_t length = bigEndian(bytes, at + 2, 2);
        if (length < 2)
            return std::nullopt;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 7 || at + 9 > bytes.size())
                return std::nullopt;
            return ImageCodec::Info{ImageCodec::Format::Jpeg, bigEndian(bytes, at + 7, 2), bigEndian(bytes, at + 5, 2)};
        }
        at += 2 + length;
    }
    return std::nullopt;
}

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// An SDL stream that appends everything written to a string.
SDL_RWops* stringWriter(std::string& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw)
        return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* self) -> Sint64 {
        return Sint64(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        // Only "where am I" is answered; the PNG writer never moves backwards.
        if (offset == 0 && whence != RW_SEEK_SET)
            return Sint64(static_cast<std::string*>(self->hidden.unknown.data1)->size());
        return SDL_SetError("the PNG stream cannot seek");
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(self->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

} // namespace

std::optional<ImageCodec::Info> ImageCodec::probe(std::string_view bytes) {
    if (auto png = probePng(bytes))
        return png;
    return probeJpeg(bytes);
}

std::optional<Pixels> ImageCodec::decode(std::string_view bytes, const Limits& limits) {
    if (bytes.size() > limits.maxBytes) {
        Log::warning("picture refused: " + std::to_string(bytes.size()) + " bytes is over the limit");
        return std::nullopt;
    }
    const std::optional<Info> info = probe(bytes);
    if (!info) {
        Log::warning("picture refused: not a PNG or JPEG file");
        return std::nullopt;
    }
    const std::string size = std::to_string(info->width) + "x" + std::to_string(info->height);
    if (info->width < 1 || info->height < 1 || info->width > limits.maxSide || info->height > limits.maxSide ||
        info->width * info->height > limits.maxPixels) {
        Log::warning("picture refused before decoding: its header states " + size + " pixels");
        return std::nullopt;
    }

    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SurfacePtr decoded(source ? IMG_LoadTyped_RW(source, 1, info->format == Format::Png ? "PNG" : "JPG") : nullptr);
    if (!decoded) {
        Log::warning("picture of " + size + " pixels does not decode: " + SDL_GetError());
        return std::nullopt;
    }
    if (decoded->w != info->width || decoded->h != info->height) {
        Log::warning("picture decoded to another size than its header states (" + size + ")");
        return std::nullopt;
    }
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    decoded.reset();
    if (!rgba) {
        Log::warning("picture of " + size + " pixels cannot be converted: " + SDL_GetError());
        return std::nullopt;
    }
    return Pixels::fromRows(rgba->pixels, rgba->w, rgba->h, rgba->pitch);
}

std::optional<std::string> ImageCodec::encodePng(const Pixels& pixels) {
    if (pixels.empty()) {
        Log::warning("an empty picture cannot be written as PNG");
        return std::nullopt;
    }
    // SDL only reads the pixels here, though its signature asks for writable memory.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels.rgba.data()), pixels.width,
                                                          pixels.height, 32, pixels.width * 4, SDL_PIXELFORMAT_RGBA32));
    std::string out;
    SDL_RWops* sink = surface ? stringWriter(out) : nullptr;
    if (!sink || IMG_SavePNG_RW(surface.get(), sink, 1) != 0) {
        Log::warning(std::string("cannot write the picture as PNG: ") + SDL_GetError());
        return std::nullopt;
    }
    return out;
}

} // namespace plat
