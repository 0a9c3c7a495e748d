// CardFlip: turns a card view from one face to the other with a two-half narrowing and widening, or at once.
#pragma once
#include "platform/gui/CanvasGroup.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace vendrel {

class Tween;

class CardFlip : public plat::Component {
public:
    enum class State { Back = 0, Front = 1 };

    static constexpr int halfSteps = 10; // frames of each half of a flip

    plat::Ref<plat::GameObject> front, back;  // the children "card front" and "card back"
    plat::Ref<plat::CanvasGroup> comment;     // the child "comment" (the memo overlay) when there is one
    bool canTween = true;                     // no flip animation runs
    plat::Ref<plat::GameObject> activeObject; // the face shown, or the one a running flip turns to
    bool canChangeState = true;               // flips allowed; the viewer turns it off with swiping

    plat::Event<CardFlip&> ON_COMPLETE; // a flip animation has ended

    State state() const { return state_; }
    // Starts a flip to `s`, also to the face already shown (the hidden face then flashes and narrows first).
    void setState(State s);
    // Flips to the other face; refused while a flip runs, while flips are off or while the memo overlay shows.
    void toggleState();
    // Shows `s` at once; a flip it cuts short never raises ON_COMPLETE.
    void setStateImmediate(State s);

protected:
    void awake() override; // finds the faces and starts on the front

private:
    Tween& addHalf(plat::GameObject& face, float from, float to);
    void firstHalfDone(Tween& tween);
    void secondHalfDone(Tween& tween);
    void removeTweens();

    State state_ = State::Front;
};

} // namespace vendrel
