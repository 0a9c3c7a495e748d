// Routines: starting, resuming and ending routines, and the coroutine hooks that tell the scheduler what they await.
#include "platform/scene/Routines.h"

#include <algorithm>

#include "platform/scene/Component.h"
#include "platform/scene/Guard.h"

namespace plat {

void RoutineRun::suspend(Until what, double seconds) {
    until = what;
    due = scheduler->time_ + std::max(0.0, seconds);
    frame = scheduler->frame_;
}

RoutineHandle Routines::start(Component& owner, Routine routine) {
    const Routine::Handle handle = routine.release();
    if (!handle)
        return {};
    auto& run = *runs_.emplace_back(std::make_unique<RoutineRun>());
    run.scheduler = this;
    run.owner = &owner;
    run.id = ++lastId_;
    run.frames.push_back(handle);
    handle.promise().run = &run;
    const std::uint64_t id = run.id;
    resume(run);
    return run.owner ? RoutineHandle{id} : RoutineHandle{};
}

void Routines::resume(RoutineRun& run) {
    run.running = true;
    run.frames.back().resume();
    run.running = false;
    if (run.finished || run.stopped)
        end(run);
}

void Routines::end(RoutineRun& run) {
    run.owner = nullptr; // first, so a destructor that stops routines does not end this one again
    // Innermost first: each frame is suspended, so destroying it only runs its locals' destructors.
    while (!run.frames.empty()) {
        const std::coroutine_handle<> frame = run.frames.back();
        run.frames.pop_back();
        frame.destroy();
    }
    run.condition = nullptr;
    ended_ = true;
}

void Routines::stop(RoutineRun& run) {
    run.stopped = true;
    // A routine that stops itself (or whose object goes) keeps running to its next wait, then ends.
    if (!run.running)
        end(run);
}

void Routines::stop(const Component& owner, RoutineHandle handle) {
    for (std::size_t i = 0; i < runs_.size(); ++i)
        if (runs_[i]->owner == &owner && runs_[i]->id == handle.id)
            stop(*runs_[i]);
}

void Routines::stopAll(const Component& owner) {
    for (std::size_t i = 0; i < runs_.size(); ++i)
        if (runs_[i]->owner == &owner)
            stop(*runs_[i]);
}

void Routines::resumeDue() {
    const long frame = frame_;
    // Routines started during this pass are appended past `n`; those that suspended in this frame wait for the next.
    for (std::size_t i = 0, n = runs_.size(); i < n; ++i) {
        RoutineRun& run = *runs_[i];
        if (!run.owner || run.running || run.frame >= frame)
            continue;
        switch (run.until) {
        case RoutineRun::Until::EndOfFrame:
            continue;
        case RoutineRun::Until::Seconds:
            if (run.due > time_)
                continue;
            break;
        case RoutineRun::Until::NextFrame:
            break;
        case RoutineRun::Until::Condition: {
            bool done = false;
            if (!guarded(run.owner, "a routine's wait condition", [&] { done = run.condition(); }))
                stop(run);
            if (!done)
                continue;
            break;
        }
        }
        resume(run);
    }
    sweep();
}

void Routines::resumeEndOfFrame() {
    // Each run is visited once, so one that waits for the end of the frame again goes to the next frame's.
    for (std::size_t i = 0, n = runs_.size(); i < n; ++i) {
        RoutineRun& run = *runs_[i];
        if (run.owner && !run.running && run.until == RoutineRun::Until::EndOfFrame)
            resume(run);
    }
    sweep();
}

void Routines::clear() {
    for (std::size_t i = 0; i < runs_.size(); ++i)
        if (runs_[i]->owner)
            stop(*runs_[i]);
    runs_.clear();
    ended_ = false;
}

void Routines::sweep() {
    if (!ended_)
        return;
    std::erase_if(runs_, [](const auto& run) { return !run->owner; });
    ended_ = false;
}

// Coroutine hooks.

std::suspend_always Routine::promise_type::await_transform(Wait wait) {
    run->suspend(RoutineRun::Until::Seconds, wait.seconds);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    run->suspend(RoutineRun::Until::NextFrame);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(EndOfFrame) {
    run->suspend(RoutineRun::Until::EndOfFrame);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil wait) {
    run->suspend(RoutineRun::Until::Condition);
    run->condition = std::move(wait.condition);
    return {};
}

void Routine::promise_type::unhandled_exception() noexcept {
    reportException(run->owner, "a routine");
    run->finished = true;
    run->failed = true;
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
    RoutineRun* run = parent.promise().run;
    child.promise().run = run;
    child.promise().parent = parent;
    run->frames.push_back(child);
    return child; // the awaited routine runs at once, up to its first wait
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) const noexcept {
    RoutineRun* run = finished.promise().run;
    const std::coroutine_handle<> parent = finished.promise().parent;
    if (!parent || run->failed) {
        run->finished = true;
        return std::noop_coroutine();
    }
    run->frames.pop_back();
    finished.destroy();
    return parent;
}

} // namespace plat
