// HeadlessInput: scripted pointer, touches, typing and keys for tests, queued for the next frame.
#pragma once
#include <map>
#include <string_view>

#include "platform/input/Input.h"
#include "platform/input/Vec2.h"

namespace plat {

// Points are screen pixels, y up, origin bottom-left. A press and its release queued before one frame still take
// two frames (Input gives each touch one change of phase per frame); moves queued together merge into one.
class HeadlessInput {
public:
    void press(Vec2 point, int fingerId = 0);
    void move(Vec2 point, int fingerId = 0);
    void release(int fingerId = 0); // where the finger was last put
    void release(Vec2 point, int fingerId = 0);
    void cancel(int fingerId = 0);
    void type(std::string_view text);
    void key(Key key);
    void wheel(Vec2 point, Vec2 delta, bool shift = false);

private:
    std::map<int, Vec2> last_;
};

} // namespace plat
