// Application: whether the app is in the background (its window minimised, hidden or without focus) as the backend
// reports it, and the event that tells the app of each change.
#pragma once
#include "platform/scene/Event.h"

namespace plat {

class Application {
public:
    static bool isPaused() { return paused_; }
    // The backend's side: raises ON_PAUSE only when the state changes, so the several window events of one
    // minimise make one pause.
    static void setPaused(bool paused);

    static inline Event<bool> ON_PAUSE; // true: gone to the background; false: back
    // Raised once by the program just before its scene ends, while every component still stands, so work that
    // must not outlive the run (an unsaved new card) is settled with the library still there to store it.
    static inline Event<> ON_QUIT;

private:
    static inline bool paused_ = false;
};

} // namespace plat
