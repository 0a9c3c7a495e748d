// CardScrubberDetached: a stand-alone position bar that only reports the index chosen on it.
#include "study/CardScrubberDetached.h"

#include "platform/gui/Label.h"
#include "study/CardScrubber.h"

namespace vendrel {

// Shows a cursor for a given number of positions and raises ON_SCRUBBER_MOVE with the index picked
// by press or drag; it never touches the viewer. setup() has to run first, since with fewer than
// two positions the cursor is not placed and no index is reported.
void CardScrubberDetached::awake() {
    PointerHandler::awake();
    rectTransform = gameObject().get<plat::RectTransform>();
}

void CardScrubberDetached::setup(int amount) {
    // Covers a setup() call that comes before awake().
    if (!rectTransform)
        rectTransform = gameObject().get<plat::RectTransform>();
    uiWidth = rectTransform ? rectTransform->rect().width : 0;
    cardCount = amount;
    const bool shown = amount >= 2;
    gameObject().setActive(shown);
    if (cursor)
        cursor->gameObject().setActive(shown);
    if (shown)
        updateCursorPosition(0);
}

void CardScrubberDetached::update() {
    if (!rectTransform || rectTransform->rect().width == uiWidth)
        return;
    uiWidth = rectTransform->rect().width;
    updateCursorPosition(cursorIndex_);
}

void CardScrubberDetached::updateCursorPosition(int index) {
    if (cardCount < 2 || !rectTransform)
        return;
    cursorIndex_ = index;
    // Measured from the bar's centre: width 90, 10 cards and index 3 give -45 + 30 = -15.
    if (cursor)
        cursor->setAnchoredPosition({-uiWidth / 2 + uiWidth / float(cardCount - 1) * float(index), 0});
    CardScrubber::showPosition(cursorText.get(), index, cardCount);
}

unsigned CardScrubberDetached::pointerEvents() const {
    using T = plat::PointerEventType;
    return plat::pointerEventBit(T::PointerDown) | plat::pointerEventBit(T::PointerUp) |
           plat::pointerEventBit(T::BeginDrag) | plat::pointerEventBit(T::Drag);
}

void CardScrubberDetached::onPointerEvent(plat::PointerEventType type, plat::PointerEventData& data) {
    if ((type != plat::PointerEventType::PointerDown && type != plat::PointerEventType::Drag) || !rectTransform)
        return;
    const std::optional<plat::Vec2> local = rectTransform->screenToLocal(data.position);
    if (!local)
        return;
    // Subtracting the rect's left edge makes x count from the first position: with a left edge of
    // -45, a local x of -15 becomes 30, whatever the pivot.
    const std::optional<int> index = CardScrubber::indexAt(local->x - rectTransform->rect().x, uiWidth, cardCount);
    if (!index)
        return;
    updateCursorPosition(*index);
    // Raised here and not in updateCursorPosition(), so placing the cursor from code raises no
    // event.
    ON_SCRUBBER_MOVE.raise(*index);
}

} // namespace vendrel
