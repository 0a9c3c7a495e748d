// ScrollRect: a scroll view that moves its content inside its viewport by dragging, the mouse wheel and inertia,
// with normalised positions (vertical 1 = top).
#pragma once
#include "platform/gui/PointerHandler.h"
#include "platform/gui/RectTransform.h"
#include "platform/scene/Ref.h"

namespace plat {

// The content is kept within the viewport (no elastic overshoot): a content taller than the viewport cannot leave
// a gap above or below, and a shorter one stays where its pivot puts it (a top pivot: at the top). The viewport
// clips its descendants; the view adds a RectMask to it before its first frame when it has none. Disabling the
// component stops its scrolling and its reaction to the pointer.
class ScrollRect : public PointerHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport; // none: its own rectangle
    bool horizontal = false, vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f; // the part of the speed left after one second
    float scrollSensitivity = 50;    // canvas units per wheel step

    // Vertical: 1 shows the content's top, 0 its bottom; horizontal: 0 its left end, 1 its right end. Setting
    // moves the content at once, whatever the axis switches say, and stops its movement on that axis; a value
    // outside [0, 1] places it past an end until the next bounds check pulls it back.
    float verticalNormalizedPosition() const { return normalizedPosition(1); }
    void setVerticalNormalizedPosition(float value) { setNormalizedPosition(1, value); }
    float horizontalNormalizedPosition() const { return normalizedPosition(0); }
    void setHorizontalNormalizedPosition(float value) { setNormalizedPosition(0, value); }

    Vec2 velocity() const { return velocity_; } // of the content, canvas units per second
    void stopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }
    RectTransform& viewRect() const;

    unsigned pointerEvents() const override;
    void onPointerEvent(PointerEventType type, PointerEventData& data) override;

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class Canvas;
    struct Bounds {
        Vec2 min, max;
        Vec2 size() const { return max - min; }
    };

    // The bounds check of every enabled view that is not being dragged; Canvas::forceUpdateCanvases runs it.
    static void clampAll();
    Bounds viewBounds() const;
    Bounds contentBounds() const; // in the viewport's space
    // How far the content must move back after moving by `delta` to stay within the viewport.
    Vec2 clampOffset(Vec2 delta) const;
    float normalizedPosition(int axis) const;
    void setNormalizedPosition(int axis, float value);
    void moveContent(Vec2 anchoredPosition); // on the enabled axes only

    bool dragging_ = false;
    Vec2 pointerStart_, contentStart_, velocity_, previousPosition_;
};

} // namespace plat
