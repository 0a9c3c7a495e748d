// Image: a sprite (or a plain colour without one) filling the object's rectangle, optionally with rounded corners.
#pragma once
#include <memory>

#include "platform/gui/Graphic.h"
#include "platform/gui/Sprite.h"

namespace plat {

class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite; // none: the colour alone
    bool preserveAspect = false;    // fit the sprite inside the rectangle without stretching it
    float cornerRadius = 0;         // in canvas units; 0 draws square corners

    // The sprite's pixel size.
    float preferredSize(RectTransform::Axis axis) const override { return sprite ? sprite->size()[int(axis)] : -1; }
};

} // namespace plat
