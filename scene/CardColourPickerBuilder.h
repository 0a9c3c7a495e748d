// CardColourPickerBuilder: the viewer's colour dot and the picker that gives the shown card a colour.
#pragma once

namespace plat {
class GameObject;
}

namespace vendrel {

class CardColourSettings;
class Widgets;

class CardColourPickerBuilder {
public:
    // "Button colour dot" in the viewer's lower container and "Colour picker" above it, with one button per
    // colour id named by the id.
    static void build(plat::GameObject& content, plat::GameObject& lower, CardColourSettings& colours,
                      const Widgets& widgets);
};

} // namespace vendrel
