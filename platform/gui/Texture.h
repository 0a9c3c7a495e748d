// Texture: a picture's pixel size and the backend's handle for it; platform/media makes them, the renderer draws them.
#pragma once
#include <memory>
#include <string>

namespace plat {

struct Texture {
    int width = 0, height = 0;
    std::string name;
    std::shared_ptr<void> native; // whatever the backend keeps for drawing it; empty until it uploads one
    unsigned version = 0;         // raised when the pixels change in place, so the renderer uploads them again
};

} // namespace plat
