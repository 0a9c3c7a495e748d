// ui/theme/ThemeObject.h — an image that takes one of its listed colours when the theme changes.
#pragma once
#include <vector>

#include "platform/gui/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace plat {
class Image;
}

namespace vendrel {

class ThemeObject : public plat::Component {
public:
    std::vector<plat::Color> colors; // [0] for a followed switch that is on, [1] for off

    // The image takes colors[state]; without an image or that entry nothing changes.
    void update(int state);

protected:
    void awake() override; // finds the image on its own object

private:
    plat::Ref<plat::Image> image_;
};

} // namespace vendrel
