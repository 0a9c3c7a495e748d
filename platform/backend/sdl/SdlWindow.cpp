// SdlWindow: opens the window, pumps its events and paces frames to the target rate.
#include "platform/backend/sdl/SdlWindow.h"

#include <SDL.h>

#include <string>

#include "platform/scene/Log.h"

namespace plat {

SdlWindow::~SdlWindow() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (window_ || renderer_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::open(const Options& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::error(std::string("cannot start video: ") + SDL_GetError());
        return false;
    }
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        Log::error(std::string("cannot open the window: ") + SDL_GetError());
        return false;
    }
    Uint32 flags = options.software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
    renderer_ = SDL_CreateRenderer(window_, -1, flags);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        Log::error(std::string("cannot make a renderer: ") + SDL_GetError());
        return false;
    }
    SDL_EnableScreenSaver(); // the app decides on sleep; start from the system's default
    return true;
}

bool SdlWindow::pumpEvents() {
    SDL_Event event;
    bool keepOpen = true;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) keepOpen = false;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) keepOpen = false;
    }
    return keepOpen;
}

void SdlWindow::present() {
    SDL_SetRenderDrawColor(renderer_, 0xF6, 0xF4, 0xEF, 0xFF);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
}

void SdlWindow::pace(int targetFrameRate) {
    const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    const std::uint64_t now = SDL_GetPerformanceCounter();
    if (targetFrameRate > 0 && lastPace_ != 0) {
        const std::uint64_t budget = frequency / std::uint64_t(targetFrameRate);
        const std::uint64_t spent = now - lastPace_;
        if (spent < budget) SDL_Delay(Uint32((budget - spent) * 1000 / frequency));
    }
    lastPace_ = SDL_GetPerformanceCounter();
}

float SdlWindow::frameSeconds() {
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const float seconds = lastFrame_ == 0 ? 0.f : float(now - lastFrame_) / float(SDL_GetPerformanceFrequency());
    lastFrame_ = now;
    return seconds;
}

} // namespace plat
