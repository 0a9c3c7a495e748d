// ui/panels/PanelAnimationVertical.cpp — a bottom sheet that eases to its open or closed height and can be pulled down by
// its handle to close.
#include "ui/panels/PanelAnimationVertical.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"

namespace vendrel {

// Changes a sheet's height in one of two ways: while an open sheet is dragged its height follows
// the pointer, otherwise it eases towards maxHeight or minHeight. Opening and closing only set
// state, input and the tween flag; update does the movement in later frames. A drag starts with
// onDragCloseTouchDown and ends on the pointer's release, which may close the sheet.
void PanelAnimationVertical::awake() {
    rectTransform = gameObject().get<plat::RectTransform>();
    canvasGroup = gameObject().get<plat::CanvasGroup>();
}

void PanelAnimationVertical::start() {
    plat::GameObject& child = gameObject().scene().create("touch follow", &gameObject());
    follower = child.get<plat::RectTransform>();
    // One hundredth of the screen height: on a screen 2000 high, more than 20 in one frame is a
    // flick.
    inertiaThreshold = float(plat::Screen::height()) * 0.01f;
}

float PanelAnimationVertical::height() const {
    return rectTransform ? rectTransform->sizeDelta().y : 0;
}

void PanelAnimationVertical::setHeight(float height) {
    if (rectTransform)
        rectTransform->setSizeDelta({rectTransform->sizeDelta().x, height});
}

void PanelAnimationVertical::setInput(bool on) {
    if (!canvasGroup)
        return;
    canvasGroup->interactable = on;
    canvasGroup->blocksRaycasts = on;
}

void PanelAnimationVertical::onOpen() {
    if (state != State::Closed)
        return;
    state = State::Open;
    isTweening = true;
    setInput(true);
    // The others close through onClose, so their listeners and button colours follow too.
    for (const auto& other : otherPanels)
        if (other)
            other->onClose();
    if (activeColour)
        activeColour->setState(ButtonActiveColour::State::Active);
}

// The event and the colour change also happen when the sheet was closed already; only
// closeWithoutEvent checks the state.
void PanelAnimationVertical::onClose() {
    closeWithoutEvent();
    ON_CLOSE.raise(gameObject());
    if (activeColour)
        activeColour->setState(ButtonActiveColour::State::Inactive);
}

void PanelAnimationVertical::closeWithoutEvent() {
    if (state != State::Open)
        return;
    state = State::Closed;
    isTweening = true;
    // Input stops at once, while the sheet is still easing down.
    setInput(false);
}

void PanelAnimationVertical::onDragCloseTouchDown() {
    const plat::Vec2 pointer = plat::Input::pointerPosition();
    dragIsDown = true;
    yOnDown = pointer.y;
    posOnDown = pointer;
    // Measured from the press, so the first frame's movement is the finger's and not the distance to where the
    // last drag ended.
    lastDragY = pointer.y;
}

void PanelAnimationVertical::followPointer(plat::Vec2 pointer) {
    if (!follower)
        return;
    const float depth = follower->position().z;
    follower->setPosition({pointer.x, pointer.y, depth});
    // Placing the child at the pointer turns the screen position into the sheet's own coordinates,
    // whose y becomes the height.
    setHeight(follower->localPosition().y);
}

void PanelAnimationVertical::update() {
    const plat::Vec2 pointer = plat::Input::pointerPosition();
    const bool released = plat::Input::pointerUp();
    if (dragIsDown && state == State::Open) {
        followPointer(pointer);
        inertia = std::fabs(pointer.y - lastDragY);
        lastDragY = pointer.y;
        // A release at or above the press point never closes the sheet.
        if (released && lastDragY < yOnDown) {
            const bool flicked = inertia > inertiaThreshold;
            // With maxHeight 1000 and lowDragThreshold 0.25, a slow drag closes at a height of 750
            // or less; a flick closes at any height.
            if (flicked || height() <= maxHeight - maxHeight * lowDragThreshold)
                onClose();
        }
    } else if (isTweening) {
        const float target = state == State::Open ? maxHeight : minHeight;
        // Each frame covers the share t of what is left: at t 0.2, a gap of 1000 shrinks to 800,
        // then 640. The limit of 1 stops a long frame from overshooting.
        const float t = std::max(0.f, std::min(plat::Time::deltaTime * speed, 1.f));
        setHeight(height() + (target - height()) * t);
    }
    // Cleared last, so that the frame of the release still goes through the drag branch above.
    if (released)
        dragIsDown = false;
}

} // namespace vendrel
