// MultiFolderCardSwipe: one card step per press, once the pointer has travelled far enough sideways.
#include "study/MultiFolderCardSwipe.h"

#include <cmath>

#include "platform/input/Input.h"
#include "study/MultiFolderCardItem.h"

namespace vendrel {

void MultiFolderCardSwipe::onPointerEvent(plat::PointerEventType type, plat::PointerEventData& data) {
    if (type != plat::PointerEventType::PointerDown)
        return;
    pressAt_ = data.pressPosition;
    isDown_ = true;
}

void MultiFolderCardSwipe::update() {
    if (!isDown_)
        return;
    if (!plat::Input::pointerHeld()) {
        isDown_ = false;
        return;
    }
    const plat::Vec2 at = plat::Input::pointerPosition();
    const float travel = pressAt_.x - at.x; // positive: towards the next card
    if (std::abs(travel) < distanceLimit || std::abs(travel) < std::abs(at.y - pressAt_.y))
        return;
    isDown_ = false; // one press moves at most one card
    if (!item)
        return;
    if (travel > 0)
        item->nextCard();
    else
        item->previousCard();
}

} // namespace vendrel
