// Touch: one finger on the screen as the polled input reports it for a frame.
#pragma once
#include "platform/input/Vec2.h"

namespace plat {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;      // screen pixels, y up, origin bottom-left
    Vec2 deltaPosition; // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

} // namespace plat
