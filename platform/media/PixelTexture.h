// PixelTexture: textures made from pixels in memory and read back, in the form the desktop renderer draws.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/gui/Sprite.h"
#include "platform/gui/Texture.h"
#include "platform/media/Pixels.h"

namespace plat {

class PixelTexture {
public:
    // A texture holding a copy of the pixels; its native handle is an SDL surface freed with the last owner.
    // nullptr (and a warning) for an empty picture or when the surface cannot be made.
    static std::shared_ptr<Texture> make(const Pixels& pixels, std::string name = {});

    // Replaces the pixels of a texture made here with a picture of the same size, in place; false otherwise.
    static bool write(Texture& texture, const Pixels& pixels);

    // The pixels of a texture made here or wrapped by the renderer; nullopt when it holds none.
    static std::optional<Pixels> read(const Texture& texture);

    // A sprite showing the whole texture.
    static std::shared_ptr<Sprite> wholeSprite(std::shared_ptr<Texture> texture, std::string name = {});
};

} // namespace plat
