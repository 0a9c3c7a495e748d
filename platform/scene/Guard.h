// The guard around every runtime callback: an escaping exception is logged with where it came from, and the
// frame goes on.
#pragma once
#include <string_view>
#include <utility>

namespace plat {

class Object;

// Logs the exception being handled; `where` names the component or object (nullptr for a queued call).
void reportException(const Object* where, std::string_view callback) noexcept;

// Runs `f`; returns false when an exception escaped it (already logged).
template <class F> bool guarded(const Object* where, std::string_view callback, F&& f) noexcept {
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) {
        reportException(where, callback);
        return false;
    }
}

} // namespace plat
