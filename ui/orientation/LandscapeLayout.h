// ui/orientation/LandscapeLayout.h — places one element differently while the window is wider than it is tall.
#pragma once
#include "platform/input/Vec2.h"
#include "platform/scene/Component.h"

namespace vendrel {

// Where an element lies in its parent: the anchors and pivot, and its corners relative to the anchors.
struct RectPlacement {
    plat::Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
    plat::Vec2 offsetMin, offsetMax;
};

// The panels are laid out for a tall phone screen, and a wide desktop window shows them as tall as it is: a
// column of controls above and below the card leaves the card a strip. An element with this component moves to
// its `landscape` placement while the canvas is wider than tall, and back to where the scene put it otherwise.
class LandscapeLayout : public plat::Component {
public:
    RectPlacement landscape; // scene value

    // Gives the object (when there is one) this placement for wide windows.
    static void add(plat::GameObject* object, const RectPlacement& landscape);

    bool isLandscape() const { return applied_ == Shape::Landscape; }

protected:
    void start() override;
    void update() override;

private:
    enum class Shape { Unknown, Portrait, Landscape };

    Shape canvasShape() const;
    void apply(const RectPlacement& placement);

    RectPlacement portrait_; // as the scene built it
    Shape applied_ = Shape::Unknown;
};

} // namespace vendrel
