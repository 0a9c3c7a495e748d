// ui/widgets/ButtonActiveIcons.cpp — showing the icon of the followed button's state.
#include "ui/widgets/ButtonActiveIcons.h"

#include "platform/scene/GameObject.h"
#include "ui/widgets/ButtonActiveColour.h"

namespace vendrel {

void ButtonActiveIcons::start() {
    if (buttonActiveColour)
        buttonActiveColour->ON_CHANGE.subscribe(this, &ButtonActiveIcons::onChange);
}

void ButtonActiveIcons::onDestroy() {
    if (buttonActiveColour)
        buttonActiveColour->ON_CHANGE.unsubscribe(this, &ButtonActiveIcons::onChange);
}

void ButtonActiveIcons::onChange(ButtonActiveColour& sender) {
    // A sender other than the button now referenced is ignored, which matters if the reference was
    // changed after start subscribed.
    if (&sender != buttonActiveColour.get())
        return;
    // Exactly one of the two icons ends up active when both are set; either may be left empty.
    const bool active = sender.state() == ButtonActiveColour::State::Active;
    if (iconActive)
        iconActive->setActive(active);
    if (iconInactive)
        iconInactive->setActive(!active);
}

} // namespace vendrel
