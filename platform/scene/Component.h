// Component: the base of everything that lives on a scene object, with its lifecycle callbacks, routines and
// delayed calls.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"

namespace plat {

class GameObject;
class Methods;
class Scene;

class Component : public Object {
public:
    GameObject& gameObject() const { return *gameObject_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Runs the routine up to its first wait; refused (and logged) while the object is inactive.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle routine);
    void stopAllRoutines();

    // Calls a method of this component's table by name after `seconds`, even while it is disabled or inactive.
    void invoke(std::string_view method, double seconds);
    void cancelInvoke(std::string_view method);
    void cancelInvoke();
    bool isInvoking(std::string_view method) const;

    std::string typeName() const;
    std::string describe() const override;

protected:
    Component() = default;

    // Once, when the component first exists on an object active in the hierarchy.
    virtual void awake() {}
    // Each time it becomes enabled on an active object, and the reverse.
    virtual void onEnable() {}
    virtual void onDisable() {}
    // Once, in the frame's start phase before its first update; never inside the call that created it.
    virtual void start() {}
    // Every frame while enabled and active. Overrides must not call this base version: it tells the scene that
    // the class has no update, and the scene then leaves the component out of the frame.
    virtual void update();
    // When the component is removed or its object destroyed, if it had its awake.
    virtual void onDestroy() {}

private:
    friend class Scene;
    friend class GameObject;

    Scene& scene() const;

    static constexpr std::uint32_t noSlot = UINT32_MAX;

    GameObject* gameObject_ = nullptr;
    const Methods* methods_ = nullptr;
    std::uint32_t sceneSlot_ = noSlot;  // its place in the scene's list of components
    std::uint32_t updateSlot_ = noSlot; // its place in the scene's update list, noSlot when it is not there
    bool enabled_ = true;
    bool awoken_ = false;
    bool held_ = false; // its callbacks wait for the build, or its configure, to end
    bool live_ = false; // onEnable ran and onDisable has not since
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    bool updates_ = true;
};

} // namespace plat
