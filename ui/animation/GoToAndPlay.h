// ui/animation/GoToAndPlay.h — shows one picture of a list in its image, picked by index or by name (a flag, an icon).
#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "platform/gui/Sprite.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace plat {
class Image;
}

namespace vendrel {

// There is no animation: updateInterval and canPlay are kept for the scene but never read.
class GoToAndPlay : public plat::Component {
public:
    std::vector<std::shared_ptr<plat::Sprite>> sprites;
    float updateInterval = 0.5f;
    bool canPlay = true;

    // An index outside the pictures is logged and changes nothing.
    void setIndex(int index);
    // The first picture of that name; an empty name or no match is logged and changes nothing.
    void setIndexByName(std::string_view nm);

protected:
    void awake() override; // finds its image
    void start() override; // shows the current picture

private:
    void show(std::size_t index);

    plat::Ref<plat::Image> sprite_;
    std::size_t animationIndex_ = 0;
};

} // namespace vendrel
