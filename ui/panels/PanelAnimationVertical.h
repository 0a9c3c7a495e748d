// ui/panels/PanelAnimationVertical.h — a bottom sheet that eases to its open or closed height and can be pulled down by
// its handle to close.
#pragma once
#include <vector>

#include "platform/gui/CanvasGroup.h"
#include "platform/gui/RectTransform.h"
#include "platform/input/Vec2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/MethodTable.h"
#include "platform/scene/Ref.h"
#include "ui/widgets/ButtonActiveColour.h"

namespace vendrel {

class PanelAnimationVertical : public plat::Component {
public:
    enum class State { Open = 0, Closed = 1 };

    float maxHeight = 10;          // scene value: height when open
    float minHeight = 0;           // scene value: height when closed
    float speed = 2;               // scene value: easing rate
    float lowDragThreshold = 0.3f; // scene value: a release at or below maxHeight * (1 - this) closes
    std::vector<plat::Ref<PanelAnimationVertical>> otherPanels; // scene value: closed when this one opens
    plat::Ref<ButtonActiveColour> activeColour;                 // scene value: shows whether the sheet is open
    // The canvas is drawn straight to the screen, so the pointer is already in world space; kept as scene data.
    bool useScreenSpaceCamera = false;

    bool dragIsDown = false;
    float yOnDown = 0;
    plat::Vec2 posOnDown;
    bool isTweening = false; // easing runs from the first open or close on
    float lastDragY = 0;
    float inertia = 0;           // the pointer's vertical movement of the last frame, in pixels
    float inertiaThreshold = 20; // 1 % of the screen height once started
    State state = State::Closed;
    plat::Event<plat::GameObject&> ON_CLOSE; // by every close, with the sheet's object

    void onOpen();
    void open() { onOpen(); }
    // Closes if open, and raises ON_CLOSE either way.
    void onClose();
    void close() { onClose(); }
    void closeWithoutEvent();
    // Bound to the handle's pointer-down and pointer-up; the release itself is seen in update.
    void onDragCloseTouchDown();
    void onDragCloseTouchUp() {}

    float height() const;

    static void methods(plat::MethodTable<PanelAnimationVertical>& t) {
        t.add("open", &PanelAnimationVertical::open);
        t.add("close", &PanelAnimationVertical::close);
        t.add("closeWithoutEvent", &PanelAnimationVertical::closeWithoutEvent);
    }

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    void setHeight(float height);
    void setInput(bool on);
    void followPointer(plat::Vec2 pointer);

    plat::Ref<plat::RectTransform> rectTransform;
    plat::Ref<plat::CanvasGroup> canvasGroup;
    plat::Ref<plat::RectTransform> follower; // the child "touch follow"
};

} // namespace vendrel
