// Input: the pointer, the touches, typed text and keys of the current frame, polled by the app and fed by a backend.
#pragma once
#include <string>
#include <string_view>

#include "platform/input/Touch.h"
#include "platform/input/Vec2.h"

namespace plat {

enum class Key { Backspace, Enter, Escape, Left, Right, Home, End, Delete, Tab, Space };

// Everything here is process-wide and main-thread only. It knows nothing of the UI: a press on a button is still a
// pointer press here.
class Input {
public:
    static constexpr int maxTouches = 10;

    // The pointer is the touch that began while no other was down (on the desktop, the left mouse button).
    static bool pointerDown(); // it went down this frame
    static bool pointerHeld(); // it is down, from the frame it went down until the frame before it went up
    static bool pointerUp();   // it went up this frame
    // Screen pixels, y up, origin bottom-left; where the pointer or the mouse was seen last.
    static Vec2 pointerPosition();

    // The touches of this frame in the order they began; touches that ended show once with phase Ended or
    // Canceled. With multi-touch off only the pointer's touch is reported: a finger put down beside it is ignored
    // for as long as it stays down.
    static int touchCount();
    static const Touch& touch(int index); // throws std::out_of_range for an index not below touchCount()
    static bool multiTouchEnabled();
    static void setMultiTouchEnabled(bool enabled);

    // Text typed this frame, with backspace as '\b' and enter as '\n', in the order typed.
    static const std::string& inputString();
    static bool keyPressed(Key key); // pressed, or repeated by the keyboard, this frame
    // Wheel movement this frame; y positive away from the user.
    static Vec2 scrollDelta();
    // Whether Shift was held while the wheel turned this frame.
    static bool scrollShifted();

    // Whether a text field is being edited; the desktop backend keeps its text input open while this holds.
    static bool textInputActive();
    static void setTextInputActive(bool active);

    // The backend's side. Events queue up and take effect at the next frame's input phase.
    static void touchDown(int fingerId, Vec2 position);
    static void touchMove(int fingerId, Vec2 position);
    static void touchUp(int fingerId, Vec2 position);
    static void touchCancel(int fingerId);
    static void hover(Vec2 position); // the mouse moved with no button down
    static void typeText(std::string_view text);
    static void pressKey(Key key);
    static void scroll(Vec2 position, Vec2 delta, bool shift = false);

    // Takes the queued events into this frame's state; the scene's event system calls it in the input phase.
    // A touch changes phase at most once a frame: an event that would change it again (a release queued together
    // with its press) waits for the next frame, and so does everything queued after it.
    static void beginFrame();
    // Forgets the touches, the queue, this frame's state and the text-input flag; the multi-touch switch stays.
    static void reset();
};

} // namespace plat
