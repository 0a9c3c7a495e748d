// MultiStudyPanelBuilder: the multi-folder study panel, and back to the folders.
#pragma once

namespace plat {
class GameObject;
}

namespace vendrel {

class PanelFade;
class Widgets;

class MultiStudyPanelBuilder {
public:
    // "Panel multi study": "Title bar/Button back" closes it and opens the folders. Hidden at start.
    static PanelFade& build(plat::GameObject& panels, const Widgets& widgets);
};

} // namespace vendrel
