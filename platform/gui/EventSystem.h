// EventSystem: takes each frame's input and routes pointer events to the interface: hit tests, presses, clicks,
// drags, enter and exit, the wheel, and typing into the selected input field.
#pragma once
#include <array>

#include "platform/gui/PointerEventData.h"
#include "platform/input/Input.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

namespace plat {

class GameObject;
class PointerHandler;

// One per scene (Gui::createCanvas adds it); a second one stays idle. In the input phase it calls
// Input::beginFrame(), then handles each reported touch as a pointer with the touch's finger id:
// - Hit test: root objects with a Canvas, front to back (later siblings and children before earlier ones and
//   their parents). Skipped: inactive objects, subtrees under an enabled CanvasGroup that does not block raycasts,
//   and, under an enabled RectMask, points outside the mask. The hit is the first enabled graphic that is a
//   raycast target and whose rectangle holds the point; alpha plays no part, a rectangle of zero size holds none.
// - Press: the object that takes it (see PointerHandler) becomes the selected object, then gets PointerDown; the
//   drag taker gets InitializePotentialDrag.
// - Moving past dragThreshold() from the press begins the drag (BeginDrag, then Drag on every move) and rules out
//   the click.
// - Release: PointerUp to the object that took the press, PointerClick to it if it is still the click taker under
//   the pointer and no drag began, then EndDrag to the drag taker.
// - Enter and exit follow the object under the pointer while the touch is down (and exit all on release).
// Typing goes to the selected object's input field. Layout is brought up to date at the end of every frame, and
// before a frame's pointer input is routed.
class EventSystem : public Component {
public:
    static EventSystem* current() { return current_; }

    // 10 pixels at 160 dpi, growing with the screen's density; never below 10 pixels.
    static float dragThreshold();

    GameObject* currentSelected() const { return selected_.get(); }
    // Changes the selection (the old selection's controls lose it first).
    void setSelected(GameObject* object);
    // The object of the front-most raycast target under a screen point, or nullptr.
    GameObject* raycast(Vec2 screen) const;
    // Whether a touch with that finger id is down over an object of the interface.
    bool isPointerOverGameObject(int fingerId) const;

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    struct Pointer {
        bool down = false;
        PointerEventData data;
    };

    void inputPhase();
    Routine layoutAtFrameEnd();
    Pointer& pointer(int fingerId);
    void press(Pointer& p, const Touch& touch);
    void move(Pointer& p, const Touch& touch);
    void release(Pointer& p, const Touch& touch);
    void scroll();
    void hover(PointerEventData& data, GameObject* target);
    void routeTyping();
    void send(GameObject* target, PointerEventType type, PointerEventData& data);

    static inline EventSystem* current_ = nullptr;
    Ref<GameObject> selected_;
    RoutineHandle layoutRoutine_;
    std::array<Pointer, Input::maxTouches> pointers_;
};

} // namespace plat
