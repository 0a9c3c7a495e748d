// CardFlip: the flip of a card view between its two faces.
#include "study/CardFlip.h"

#include "platform/gui/RectTransform.h"
#include "ui/animation/Tween.h"

namespace vendrel {

// Flips a card by narrowing the visible face to zero width and then widening the other one.
// setState starts the first half, whose completion starts the second, and the end of that raises
// ON_COMPLETE. canTween is false in between, so toggleState ignores further requests until the
// flip ends. setStateImmediate reaches the same end pose without animation and without raising the
// event.
void CardFlip::awake() {
    if (!front)
        front = gameObject().find("card front");
    if (!back)
        back = gameObject().find("card back");
    if (!comment)
        if (plat::GameObject* memo = gameObject().find("comment"))
            comment = memo->get<plat::CanvasGroup>();
    activeObject = front;
    if (back)
        plat::RectTransform::of(*back).setLocalScale({0, 1, 1});
}

void CardFlip::toggleState() {
    // A memo that is even partly visible blocks the toggle, though direct calls to setState are
    // not held back by it.
    if (!canChangeState || !canTween || (comment && comment->alpha > 0))
        return;
    setState(state_ == State::Back ? State::Front : State::Back);
}

void CardFlip::setState(State s) {
    state_ = s;
    removeTweens();
    plat::GameObject* leaving = (s == State::Front ? back : front).get();
    // Switched before the animation begins, because firstHalfDone widens whichever face this
    // names.
    activeObject = s == State::Front ? front : back;
    if (!leaving || !activeObject)
        return;
    addHalf(*leaving, 1, 0).ON_COMPLETE.subscribe(this, &CardFlip::firstHalfDone);
    canTween = false;
}

void CardFlip::setStateImmediate(State s) {
    state_ = s;
    removeTweens();
    activeObject = s == State::Front ? front : back;
    plat::GameObject* hidden = (s == State::Front ? back : front).get();
    if (activeObject)
        plat::RectTransform::of(*activeObject).setLocalScale({1, 1, 1});
    if (hidden)
        plat::RectTransform::of(*hidden).setLocalScale({0, 1, 1});
    // The flip that would have set this again in secondHalfDone may just have been removed, so
    // toggling is allowed here.
    canTween = true;
}

Tween& CardFlip::addHalf(plat::GameObject& face, float from, float to) {
    Tween& tween = face.add<Tween>();
    tween.tween(halfSteps, from, to, Tween::EXPO, Tween::SCALE_X, Tween::NO_REVERSE);
    return tween;
}

void CardFlip::firstHalfDone(Tween& tween) {
    tween.ON_COMPLETE.unsubscribe(this, &CardFlip::firstHalfDone);
    if (!activeObject)
        return;
    addHalf(*activeObject, 0, 1).ON_COMPLETE.subscribe(this, &CardFlip::secondHalfDone);
}

void CardFlip::secondHalfDone(Tween& tween) {
    tween.ON_COMPLETE.unsubscribe(this, &CardFlip::secondHalfDone);
    canTween = true;
    ON_COMPLETE.raise(*this);
}

// Clears both faces, since either half of a flip may be under way.
void CardFlip::removeTweens() {
    for (plat::GameObject* face : {front.get(), back.get()})
        if (face)
            Tween::removeExisting(*face);
}

} // namespace vendrel
