// The desktop window: an SDL2 window and renderer, event pumping and frame pacing.
#pragma once
#include <cstdint>
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace plat {

class SdlWindow {
public:
    struct Options {
        std::string title = "Vendrel";
        int width = 540, height = 960;
        bool software = false; // the software renderer, for machines without a GPU
    };

    SdlWindow() = default;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;
    ~SdlWindow();

    // Opens the window; false (and logged) when SDL cannot make one.
    bool open(const Options& options);
    // Handles pending window events; false once the user asked to close the window.
    bool pumpEvents();
    // Shows the finished frame.
    void present();
    // Sleeps so frames come at most `targetFrameRate` times a second (<= 0: no limit).
    void pace(int targetFrameRate);
    // Seconds since the previous call (the first call answers 0).
    float frameSeconds();

    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Window* window() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::uint64_t lastFrame_ = 0, lastPace_ = 0;
};

} // namespace plat
