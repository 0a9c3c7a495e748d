// Selectable: the base of controls (button, input field, slider): an interactable switch, and selection callbacks.
#pragma once
#include "platform/gui/PointerHandler.h"

namespace plat {

class Selectable : public PointerHandler {
public:
    bool interactable = true;

    // Its own switch and the canvas groups above it both allow input.
    bool isInteractable() const;

protected:
    friend class EventSystem;
    // The event system's selected object became, or stopped being, this control's object.
    virtual void onSelectionGained() {}
    virtual void onSelectionLost() {}
};

} // namespace plat
