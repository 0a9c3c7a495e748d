// CardEditorPanelBuilder: the card editor's panel: the fields of a card, its speech locales and its actions.
#pragma once
#include "platform/scene/Ref.h"

namespace plat {
class GameObject;
}

namespace vendrel {

class PanelFade;
class Popup;
class Widgets;

class CardEditorPanelBuilder {
public:
    // "Panel card editor", carrying the CardEditor: "Title bar/Button cancel" and "Title bar/Button save";
    // the fields "Content/InputField front", "InputField back" and "InputField memo" with "Content/Text memo count",
    // "Content/Button delete" and "Content/Button save and add"; each side's locale button
    // "layout/<side>/<side> lang container/Button select language <side>"; the chooser "Popup language", whose
    // "container" holds one button per speech locale, named by its code. Hidden at start. Delete asks through the
    // shared confirmation dialog.
    static PanelFade& build(plat::GameObject& panels, const Widgets& widgets, plat::Ref<Popup> confirmPopup);
};

} // namespace vendrel
