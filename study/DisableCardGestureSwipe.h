// DisableCardGestureSwipe: keeps a drag inside a card (scrolling a long text) from swiping the card.
#pragma once
#include "platform/gui/PointerHandler.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace vendrel {

class DisableCardGestureSwipe : public plat::PointerHandler {
public:
    // The scroll bar handle, shown only when there is something to scroll; without one every drag scrolls.
    plat::Ref<plat::GameObject> scrollHandle; // scene value

    bool isEnabled() const;
    void setEnabled(bool swipes);

    unsigned pointerEvents() const override;
    void onPointerEvent(plat::PointerEventType type, plat::PointerEventData& data) override;
};

} // namespace vendrel
