// SearchPanelBuilder: the search panel, which fades in over whichever panel shows.
#pragma once

namespace plat {
class GameObject;
}

namespace vendrel {

class PanelFade;
class Widgets;

class SearchPanelBuilder {
public:
    // "Panel search": "Title bar/Button close" closes it; "Content/InputField search" takes the search text.
    // Hidden at start.
    static PanelFade& build(plat::GameObject& panels, const Widgets& widgets);
};

} // namespace vendrel
