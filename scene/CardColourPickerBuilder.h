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
    // "Button colour dot" in the viewer's lower container and, over the whole viewer panel, "Colour picker" with
    // "Swatches", one button per colour id named by the id.
    static void build(plat::GameObject& panel, plat::GameObject& lower, CardColourSettings& colours,
                      const Widgets& widgets);
};

} // namespace vendrel
