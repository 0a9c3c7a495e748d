// Routines: the scene's scheduler of running routines, resumed in the routine and end-of-frame phases.
#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/scene/Routine.h"

namespace plat {

class Component;
class Routines;

// One started routine: its coroutine, the routines it awaits, and what it waits for.
struct RoutineRun {
    enum class Until { Seconds, NextFrame, EndOfFrame, Condition };

    Routines* scheduler = nullptr;
    Component* owner = nullptr; // nullptr once the run has ended
    std::uint64_t id = 0;
    std::vector<std::coroutine_handle<>> frames; // outermost first; the innermost is the one to resume
    Until until = Until::NextFrame;
    double due = 0; // scene time, for Seconds
    long frame = 0; // the frame in which it last suspended
    std::function<bool()> condition;
    bool running = false;
    bool finished = false; // returned, or an exception ended it
    bool failed = false;
    bool stopped = false;

    // Records what the run waits for; `seconds` counts from now, for Seconds.
    void suspend(Until what, double seconds = 0);
};

class Routines {
public:
    // `time` and `frame` are the scene's clock, read when a routine suspends or is checked.
    Routines(const double& time, const long& frame) : time_(time), frame_(frame) {}
    Routines(const Routines&) = delete;
    Routines& operator=(const Routines&) = delete;
    ~Routines() { clear(); }

    // Runs the routine up to its first wait.
    RoutineHandle start(Component& owner, Routine routine);
    void stop(const Component& owner, RoutineHandle handle);
    void stopAll(const Component& owner);

    void resumeDue();        // routines waiting for a time, the next frame or a condition
    void resumeEndOfFrame(); // routines waiting for the end of the frame
    void clear();

private:
    friend struct RoutineRun;

    void resume(RoutineRun& run);
    void end(RoutineRun& run);
    void stop(RoutineRun& run);
    void sweep();

    const double& time_;
    const long& frame_;
    std::vector<std::unique_ptr<RoutineRun>> runs_;
    std::uint64_t lastId_ = 0;
    bool ended_ = false; // some run ended since the last sweep
};

} // namespace plat
