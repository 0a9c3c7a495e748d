// Routine: a coroutine that a component runs across frames, and the waits it may await.
#pragma once
#include <concepts>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace plat {

struct RoutineRun;

struct Wait {
    double seconds;
};
struct NextFrame {};
struct EndOfFrame {};
struct WaitUntil {
    std::function<bool()> condition;
};

// Resumes in the routine phase of the first later frame whose scene time reaches now + seconds.
inline Wait wait(double seconds) {
    return {seconds};
}
// Resumes in the routine phase of the next frame.
inline NextFrame nextFrame() {
    return {};
}
// Resumes after this frame's routines and delayed calls (the next frame's, when awaited there or between frames).
inline EndOfFrame endOfFrame() {
    return {};
}
// Resumes in the routine phase of the first later frame in which `condition` holds.
inline WaitUntil waitUntil(std::function<bool()> condition) {
    return {std::move(condition)};
}

// An operation that reports its own completion (a web request, an asynchronous load); awaiting it resumes the
// routine in the routine phase of the first later frame that finds it done. It must outlive the wait.
template <class T>
concept Pollable = requires(const T& operation) {
    { operation.isDone() } -> std::convertible_to<bool>;
};

// Names a started routine for Component::stopRoutine; empty when the routine ended before its first wait.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// The return type of a routine. It does nothing until a component starts it; awaiting one routine from another
// runs it to its end before the awaiting one goes on.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) const noexcept;
        void await_resume() const noexcept {}
    };

    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineRun* run = nullptr;
        std::coroutine_handle<> parent; // the routine awaiting this one, if any

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        std::suspend_always await_transform(Wait wait);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(EndOfFrame);
        std::suspend_always await_transform(WaitUntil wait);
        template <Pollable T> std::suspend_always await_transform(const T& operation) {
            return await_transform(WaitUntil{[&operation] { return bool(operation.isDone()); }});
        }
        ChildAwaiter await_transform(Routine child) noexcept { return {child.release()}; }
    };

    Routine(Routine&& other) noexcept : handle_(other.release()) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_)
                handle_.destroy();
            handle_ = other.release();
        }
        return *this;
    }
    ~Routine() {
        if (handle_)
            handle_.destroy();
    }

    // Hands the coroutine over to whoever runs it.
    Handle release() noexcept { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

} // namespace plat
