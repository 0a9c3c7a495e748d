// Input: the event queue from the backend and the per-frame state the app polls.
#include "platform/input/Input.h"

#include <algorithm>
#include <bitset>
#include <stdexcept>
#include <vector>

namespace plat {
namespace {

// Collects the backend's events in one queue and folds them into a single State once a frame.
// beginFrame() first drops the ended touches and the last frame's values, then hands the queue to
// apply() in order until an event has to wait, and finally copies the touches to be reported. The
// polling functions just read that State, so an event queued during a frame does not show before
// the next beginFrame(). Nothing here is locked.
struct QueuedEvent {
    enum class Kind { Down, Move, Up, Cancel, Hover, Text, Key, Scroll } kind;
    int fingerId = 0;
    Vec2 position, delta;
    Key key = Key::Escape;
    std::string text;
    bool shift = false;
};

struct TrackedTouch {
    Touch touch;
    bool changed = false; // began or ended this frame
};

constexpr int noTouch = -1;

struct State {
    // apply() tracks no more than maxTouches touches, so neither vector has to grow after this.
    State() {
        touches.reserve(Input::maxTouches);
        reported.reserve(Input::maxTouches);
    }

    std::vector<QueuedEvent> queue;
    std::vector<TrackedTouch> touches; // in the order they began
    std::vector<Touch> reported;
    int pointerId = noTouch; // the pointer's touch, kept through the frame it ends in
    bool pointerActive = false, pointerWentDown = false, pointerWentUp = false;
    Vec2 pointerPosition;
    bool multiTouch = true;
    bool textInput = false;
    std::string typed;
    // The Key's numeric value is the bit index, so a Key of value 16 or above would make set()
    // throw.
    std::bitset<16> keys; // one bit a Key
    Vec2 scrolled;
    bool scrollShifted = false;
};

State& state() {
    static State instance;
    return instance;
}

TrackedTouch* find(State& s, int fingerId) {
    for (TrackedTouch& t : s.touches)
        if (t.touch.fingerId == fingerId)
            return &t;
    return nullptr;
}

bool ended(const Touch& touch) {
    return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
}

void moveTo(State& s, TrackedTouch& t, Vec2 position) {
    // Moves within a frame add up: from x 10 to 14 and then to 20 gives a delta of 10. The phase
    // stays Began in the touch's first frame, so that a quick move does not hide the start.
    t.touch.deltaPosition += position - t.touch.position;
    t.touch.position = position;
    if (t.touch.phase != TouchPhase::Began)
        t.touch.phase = TouchPhase::Moved;
    if (t.touch.fingerId == s.pointerId)
        s.pointerPosition = position;
}

// Applies one queued event; false when it has to wait for the next frame.
bool apply(State& s, const QueuedEvent& e) {
    using Kind = QueuedEvent::Kind;
    switch (e.kind) {
    case Kind::Down: {
        if (TrackedTouch* t = find(s, e.fingerId)) {
            // The finger began or ended in this frame. A touch that is not marked changed is still
            // down, because beginFrame() has removed the ended ones.
            if (t->changed)
                return false;
            moveTo(s, *t, e.position); // a second press without a release: the finger is still down
            return true;
        }
        const bool anyDown =
            std::any_of(s.touches.begin(), s.touches.end(), [](const TrackedTouch& t) { return !ended(t.touch); });
        if (!anyDown && s.pointerWentUp)
            return false; // the pointer's release and the next press fall in different frames
        // The press is used up without being tracked, so the finger's later moves and release find
        // no touch and are ignored. Touches that ended this frame still count towards the limit.
        if (int(s.touches.size()) >= Input::maxTouches)
            return true;
        s.touches.push_back({{e.fingerId, e.position, {}, TouchPhase::Began}, true});
        // The pointer is chosen only here. If fingers 1 and 2 are down and 1 lifts, finger 2 does
        // not take over; a new pointer needs a press made when no finger is down.
        if (!anyDown) {
            s.pointerId = e.fingerId;
            s.pointerActive = s.pointerWentDown = true;
            s.pointerPosition = e.position;
        }
        return true;
    }
    case Kind::Move:
        if (TrackedTouch* t = find(s, e.fingerId); t && !ended(t->touch))
            moveTo(s, *t, e.position);
        return true;
    case Kind::Up:
    case Kind::Cancel: {
        TrackedTouch* t = find(s, e.fingerId);
        if (!t || ended(t->touch))
            return true;
        if (t->changed)
            return false;
        // A cancel is queued without a position, so moving the touch would throw it to the origin.
        // The phase is set after the move because moveTo() may write Moved.
        if (e.kind == Kind::Up)
            moveTo(s, *t, e.position);
        t->touch.phase = e.kind == Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
        t->changed = true;
        // A cancelled pointer also counts as having gone up. pointerId is kept until the next
        // beginFrame(), so the ended touch is still reported with multi-touch off.
        if (e.fingerId == s.pointerId) {
            s.pointerActive = false;
            s.pointerWentUp = true;
        }
        return true;
    }
    case Kind::Hover:
        if (!s.pointerActive)
            s.pointerPosition = e.position;
        return true;
    case Kind::Text:
        s.typed += e.text;
        return true;
    case Kind::Key:
        s.keys.set(std::size_t(e.key));
        if (e.key == Key::Backspace)
            s.typed += '\b';
        else if (e.key == Key::Enter)
            s.typed += '\n';
        return true;
    case Kind::Scroll:
        if (!s.pointerActive)
            s.pointerPosition = e.position;
        s.scrolled += e.delta;
        // One step with Shift held marks the whole frame's summed movement as shifted.
        s.scrollShifted = s.scrollShifted || e.shift;
        return true;
    }
    return true;
}

void queue(QueuedEvent e) {
    state().queue.push_back(std::move(e));
}

} // namespace

bool Input::pointerDown() {
    return state().pointerWentDown;
}

bool Input::pointerHeld() {
    return state().pointerActive;
}

bool Input::pointerUp() {
    return state().pointerWentUp;
}

Vec2 Input::pointerPosition() {
    return state().pointerPosition;
}

int Input::touchCount() {
    return int(state().reported.size());
}

const Touch& Input::touch(int index) {
    // A negative index becomes a huge one in the cast, so at() throws for it as well.
    return state().reported.at(std::size_t(index));
}

bool Input::multiTouchEnabled() {
    return state().multiTouch;
}

void Input::setMultiTouchEnabled(bool enabled) {
    // Takes effect when beginFrame() next builds the reported list. Touches are tracked either
    // way, so switching it on can reveal a finger that is already down.
    state().multiTouch = enabled;
}

const std::string& Input::inputString() {
    return state().typed;
}

bool Input::keyPressed(Key key) {
    return state().keys.test(std::size_t(key));
}

Vec2 Input::scrollDelta() {
    return state().scrolled;
}

bool Input::scrollShifted() {
    return state().scrollShifted;
}

bool Input::textInputActive() {
    return state().textInput;
}

void Input::setTextInputActive(bool active) {
    state().textInput = active;
}

void Input::touchDown(int fingerId, Vec2 position) {
    queue({QueuedEvent::Kind::Down, fingerId, position, {}, {}, {}});
}

void Input::touchMove(int fingerId, Vec2 position) {
    queue({QueuedEvent::Kind::Move, fingerId, position, {}, {}, {}});
}

void Input::touchUp(int fingerId, Vec2 position) {
    queue({QueuedEvent::Kind::Up, fingerId, position, {}, {}, {}});
}

void Input::touchCancel(int fingerId) {
    queue({QueuedEvent::Kind::Cancel, fingerId, {}, {}, {}, {}});
}

void Input::hover(Vec2 position) {
    queue({QueuedEvent::Kind::Hover, 0, position, {}, {}, {}});
}

void Input::typeText(std::string_view text) {
    if (!text.empty())
        queue({QueuedEvent::Kind::Text, 0, {}, {}, {}, std::string(text)});
}

void Input::pressKey(Key key) {
    queue({QueuedEvent::Kind::Key, 0, {}, {}, key, {}});
}

void Input::scroll(Vec2 position, Vec2 delta, bool shift) {
    queue({QueuedEvent::Kind::Scroll, 0, position, delta, {}, {}, shift});
}

void Input::beginFrame() {
    State& s = state();
    std::erase_if(s.touches, [](const TrackedTouch& t) { return ended(t.touch); });
    for (TrackedTouch& t : s.touches) {
        t.touch.phase = TouchPhase::Stationary;
        t.touch.deltaPosition = {};
        t.changed = false;
    }
    if (!s.pointerActive)
        s.pointerId = noTouch;
    s.pointerWentDown = s.pointerWentUp = false;
    s.typed.clear();
    s.keys.reset();
    s.scrolled = {};
    s.scrollShifted = false;

    std::size_t used = 0;
    // With the changed marks and pointerWentUp just cleared, the first queued event is always
    // accepted, so the queue cannot get stuck. Two quick taps queued together (down, up, down, up)
    // take four frames, one event in each.
    while (used < s.queue.size() && apply(s, s.queue[used]))
        ++used;
    s.queue.erase(s.queue.begin(), s.queue.begin() + std::ptrdiff_t(used));

    s.reported.clear();
    for (const TrackedTouch& t : s.touches)
        if (s.multiTouch || t.touch.fingerId == s.pointerId)
            s.reported.push_back(t.touch);
}

void Input::reset() {
    State& s = state();
    // Saved first because assigning a fresh State turns the switch back on.
    const bool multiTouch = s.multiTouch;
    s = State();
    s.multiTouch = multiTouch;
}

} // namespace plat
