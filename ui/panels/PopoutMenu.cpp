// ui/panels/PopoutMenu.cpp — opening and closing the menu by scale.
#include "ui/panels/PopoutMenu.h"

#include "platform/gui/RectTransform.h"
#include "platform/scene/GameObject.h"

namespace vendrel {
namespace {

// The menu is shown at scale 1 and hidden at scale 0, always together with its blocker, and an
// unset reference is skipped.
void setScale(const plat::Ref<plat::GameObject>& object, float scale) {
    if (object)
        plat::RectTransform::of(*object).setLocalScale({scale, scale, scale});
}

} // namespace

void PopoutMenu::start() {
    if (!imageBlocker)
        imageBlocker = gameObject().find("Image blocker");
    if (!menuContainer)
        menuContainer = gameObject().find("menu");
    // Hiding has to follow both lookups, because children not yet found would be skipped and keep
    // their scene scale.
    closeMenu();
}

void PopoutMenu::openMenu() {
    setScale(imageBlocker, 1);
    setScale(menuContainer, 1);
}

void PopoutMenu::closeMenu() {
    setScale(imageBlocker, 0);
    setScale(menuContainer, 0);
}

} // namespace vendrel
