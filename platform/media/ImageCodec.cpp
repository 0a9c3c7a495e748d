// ImageCodec: JPEG through libjpeg, whose own header read gives the size for the caps; PNG through SDL2_image after
// our header and chunk checks; PNG encoding through SDL2_image.
#include "platform/media/ImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <jpeglib.h>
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

bool withinLimits(const ImageCodec::Info& info, const ImageCodec::Limits& limits) {
    return info.width >= 1 && info.height >= 1 && info.width <= limits.maxSide && info.height <= limits.maxSide &&
           info.width * info.height <= limits.maxPixels;
}

constexpr std::string_view pngSignature("\x89PNG\r\n\x1a\n", 8);

// The signature, then the first chunk, which libpng requires to be IHDR: length 13, type, width, height.
std::optional<ImageCodec::Info> probePng(std::string_view bytes) {
    if (bytes.size() < 24 || bytes.substr(0, 8) != pngSignature || bytes.substr(12, 4) != "IHDR")
        return std::nullopt;
    return ImageCodec::Info{ImageCodec::Format::Png, bigEndian(bytes, 16, 4), bigEndian(bytes, 20, 4)};
}

// Every chunk up to IEND lies whole inside the file. libpng trusts the lengths it is given and would otherwise
// inflate whatever its buffer held, for as long as the claim is.
bool pngChunksComplete(std::string_view bytes) {
    std::size_t at = pngSignature.size();
    while (bytes.size() - at >= 12) {
        const std::uint32_t length = bigEndian(bytes, at, 4);
        if (length > 0x7fffffffu || bytes.size() - at - 12 < length)
            return false;
        const bool end = bytes.substr(at + 4, 4) == "IEND";
        at += 12 + std::size_t(length);
        if (end)
            return true;
    }
    return false;
}

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back into readJpeg.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void onJpegError(j_common_ptr jpeg) {
    auto* errors = reinterpret_cast<JpegErrors*>(jpeg->err);
    jpeg->err->format_message(jpeg, errors->message);
    std::longjmp(errors->jump, 1);
}

void onJpegMessage(j_common_ptr, int) {} // corrupt-data warnings: libjpeg goes on and so do we

// The size libjpeg itself reads from the file, and the picture when `limits` is given and allow that size. The
// size comes from the frame header the decoder will use, so no marker trick can show it another one. Returns an
// empty text, or what failed.
std::string readJpeg(std::string_view bytes, const ImageCodec::Limits* limits, ImageCodec::Info& info, Pixels& pixels) {
    jpeg_decompress_struct jpeg{};
    JpegErrors errors{};
    jpeg.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = onJpegError;
    errors.manager.emit_message = onJpegMessage;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&jpeg);
        return errors.message;
    }
    jpeg_create_decompress(&jpeg);
    jpeg_mem_src(&jpeg, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&jpeg, TRUE);
    info = ImageCodec::Info{ImageCodec::Format::Jpeg, jpeg.image_width, jpeg.image_height};
    if (limits && withinLimits(info, *limits)) {
        jpeg.out_color_space = JCS_EXT_RGBA;
        jpeg_start_decompress(&jpeg);
        pixels = Pixels(int(jpeg.output_width), int(jpeg.output_height));
        while (jpeg.output_scanline < jpeg.output_height) {
            JSAMPROW row = pixels.at(0, int(jpeg.output_scanline));
            jpeg_read_scanlines(&jpeg, &row, 1);
        }
        jpeg_finish_decompress(&jpeg);
    }
    jpeg_destroy_decompress(&jpeg);
    return {};
}

bool isJpeg(std::string_view bytes) {
    return bytes.size() >= 2 && bigEndian(bytes, 0, 2) == 0xFFD8;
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

bool ImageCodec::hasSignature(std::string_view head) {
    return head.starts_with(pngSignature) || head.starts_with("\xff\xd8\xff"); // a JPEG's start and first marker
}

std::optional<ImageCodec::Info> ImageCodec::probe(std::string_view bytes) {
    if (auto png = probePng(bytes))
        return png;
    Info info;
    Pixels none;
    if (isJpeg(bytes) && readJpeg(bytes, nullptr, info, none).empty())
        return info;
    return std::nullopt;
}

std::optional<Pixels> ImageCodec::decode(std::string_view bytes, const Limits& limits) {
    if (bytes.size() > limits.maxBytes) {
        Log::warning("picture refused: " + std::to_string(bytes.size()) + " bytes is over the limit");
        return std::nullopt;
    }
    auto refusedBeforeDecoding = [](const Info& info) {
        Log::warning("picture refused before decoding: its header states " + std::to_string(info.width) + "x" +
                     std::to_string(info.height) + " pixels");
        return std::nullopt;
    };

    if (isJpeg(bytes)) {
        Info info;
        Pixels pixels;
        const std::string failure = readJpeg(bytes, &limits, info, pixels);
        if (!failure.empty()) {
            Log::warning("JPEG picture does not decode: " + failure);
            return std::nullopt;
        }
        if (pixels.empty())
            return refusedBeforeDecoding(info);
        return pixels;
    }

    const std::optional<Info> info = probePng(bytes);
    if (!info) {
        Log::warning("picture refused: not a PNG or JPEG file");
        return std::nullopt;
    }
    if (!withinLimits(*info, limits))
        return refusedBeforeDecoding(*info);
    if (!pngChunksComplete(bytes)) {
        Log::warning("PNG picture refused: it is cut short");
        return std::nullopt;
    }
    const std::string size = std::to_string(info->width) + "x" + std::to_string(info->height);
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SurfacePtr decoded(source ? IMG_LoadTyped_RW(source, 1, "PNG") : nullptr);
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
