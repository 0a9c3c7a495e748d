// EventSystem: hit testing over the tree and the press, drag, release and hover rules for each pointer.
#include "platform/gui/EventSystem.h"

#include <algorithm>
#include <vector>

#include "platform/gui/Canvas.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/Graphic.h"
#include "platform/gui/InputField.h"
#include "platform/gui/PointerHandler.h"
#include "platform/gui/RectMask.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/Selectable.h"
#include "platform/input/Screen.h"
#include "platform/scene/Guard.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"

namespace plat {
namespace {

// Turns each frame's touches, wheel movement and typed text into calls on the handlers of
// interface objects. inputPhase drives it all: a touch finds its slot in pointers_, raycast finds
// the object under it, takerOf climbs to the nearest object that wants the event, and send
// delivers it. What a press decides (press taker, drag taker, click eligibility) stays in the slot
// until the release. Handlers can destroy objects or change the selection, so objects are kept as
// Ref handles and read again after each call.
constexpr unsigned bit(PointerEventType type) {
    return pointerEventBit(type);
}

// These names accompany each handler call that send makes through guarded.
const char* nameOf(PointerEventType type) {
    switch (type) {
    case PointerEventType::PointerEnter:
        return "onPointerEnter";
    case PointerEventType::PointerExit:
        return "onPointerExit";
    case PointerEventType::PointerDown:
        return "onPointerDown";
    case PointerEventType::PointerUp:
        return "onPointerUp";
    case PointerEventType::PointerClick:
        return "onPointerClick";
    case PointerEventType::InitializePotentialDrag:
        return "onInitializePotentialDrag";
    case PointerEventType::BeginDrag:
        return "onBeginDrag";
    case PointerEventType::Drag:
        return "onDrag";
    case PointerEventType::EndDrag:
        return "onEndDrag";
    case PointerEventType::Scroll:
        return "onScroll";
    }
    return "a pointer event";
}

// The nearest object from `from` upwards with an enabled handler for one of the types in `mask`.
GameObject* takerOf(GameObject* from, unsigned mask) {
    for (GameObject* object = from; object; object = object->parent())
        for (const PointerHandler* handler : RectTransform::of(*object).pointerHandlers())
            if (handler->isActiveAndEnabled() && (handler->pointerEvents() & mask))
                return object;
    return nullptr;
}

// Returns the front-most hit in a subtree. The early returns drop the whole subtree, not just this
// object.
GameObject* hitTest(GameObject& object, Vec2 point) {
    if (!object.activeSelf())
        return nullptr;
    const RectTransform& rect = RectTransform::of(object);
    if (const CanvasGroup* group = rect.canvasGroup(); group && group->enabled() && !group->blocksRaycasts)
        return nullptr;
    if (const RectMask* mask = rect.mask(); mask && mask->enabled() && !rect.containsScreenPoint(point))
        return nullptr;
    // Children are tried before the object's own graphic because they lie in front of it. Without
    // a mask, a child outside its parent's rectangle can still be hit, since that rectangle is
    // tested only for the parent's own graphic.
    for (int i = object.childCount() - 1; i >= 0; --i)
        if (GameObject* hit = hitTest(object.child(i), point))
            return hit;
    const Graphic* graphic = rect.graphic();
    if (graphic && graphic->enabled() && graphic->raycastTarget && rect.containsScreenPoint(point))
        return &object;
    return nullptr;
}

// The chain from an object up to, not including, `stop`.
std::vector<Ref<GameObject>> chain(GameObject* from, const GameObject* stop) {
    std::vector<Ref<GameObject>> objects;
    for (GameObject* object = from; object && object != stop; object = object->parent())
        objects.emplace_back(object);
    return objects;
}

// Null on either side, or objects under different roots, give null, which makes chain run all the
// way to the root.
const GameObject* commonAncestor(const GameObject* a, const GameObject* b) {
    for (const GameObject* x = a; x; x = x->parent())
        for (const GameObject* y = b; y; y = y->parent())
            if (x == y)
                return x;
    return nullptr;
}

} // namespace

// At 320 dpi this gives 10 * 2 = 20 pixels; at 120 dpi the factor stays at 1 and the result at 10.
float EventSystem::dragThreshold() {
    return 10 * std::max(1.f, Screen::dpi() / 160);
}

void EventSystem::setSelected(GameObject* object) {
    GameObject* old = selected_.get();
    if (old == object)
        return;
    // Stored before anyone is told, so a control losing the selection already sees the new one
    // through currentSelected().
    selected_ = object;
    auto tell = [](GameObject* target, bool gained) {
        // Handles are collected first because a callback may remove or destroy controls while the
        // loop runs.
        std::vector<Ref<Selectable>> controls;
        for (PointerHandler* handler : RectTransform::of(*target).pointerHandlers())
            if (auto* control = dynamic_cast<Selectable*>(handler))
                controls.emplace_back(control);
        for (const Ref<Selectable>& ref : controls)
            if (Selectable* control = ref.get())
                guarded(control, gained ? "onSelectionGained" : "onSelectionLost",
                        [&] { gained ? control->onSelectionGained() : control->onSelectionLost(); });
    };
    if (old)
        tell(old, false);
    // Read again rather than using `object`: the loss callbacks may have destroyed it or selected
    // something else.
    if (GameObject* now = selected_.get())
        tell(now, true);
}

GameObject* EventSystem::raycast(Vec2 screen) const {
    const RectTransform::FrozenTree frozen;
    const Scene& scene = gameObject().scene();
    // Later roots lie in front, so the search runs backwards and stops at the first hit. Roots
    // without an enabled canvas are passed over.
    for (int i = scene.rootCount() - 1; i >= 0; --i) {
        GameObject& root = scene.root(i);
        const Canvas* canvas = RectTransform::of(root).canvas();
        if (canvas && canvas->enabled())
            if (GameObject* hit = hitTest(root, screen))
                return hit;
    }
    return nullptr;
}

// Answers from the raycast stored at the touch's last press, move or release event. A finger that
// is not down gives false.
bool EventSystem::isPointerOverGameObject(int fingerId) const {
    for (const Pointer& p : pointers_)
        if (p.down && p.data.pointerId == fingerId)
            return bool(p.data.pointerCurrentRaycast);
    return false;
}

void EventSystem::awake() {
    if (current_ && current_ != this)
        Log::warning("a second event system on " + gameObject().path() + " stays idle");
    else
        current_ = this;
    // An idle system subscribes too; the check against current_ at the start of inputPhase keeps
    // it from acting.
    gameObject().scene().inputPhase.subscribe(this, &EventSystem::inputPhase);
}

void EventSystem::onEnable() {
    layoutRoutine_ = startRoutine(layoutAtFrameEnd());
}

void EventSystem::onDisable() {
    stopRoutine(layoutRoutine_);
}

void EventSystem::onDestroy() {
    if (current_ == this)
        current_ = nullptr;
}

// Loops until onDisable stops it. The test against current_ is repeated each frame, so an idle
// system does no layout.
Routine EventSystem::layoutAtFrameEnd() {
    while (true) {
        co_await endOfFrame();
        if (current_ == this)
            Canvas::forceUpdateCanvases();
    }
}

void EventSystem::inputPhase() {
    if (current_ != this)
        return;
    // Runs before the enabled check, so the input state advances even while this component is
    // disabled.
    Input::beginFrame();
    if (!isActiveAndEnabled())
        return;
    // Hit tests need current rectangles. Frames without touches or wheel movement skip this extra
    // pass.
    if (Input::touchCount() > 0 || Input::scrollDelta() != Vec2{})
        Canvas::forceUpdateCanvases();
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch touch = Input::touch(i);
        Pointer& p = pointer(touch.fingerId);
        switch (touch.phase) {
        case TouchPhase::Began:
            press(p, touch);
            break;
        case TouchPhase::Moved:
            move(p, touch);
            break;
        // A resting finger sends nothing, and its hover target is not looked up again even if
        // objects move beneath it.
        case TouchPhase::Stationary:
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            release(p, touch);
            break;
        }
    }
    scroll();
    // Typing comes after the touches, so a field selected by a press in this frame already
    // receives this frame's text.
    routeTyping();
}

// Looks for the finger's active slot, then for a free one. A move or release of a finger that was
// never pressed gets a free slot, whose `down` is false, and is ignored.
EventSystem::Pointer& EventSystem::pointer(int fingerId) {
    for (Pointer& p : pointers_)
        if (p.down && p.data.pointerId == fingerId)
            return p;
    for (Pointer& p : pointers_)
        if (!p.down)
            return p;
    return pointers_.front();
}

void EventSystem::press(Pointer& p, const Touch& touch) {
    PointerEventData& d = p.data;
    // Clears everything the slot's previous touch left behind, such as its drag state and hover
    // target.
    d = PointerEventData{};
    p.down = true;
    d.pointerId = touch.fingerId;
    d.position = d.pressPosition = touch.position;
    d.eligibleForClick = true;
    GameObject* hit = raycast(touch.position);
    d.pointerCurrentRaycast = d.pointerPressRaycast = hit;
    // Click handlers count as press takers too. A Button listens only for PointerClick, yet must
    // be recorded here for release to match it.
    d.pointerPress = takerOf(hit, bit(PointerEventType::PointerDown) | bit(PointerEventType::PointerClick));
    d.pointerDrag =
        takerOf(hit, bit(PointerEventType::BeginDrag) | bit(PointerEventType::Drag) | bit(PointerEventType::EndDrag));
    // Handlers may destroy objects, so from here on everything is read through handles.
    hover(d, hit);
    // A press that nothing takes passes null and so clears the selection, which ends the edit of a
    // focused input field.
    setSelected(d.pointerPress.get());
    send(d.pointerPress.get(), PointerEventType::PointerDown, d);
    send(d.pointerDrag.get(), PointerEventType::InitializePotentialDrag, d);
}

void EventSystem::move(Pointer& p, const Touch& touch) {
    if (!p.down)
        return;
    PointerEventData& d = p.data;
    // The delta needs the previous position, so it is computed before that is overwritten.
    d.delta = touch.position - d.position;
    d.position = touch.position;
    GameObject* hit = raycast(touch.position);
    d.pointerCurrentRaycast = hit;
    hover(d, hit);
    // Measured from the press point, not from the last move. With a threshold of 20, a press at
    // (100, 100) starts dragging at (112, 116), since 12 and 16 give a length of 20. The click is
    // lost even when nothing takes the drag.
    if (!d.dragging && (d.position - d.pressPosition).length() >= dragThreshold()) {
        d.eligibleForClick = false;
        if (GameObject* dragged = d.pointerDrag.get()) {
            d.dragging = true;
            send(dragged, PointerEventType::BeginDrag, d);
        }
    }
    // The move that begins a drag also sends its first Drag, right after BeginDrag.
    if (d.dragging)
        send(d.pointerDrag.get(), PointerEventType::Drag, d);
}

void EventSystem::release(Pointer& p, const Touch& touch) {
    if (!p.down)
        return;
    PointerEventData& d = p.data;
    d.delta = touch.position - d.position;
    d.position = touch.position;
    GameObject* hit = raycast(touch.position);
    d.pointerCurrentRaycast = hit;
    GameObject* clickTaker = takerOf(hit, bit(PointerEventType::PointerClick));
    // A cancelled touch never clicks. The object under the pointer must also be the one that took
    // the press, so sliding off a button before letting go does nothing.
    const bool click =
        touch.phase == TouchPhase::Ended && d.eligibleForClick && clickTaker && clickTaker == d.pointerPress.get();
    // Held as a handle because the PointerUp handlers may destroy the object before the click is
    // sent.
    const Ref<GameObject> clicked = clickTaker;
    send(d.pointerPress.get(), PointerEventType::PointerUp, d);
    if (click)
        send(clicked.get(), PointerEventType::PointerClick, d);
    if (d.dragging)
        send(d.pointerDrag.get(), PointerEventType::EndDrag, d);
    // Reset only after EndDrag, so the handlers of the release can still see that a drag was under
    // way.
    d.dragging = false;
    d.pointerPress = nullptr;
    d.pointerDrag = nullptr;
    // With no new target, every object from the hovered one up to its root gets PointerExit.
    hover(d, nullptr);
    p.down = false;
}

void EventSystem::scroll() {
    const Vec2 delta = Input::scrollDelta();
    if (delta == Vec2{})
        return;
    // The wheel uses temporary data with id -1 and occupies no touch slot.
    PointerEventData data;
    data.pointerId = -1;
    data.position = Input::pointerPosition();
    data.scrollDelta = delta;
    GameObject* hit = raycast(data.position);
    data.pointerCurrentRaycast = hit;
    send(takerOf(hit, bit(PointerEventType::Scroll)), PointerEventType::Scroll, data);
}

void EventSystem::hover(PointerEventData& d, GameObject* target) {
    GameObject* old = d.pointerEnter.get();
    if (old == target)
        return;
    // Objects above both targets stay hovered and hear nothing. Going from X to its sibling Y
    // under B sends an exit to X and an enter to Y, but nothing to B.
    const GameObject* common = commonAncestor(old, target);
    // Both chains are built before any event goes out, since handlers may change the hierarchy.
    const std::vector<Ref<GameObject>> leaving = chain(old, common), entering = chain(target, common);
    d.pointerEnter = target;
    for (const Ref<GameObject>& object : leaving)
        send(object.get(), PointerEventType::PointerExit, d);
    for (const Ref<GameObject>& object : entering)
        send(object.get(), PointerEventType::PointerEnter, d);
}

void EventSystem::routeTyping() {
    GameObject* selected = selected_.get();
    if (!selected)
        return;
    for (PointerHandler* handler : RectTransform::of(*selected).pointerHandlers()) {
        if (auto* field = dynamic_cast<InputField*>(handler); field && field->isActiveAndEnabled()) {
            guarded(field, "typing", [&] { field->takeInput(); });
            // Only the first enabled field takes the typing. Returning at once also avoids walking
            // a list that its callbacks may have changed.
            return;
        }
    }
}

void EventSystem::send(GameObject* target, PointerEventType type, PointerEventData& data) {
    if (!target)
        return;
    // The handlers are chosen first: one of them may remove another, or destroy the object.
    std::array<Ref<PointerHandler>, 16> receivers;
    std::size_t n = 0;
    // At most 16 handlers of one object receive an event; further ones are left out.
    for (PointerHandler* handler : RectTransform::of(*target).pointerHandlers())
        if (n < receivers.size() && (handler->pointerEvents() & bit(type)))
            receivers[n++] = handler;
    // Checked again before each call, as an earlier receiver may have disabled or destroyed this
    // one.
    for (std::size_t i = 0; i < n; ++i)
        if (PointerHandler* handler = receivers[i].get(); handler && handler->isActiveAndEnabled())
            guarded(handler, nameOf(type), [&] { handler->onPointerEvent(type, data); });
}

} // namespace plat
