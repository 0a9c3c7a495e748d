// PixelTexture: pixel copies into and out of SDL surfaces, which the headless build keeps without ever drawing.
#include "platform/media/PixelTexture.h"

#include <SDL.h>

#include "platform/scene/Log.h"

namespace plat {

std::shared_ptr<Texture> PixelTexture::make(const Pixels& pixels, std::string name) {
    if (pixels.empty()) {
        Log::warning("no texture made for the empty picture \"" + name + "\"");
        return nullptr;
    }
    // RGBA32 means the byte order R, G, B, A on either endianness, so rows of Pixels can be copied
    // in without conversion.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, pixels.width, pixels.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::warning("no texture made for \"" + name + "\": " + SDL_GetError());
        return nullptr;
    }
    // Goes by the surface's own pitch, since SDL may pad rows beyond width * 4 bytes.
    pixels.copyRowsTo(surface->pixels, surface->pitch);
    auto texture = std::make_shared<Texture>();
    texture->width = pixels.width;
    texture->height = pixels.height;
    texture->name = std::move(name);
    // Ownership of the surface passes to the texture here. The deleter is required: a
    // shared_ptr<void> cannot delete a raw void pointer, and SDL surfaces have to be released
    // through SDL_FreeSurface.
    texture->native = std::shared_ptr<void>(surface, [](void* s) { SDL_FreeSurface(static_cast<SDL_Surface*>(s)); });
    return texture;
}

bool PixelTexture::write(Texture& texture, const Pixels& pixels) {
    auto* surface = static_cast<SDL_Surface*>(texture.native.get());
    // Size and format must match exactly, because copyRowsTo writes width * 4 bytes per row and
    // cannot check the destination.
    if (!surface || surface->w != pixels.width || surface->h != pixels.height ||
        surface->format->format != SDL_PIXELFORMAT_RGBA32)
        return false;
    pixels.copyRowsTo(surface->pixels, surface->pitch);
    // The native pointer stays the same after a write, so the version is what shows that the
    // pixels changed.
    ++texture.version;
    return true;
}

std::optional<Pixels> PixelTexture::read(const Texture& texture) {
    auto* surface = static_cast<SDL_Surface*>(texture.native.get());
    if (!surface)
        return std::nullopt;
    // Makes a new surface even when the format already matches, so the texture's own stays
    // untouched and this one must be freed below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        Log::warning("cannot read the texture \"" + texture.name + "\": " + SDL_GetError());
        return std::nullopt;
    }
    Pixels pixels = Pixels::fromRows(rgba->pixels, rgba->w, rgba->h, rgba->pitch);
    SDL_FreeSurface(rgba);
    return pixels;
}

std::shared_ptr<Sprite> PixelTexture::wholeSprite(std::shared_ptr<Texture> texture, std::string name) {
    auto sprite = std::make_shared<Sprite>();
    // Measured before the move below empties the pointer; without a texture the sprite keeps its
    // default rect.
    if (texture)
        sprite->rect = Rect{0, 0, float(texture->width), float(texture->height)};
    sprite->texture = std::move(texture);
    sprite->name = std::move(name);
    return sprite;
}

} // namespace plat
