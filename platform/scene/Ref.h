// Ref<T>: a handle to a scene object or component that reads as empty once its target is destroyed.
#pragma once
#include <concepts>
#include <cstddef>

#include "platform/scene/Object.h"

namespace plat {

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target)
            id_ = static_cast<const Object*>(target)->handleId();
    }
    template <class U>
    requires std::derived_from<U, T> Ref(const Ref<U>& other) : id_(other.handleId()) {}

    T* get() const { return static_cast<T*>(Object::lookup(id_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { id_ = {}; }
    Object::Id handleId() const { return id_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }

private:
    Object::Id id_;
};

} // namespace plat
