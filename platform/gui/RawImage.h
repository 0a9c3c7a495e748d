// RawImage: a whole texture (or a part of it) filling the object's rectangle, for pictures made at run time.
#pragma once
#include <memory>

#include "platform/gui/Graphic.h"
#include "platform/gui/Rect.h"
#include "platform/gui/Texture.h"

namespace plat {

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;
    Rect uvRect{0, 0, 1, 1}; // the part of the texture shown, in fractions of its size
};

} // namespace plat
