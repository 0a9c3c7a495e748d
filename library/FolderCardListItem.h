// FolderCardListItem: the selection pad of a card list row, ticked and unticked in selection mode.
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace plat {
class Button;
class Image;
} // namespace plat

namespace vendrel {

class FolderCardListItem : public plat::Component {
public:
    // Template values.
    plat::Ref<plat::GameObject> iconContainer, tickIcon;
    plat::Ref<plat::Button> button;
    plat::Ref<plat::Image> image;

    bool isSelected = false;
    plat::Event<FolderCardListItem&> ON_CHANGE;

    void onItemMoveEnabled();  // the pad shows and takes taps, unticked
    void onItemMoveDisabled(); // hidden, unticked, no taps
    void onItemActiveToggle(); // the pad's tap
    void setActive(bool isActive);
};

} // namespace vendrel
