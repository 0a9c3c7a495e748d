// Sprite: a region of a texture drawn by an image.
#pragma once
#include <memory>
#include <string>

#include "platform/gui/Rect.h"
#include "platform/gui/Texture.h"

namespace plat {

struct Sprite {
    std::shared_ptr<Texture> texture;
    Rect rect; // in texture pixels
    std::string name;

    Vec2 size() const { return rect.size(); }
};

} // namespace plat
