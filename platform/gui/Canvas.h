// Canvas: the root of the interface, in screen pixels, scaled from the phone layout it was designed for.
#pragma once
#include "platform/input/Vec2.h"
#include "platform/scene/Component.h"

namespace plat {

// On a root object the canvas drives its own transform: its rectangle covers the screen (world units are screen
// pixels, origin bottom-left) and its children measure in canvas units. The scale factor matches the screen's
// smaller side to the reference's smaller side, so a portrait phone layout keeps its full width on any portrait
// screen, and a landscape screen shows it as tall as the phone is wide.
class Canvas : public Component {
public:
    Vec2 referenceResolution{1080, 1920};

    // Screen pixels per canvas unit.
    float scaleFactor() const;

    // Brings every layout group up to date, then keeps every scroll view's content within its bounds. The event
    // system runs it at the end of every frame and before it routes pointer input; a renderer runs it before it
    // draws (inside a RectTransform::FrozenTree of its own, for speed).
    static void forceUpdateCanvases();

protected:
    void awake() override;
    void onDestroy() override;

private:
    friend class RectTransform;

    void fitToScreen();

    int fittedWidth_ = -1, fittedHeight_ = -1;
    Vec2 fittedReference_;
};

} // namespace plat
