// ui/panels/PopoutMenu.h — a menu shown and hidden by scaling it and the input blocker behind it.
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace plat {
class GameObject;
}

namespace vendrel {

// Found before the first frame when the scene leaves them unset: the children "Image blocker" and "menu". The
// menu starts hidden.
class PopoutMenu : public plat::Component {
public:
    plat::Ref<plat::GameObject> imageBlocker; // full screen, behind the menu: a tap outside it lands here
    plat::Ref<plat::GameObject> menuContainer;

    void openMenu();
    // Scales both to nothing, which hides them and takes them out of input.
    void closeMenu();

protected:
    void start() override;
};

} // namespace vendrel
