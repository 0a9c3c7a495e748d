// CardEditorPanelBuilder: the card editor's panel: the fields of a card, with cancel and save.
#pragma once

namespace plat {
class GameObject;
}

namespace vendrel {

class PanelFade;
class Widgets;

class CardEditorPanelBuilder {
public:
    // "Panel card editor": "Title bar/Button cancel" and "Title bar/Button save" return to the viewer; the fields
    // are "Content/InputField front", "InputField back" and "InputField memo". Hidden at start.
    static PanelFade& build(plat::GameObject& panels, const Widgets& widgets);
};

} // namespace vendrel
