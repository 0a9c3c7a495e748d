// CardScrubber: the viewer's position bar: dragging its cursor jumps to a deck position, without a slide.
#include "study/CardScrubber.h"

#include <cmath>
#include <string>

#include "platform/gui/Label.h"
#include "study/CardGesture.h"

namespace vendrel {

// Maps between a place on the bar and a position in the deck. A press or drag is turned into an
// index and handed to the viewer, which loads that card directly; the viewer's ON_SWIPE_END in
// turn places the cursor and its "3/10" text. Swiping is held off from press to release, and the
// bar hides for fewer than two cards.
std::optional<int> CardScrubber::indexAt(float x, float width, int count) {
    if (count < 2 || !(width > 0))
        return std::nullopt;
    const float step = width / float(count - 1);
    // On a bar 90 wide with 10 positions a step is 10: x = 44 gives 4, x = 45 also gives 4 (4.5
    // goes to even), and a drag out to x = 130 gives 13, which is cut to 9.
    const int index = int(std::nearbyint(x / step));
    return std::max(0, std::min(index, count - 1));
}

void CardScrubber::showPosition(plat::Label* label, int index, int count) {
    if (label)
        label->setText(std::to_string(index + 1) + "/" + std::to_string(count));
}

void CardScrubber::start() {
    rectTransform = gameObject().get<plat::RectTransform>();
    uiWidth = rectTransform ? rectTransform->rect().width : 0;
    if (cursorText)
        cursorText->setText("");
    if (CardGesture::instance) {
        // Kept so that onDestroy() unsubscribes from the same viewer it subscribed to, even if
        // CardGesture::instance has changed.
        viewer = CardGesture::instance;
        viewer->ON_SWIPE_END.subscribe(this, &CardScrubber::onSwipeEnd);
    }
}

void CardScrubber::onDestroy() {
    if (viewer)
        viewer->ON_SWIPE_END.unsubscribe(this, &CardScrubber::onSwipeEnd);
    PointerHandler::onDestroy();
}

void CardScrubber::onSwipeEnd(std::string_view) {
    if (!CardGesture::instance)
        return;
    const CardGesture& gesture = *CardGesture::instance;
    const int count = int(gesture.shuffleIndices().size());
    const bool shown = count >= 2;
    gameObject().setActive(shown);
    if (cursor)
        cursor->gameObject().setActive(shown);
    if (!shown)
        return;
    // The reverse of indexAt(): width 90, 10 cards and index 3 give x = 30. The division needs the
    // two-card minimum checked above.
    if (cursor)
        cursor->setAnchoredPosition({uiWidth / float(count - 1) * float(gesture.swipeIndex()), 0});
    showPosition(cursorText.get(), gesture.swipeIndex(), count);
}

unsigned CardScrubber::pointerEvents() const {
    using T = plat::PointerEventType;
    return plat::pointerEventBit(T::PointerDown) | plat::pointerEventBit(T::PointerUp) |
           plat::pointerEventBit(T::BeginDrag) | plat::pointerEventBit(T::Drag);
}

void CardScrubber::onPointerEvent(plat::PointerEventType type, plat::PointerEventData& data) {
    CardGesture* gesture = CardGesture::instance;
    switch (type) {
    case plat::PointerEventType::PointerDown:
        positionStep(data);
        if (gesture)
            gesture->setCanSwipe(false);
        break;
    case plat::PointerEventType::Drag:
        positionStep(data);
        break;
    case plat::PointerEventType::PointerUp:
        if (gesture)
            gesture->setCanSwipe(true);
        break;
    default:
        break;
    }
}

void CardScrubber::positionStep(const plat::PointerEventData& data) {
    CardGesture* gesture = CardGesture::instance;
    if (!gesture || !rectTransform)
        return;
    const std::optional<plat::Vec2> local = rectTransform->screenToLocal(data.position);
    if (!local)
        return;
    // x is passed on as it is, so the bar's local origin has to lie at its first position.
    const std::optional<int> index = indexAt(local->x, uiWidth, int(gesture->shuffleIndices().size()));
    // Small drags within one position would otherwise load the same card again on each event.
    if (!index || *index == gesture->swipeIndex())
        return;
    gesture->setSwipeIndex(*index);
    gesture->setData(*index);
}

} // namespace vendrel
