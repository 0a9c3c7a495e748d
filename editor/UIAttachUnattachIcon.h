// UIAttachUnattachIcon: a recordings row's assign button: it offers to detach the recording the side names and to
// attach any other.
#pragma once
#include "editor/IconPair.h"
#include "platform/scene/Component.h"

namespace vendrel {

class UIAttachUnattachIcon : public plat::Component {
public:
    // Scene values.
    plat::Ref<plat::GameObject> attachIcon, unattachIcon;
    plat::Ref<plat::Image> btnImage;
    plat::Color attachColor, unattachColor;

    void setAttached() { showIconPair(unattachIcon, attachIcon, btnImage, unattachColor); }
    void setUnattached() { showIconPair(attachIcon, unattachIcon, btnImage, attachColor); }

protected:
    void awake() override { setUnattached(); }
};

} // namespace vendrel
