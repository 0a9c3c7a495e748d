// DisableCardGestureSwipe: keeps a drag inside a card (scrolling a long text) from swiping the card.
#include "study/DisableCardGestureSwipe.h"

#include "study/CardGesture.h"

namespace vendrel {

bool DisableCardGestureSwipe::isEnabled() const {
    return CardGesture::instance && CardGesture::instance->canSwipe();
}

void DisableCardGestureSwipe::setEnabled(bool swipes) {
    if (CardGesture::instance)
        CardGesture::instance->setCanSwipe(swipes);
}

unsigned DisableCardGestureSwipe::pointerEvents() const {
    return plat::pointerEventBit(plat::PointerEventType::BeginDrag) |
           plat::pointerEventBit(plat::PointerEventType::EndDrag);
}

void DisableCardGestureSwipe::onPointerEvent(plat::PointerEventType type, plat::PointerEventData&) {
    if (type == plat::PointerEventType::BeginDrag) {
        // A text that fits has nothing to scroll, so its drag stays a card swipe.
        if (!scrollHandle || scrollHandle->activeSelf())
            setEnabled(false);
    } else if (type == plat::PointerEventType::EndDrag) {
        setEnabled(true);
    }
}

} // namespace vendrel
