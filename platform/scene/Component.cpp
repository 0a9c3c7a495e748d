// Component: enabling, routines and delayed calls, handed to the scene that owns the component.
#include "platform/scene/Component.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"

namespace plat {

// Passes a component's requests on to its scene, which holds the state behind them: enabling goes
// to reconcile, routines to routines_ and delayed calls to delayed_, with the component itself as
// the key. The way there is gameObject_, which stays null until GameObject::attach sets it, so a
// constructor must not make these calls.
Scene& Component::scene() const {
    return gameObject_->scene();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    scene().reconcile(*this);
}

bool Component::isActiveAndEnabled() const {
    return !destroyed_ && enabled_ && gameObject_->activeInHierarchy();
}

RoutineHandle Component::startRoutine(Routine routine) {
    // enabled_ is not tested, so a disabled component on an active object can still start a
    // routine.
    if (destroyed_ || !gameObject_->activeInHierarchy()) {
        Log::warning("a routine of " + describe() + " cannot start while its object is inactive");
        return {};
    }
    return scene().routines_.start(*this, std::move(routine));
}

void Component::stopRoutine(RoutineHandle routine) {
    scene().routines_.stop(*this, routine);
}

void Component::stopAllRoutines() {
    scene().routines_.stopAll(*this);
}

void Component::invoke(std::string_view method, double seconds) {
    if (destroyed_)
        return;
    // methods_ is null for a class that lists no methods. The queue keeps the address of the Call,
    // which stays valid because methodTableOf holds the table in a static.
    const Methods::Call* call = methods_ ? methods_->find(method) : nullptr;
    if (!call) {
        Log::warning(describe() + " has no method '" + std::string(method) + "' to invoke");
        return;
    }
    // A negative delay counts as zero: at scene time 10, a delay of -2 is due at 10.
    scene().delayed_.add(*this, std::string(method), *call, scene().time() + std::max(0.0, seconds));
}

void Component::cancelInvoke(std::string_view method) {
    scene().delayed_.cancel(*this, method);
}

void Component::cancelInvoke() {
    scene().delayed_.cancelAll(*this);
}

bool Component::isInvoking(std::string_view method) const {
    return scene().delayed_.pending(*this, method);
}

std::string Component::typeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangled name is a malloc'd buffer the caller owns, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

std::string Component::describe() const {
    return typeName() + " on " + gameObject_->path();
}

void Component::update() {
    // updates_ starts true, so a class without an override is found out by its first call.
    updates_ = false;
}

} // namespace plat
