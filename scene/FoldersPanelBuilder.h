// FoldersPanelBuilder: the folder tree's panel, with the app menu and the search button in its title bar.
#pragma once
#include "platform/scene/Ref.h"

namespace plat {
class GameObject;
}

namespace vendrel {

class PanelFade;
class Popup;
class Widgets;

class FoldersPanelBuilder {
public:
    // "Panel folders": the title bar's "Button menu" opens the "Menu" (account, multi-folder study, and upload,
    // which asks through the confirmation popup) and "Button search" the search panel; "Content/Scroll View" is
    // where the folder list goes. Shown at start.
    static PanelFade& build(plat::GameObject& panels, const Widgets& widgets, plat::Ref<Popup> confirmPopup);
};

} // namespace vendrel
