// FullScreenBuilder: the card viewer's full-screen overlay, in a portrait and a landscape layout.
#pragma once

namespace plat {
class Button;
}

namespace vendrel {

class CardGesture;
class SwitchToggle;
class Widgets;

class FullScreenBuilder {
public:
    // "full screen mode portrait" and "full screen mode landscape" over the viewer's panel, each shown only in its
    // own orientation and opened by `enter` (or by turning the device with `autoFullScreen` on).
    static void build(CardGesture& viewer, plat::Button& enter, SwitchToggle& autoFullScreen, const Widgets& widgets);
};

} // namespace vendrel
