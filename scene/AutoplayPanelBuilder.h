// AutoplayPanelBuilder: the card viewer's speech and autoplay controls, its position bar and its speech panel.
#pragma once

namespace plat {
class GameObject;
}

namespace vendrel {

class CardGesture;
class Widgets;

class AutoplayPanelBuilder {
public:
    // Under the viewer's panel: "Speech service" (the speech service and autoplay state), "panels/Panel sound"
    // (autoplay, face order, speech mode, speak, language and full-screen buttons above the card's lower row),
    // "Content/card scrubber" and "Panel speech language" (speech rate dial, pause slider, the automatic speech
    // and automatic full-screen switches, and a button per speech locale). Shortens the card views to make room.
    static void build(CardGesture& viewer, plat::GameObject& content, const Widgets& widgets);
};

} // namespace vendrel
