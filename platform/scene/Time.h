// Time: the frame's timing as the app reads it, written by the scene at the start of every frame.
#pragma once

namespace plat {

struct Time {
    static inline float deltaTime = 0;             // seconds of the current frame
    static inline double time = 0;                 // scene time: the sum of the frames' deltas
    static inline long frameCount = 0;             // frames stepped since the scene was made
    static inline double realtimeSinceStartup = 0; // kept by the backend that drives the frames
    static inline int targetFrameRate = -1;        // set by the app; the desktop backend paces to it (<= 0: no limit)
};

} // namespace plat
