// ui/animation/GoToAndPlay.cpp — picking and showing the picture.
#include "ui/animation/GoToAndPlay.h"

#include <string>

#include "platform/gui/Image.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"

namespace vendrel {

// Shows one sprite of a list in the image on the same object. The setters check their input and
// hand a valid index to show(), which remembers it; start() shows the remembered index once
// awake() has looked up the image.
void GoToAndPlay::awake() {
    sprite_ = gameObject().get<plat::Image>();
}

void GoToAndPlay::start() {
    // With an empty list even index 0 fails this test, so nothing is shown.
    if (animationIndex_ < sprites.size())
        show(animationIndex_);
}

void GoToAndPlay::setIndex(int index) {
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (index < 0 || std::size_t(index) >= sprites.size()) {
        plat::Log::warning("setIndex failed: index " + std::to_string(index) + " is outside the " +
                           std::to_string(sprites.size()) + " sprites");
        return;
    }
    show(std::size_t(index));
}

void GoToAndPlay::setIndexByName(std::string_view nm) {
    if (nm.empty()) {
        plat::Log::warning("setIndexByName failed: name is null or empty.");
        return;
    }
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        // An empty slot is logged and passed over, so the search still reaches later sprites.
        if (!sprites[i]) {
            plat::Log::warning("setIndexByName: Sprite at index " + std::to_string(i) + " is null.");
            continue;
        }
        if (sprites[i]->name == nm) {
            show(i);
            return;
        }
    }
    plat::Log::error("setIndexByName failed: No sprite found with name " + std::string(nm));
}

// The index is kept too, so a pick made before the first frame is what the first frame shows.
void GoToAndPlay::show(std::size_t index) {
    animationIndex_ = index;
    if (sprite_)
        sprite_->sprite = sprites[index];
}

} // namespace vendrel
