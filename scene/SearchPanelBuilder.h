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
    // "Panel search" with its SearchContent: "Title bar/Button close" closes it; under "Content" the
    // "InputField search", the "Modes" buttons, "Options" (case switch, folder filter button), the results'
    // "Scroll View" and the "Folder filter" menu. Hidden at start.
    static PanelFade& build(plat::GameObject& panels, const Widgets& widgets);
};

} // namespace vendrel
