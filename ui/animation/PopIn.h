// ui/animation/PopIn.h — the pop-in of a dialog's box: a short eased growth to the scale the box rests at.
#pragma once
#include <optional>

namespace plat {
class GameObject;
}

namespace vendrel {

class PopIn {
public:
    // Stops the box's running tweens and grows it from 0.8 to its rest scale in 20 frames. The rest scale is the
    // box's x scale at the first play, so a play during a pop-in still ends at full size.
    void play(plat::GameObject& box);

private:
    std::optional<float> restScale_;
};

} // namespace vendrel
