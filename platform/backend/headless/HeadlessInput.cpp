// HeadlessInput: forwarding to Input's queue, remembering where each finger is.
#include "platform/backend/headless/HeadlessInput.h"

namespace plat {

// Passes each scripted call straight on to Input, while last_ notes a finger's latest point on
// press, move and release, so that a release can be given by finger id alone.
void HeadlessInput::press(Vec2 point, int fingerId) {
    last_[fingerId] = point;
    Input::touchDown(fingerId, point);
}

void HeadlessInput::move(Vec2 point, int fingerId) {
    last_[fingerId] = point;
    Input::touchMove(fingerId, point);
}

void HeadlessInput::release(int fingerId) {
    // A finger that was not placed before gets a new, value-initialised map entry here.
    release(last_[fingerId], fingerId);
}

void HeadlessInput::release(Vec2 point, int fingerId) {
    last_[fingerId] = point;
    Input::touchUp(fingerId, point);
}

void HeadlessInput::cancel(int fingerId) {
    Input::touchCancel(fingerId);
}

void HeadlessInput::type(std::string_view text) {
    Input::typeText(text);
}

void HeadlessInput::key(Key key) {
    Input::pressKey(key);
}

void HeadlessInput::wheel(Vec2 point, Vec2 delta, bool shift) {
    Input::scroll(point, delta, shift);
}

} // namespace plat
