// DeleteButtonState: a photo thumbnail's delete toggle, showing a bin or a tick.
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace vendrel {

class DeleteButtonState : public plat::Component {
public:
    enum class State { None = 0, Selected = 1 };

    plat::Ref<plat::GameObject> imageDelete, imageSelected; // the children "Image delete" and "Image selected"

    State state() const { return _state; }
    void setState(State value);

protected:
    void awake() override; // finds the two children; "Image selected" starts hidden

private:
    State _state = State::None;
};

} // namespace vendrel
