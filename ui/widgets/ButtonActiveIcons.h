// ui/widgets/ButtonActiveIcons.h — swaps a button's icon for its active or inactive look, following a ButtonActiveColour.
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace plat {
class GameObject;
}

namespace vendrel {

class ButtonActiveColour;

// Follows setStateByBoolean of its ButtonActiveColour only, not the plain state setter, and sets nothing at start.
class ButtonActiveIcons : public plat::Component {
public:
    plat::Ref<plat::GameObject> iconInactive;
    plat::Ref<plat::GameObject> iconActive;
    plat::Ref<ButtonActiveColour> buttonActiveColour;

protected:
    void start() override;
    void onDestroy() override;

private:
    void onChange(ButtonActiveColour& sender);
};

} // namespace vendrel
