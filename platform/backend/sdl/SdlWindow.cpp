// SdlWindow: opens the window or the offscreen picture, pumps events, reports the screen, draws and paces frames.
#include "platform/backend/sdl/SdlWindow.h"

#include <SDL.h>
#include <SDL_image.h>

#include <string>

#include "platform/backend/sdl/SdlFonts.h"
#include "platform/backend/sdl/SdlRenderer.h"
#include "platform/input/Screen.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"

namespace plat {

SdlWindow::SdlWindow() = default;

// Also runs after an open that failed halfway, so each handle is tested before it is released.
SdlWindow::~SdlWindow() {
    gui_.reset(); // its textures go before the renderer
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (target_)
        SDL_FreeSurface(target_);
    if (window_)
        SDL_DestroyWindow(window_);
    // Restored only while this window's fonts are still the installed ones; metrics installed
    // later by someone else stay. The fonts go after gui_, whose text cache holds a reference to
    // them.
    if (fonts_ && &TextMetrics::current() == fonts_.get())
        TextMetrics::install(previousMetrics_);
    fonts_.reset();
    if (Clipboard::current() == &clipboard_)
        Clipboard::install(previousClipboard_);
    if (video_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Each early return leaves what was made so far to the destructor. The offscreen branch never sets
// video_, which is what later keeps pumpEvents and updateScreen away from events, the screen saver
// and text input.
bool SdlWindow::open(const Options& options) {
    if (options.offscreen) {
        target_ = SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = target_ ? SDL_CreateSoftwareRenderer(target_) : nullptr;
        if (!renderer_) {
            Log::error(std::string("cannot make an offscreen picture: ") + SDL_GetError());
            return false;
        }
    } else {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::error(std::string("cannot start video: ") + SDL_GetError());
            return false;
        }
        video_ = true;
        WindowRect place{int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED), options.width, options.height};
        WindowRect usable{0, 0, options.width, options.height};
        if (SDL_Rect bounds; SDL_GetDisplayUsableBounds(0, &bounds) == 0)
            usable = {bounds.x, bounds.y, bounds.w, bounds.h};
        if (options.fitDisplay)
            place = WindowPlacement::place(usable, options.remembered, options.wide);
        // Shown only once placed, so it never flashes at a size that does not fit.
        window_ = SDL_CreateWindow(options.title.c_str(), place.x, place.y, place.width, place.height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
        if (!window_) {
            Log::error(std::string("cannot open the window: ") + SDL_GetError());
            return false;
        }
        // The minimum shrinks with the display: with 560 usable rows it is 560 high rather than
        // 600, so the window can still fit.
        const WindowRect least = WindowPlacement::minimum(usable);
        SDL_SetWindowMinimumSize(window_, least.width, least.height);
        SDL_ShowWindow(window_);
        const Uint32 flags = options.software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
        renderer_ = SDL_CreateRenderer(window_, -1, flags);
        // When the first renderer cannot be made, the software one is tried; opening fails only
        // when that fails too.
        if (!renderer_)
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) {
            Log::error(std::string("cannot make a renderer: ") + SDL_GetError());
            return false;
        }
        SDL_StopTextInput();     // SDL starts with text input on; it opens while a field is edited
        SDL_EnableScreenSaver(); // the app decides on sleep; start from the system's default
        previousClipboard_ = Clipboard::current();
        Clipboard::install(&clipboard_);
        updateDpi();
    }
    fonts_ = std::make_unique<SdlFonts>();
    // Read before install replaces it, so the destructor can put it back.
    previousMetrics_ = &TextMetrics::current();
    TextMetrics::install(fonts_.get());
    gui_ = std::make_unique<SdlRenderer>(renderer_, *fonts_);
    started_ = SDL_GetPerformanceCounter();
    updateScreen();
    return true;
}

void SdlWindow::updateDpi() {
    float dpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &dpi, nullptr, nullptr) != 0)
        dpi = 0; // the display does not say
    Screen::setDpi(dpi);
}

// Input gets both sizes because they differ on a high-density display: a 540 x 960 window may have
// 1080 x 1920 pixels there. Offscreen there is no window, and both are the pixel size.
void SdlWindow::updateScreen() {
    int pixelWidth = 0, pixelHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &pixelWidth, &pixelHeight);
    int width = pixelWidth, height = pixelHeight;
    if (window_)
        SDL_GetWindowSize(window_, &width, &height);
    input_.setSize(width, height, pixelWidth, pixelHeight);
    if (pixelWidth != Screen::width() || pixelHeight != Screen::height())
        Screen::setSize(pixelWidth, pixelHeight);
    if (!video_)
        return;
    const bool off = Screen::sleepTimeout == Screen::neverSleep;
    // screenSaverOff_ starts at -1, equal to neither 0 nor 1, so the first pass always calls SDL;
    // later ones do so only when the app's wish changes.
    if (int(off) != screenSaverOff_) {
        off ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
        screenSaverOff_ = int(off);
    }
    input_.syncTextInput();
}

bool SdlWindow::pumpEvents() {
    bool keepOpen = true;
    if (video_) {
        SDL_Event event;
        // A close request does not end the loop: the rest of the queue still reaches input_ before
        // false is returned.
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT)
                keepOpen = false;
            if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)
                keepOpen = false;
            if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)
                updateDpi();
            if (event.type == SDL_DROPFILE && event.drop.file) {
                if (onFileDropped)
                    onFileDropped(event.drop.file);
                SDL_free(event.drop.file);
            }
            input_.handle(event);
        }
    }
    updateScreen();
    return keepOpen;
}

void SdlWindow::draw(const Scene& scene) {
    gui_->draw(scene, Time::realtimeSinceStartup);
}

std::optional<WindowRect> SdlWindow::placement() const {
    if (!window_)
        return std::nullopt;
    WindowRect rect;
    SDL_GetWindowPosition(window_, &rect.x, &rect.y);
    SDL_GetWindowSize(window_, &rect.width, &rect.height);
    return rect;
}

void SdlWindow::present() {
    SDL_RenderPresent(renderer_);
}

// Reads back the render target, so with a window it belongs between draw and present: SDL leaves
// the back buffer's contents undefined after presenting.
bool SdlWindow::saveScreenshot(const std::filesystem::path& file) const {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24);
    bool written =
        shot && SDL_RenderReadPixels(renderer_, nullptr, shot->format->format, shot->pixels, shot->pitch) == 0;
    written = written && IMG_SavePNG(shot, file.c_str()) == 0;
    if (!written)
        Log::error("cannot write the screenshot " + file.string() + ": " + SDL_GetError());
    SDL_FreeSurface(shot);
    return written;
}

// The temporary window installs its own fonts as the text metrics for this drawing, and its
// destructor puts the caller's back on either return. Its picture has the Screen's size, so
// opening it leaves Screen as it was.
bool SdlWindow::capture(const Scene& scene, const std::filesystem::path& file) {
    SdlWindow window;
    Options options;
    options.offscreen = true;
    options.width = Screen::width();
    options.height = Screen::height();
    if (!window.open(options))
        return false;
    window.draw(scene);
    return window.saveScreenshot(file);
}

// lastPace_ is taken after the sleep, so the time spent runs from the end of one call to the start
// of the next. At 60 frames a second and 1,000,000,000 ticks a second the budget is 16,666,666
// ticks; after 6,000,000 spent, 10,666,666 remain and SDL_Delay gets 10, the fraction of a
// millisecond being dropped. The first call has no earlier mark and does not sleep.
void SdlWindow::pace(int targetFrameRate) {
    const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    const std::uint64_t now = SDL_GetPerformanceCounter();
    if (targetFrameRate > 0 && lastPace_ != 0) {
        const std::uint64_t budget = frequency / std::uint64_t(targetFrameRate);
        const std::uint64_t spent = now - lastPace_;
        if (spent < budget)
            SDL_Delay(Uint32((budget - spent) * 1000 / frequency));
    }
    lastPace_ = SDL_GetPerformanceCounter();
}

// Belongs before draw in a frame, as draw blinks the caret by the time set here, counted from
// started_, which open sets.
float SdlWindow::frameSeconds() {
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const double frequency = double(SDL_GetPerformanceFrequency());
    const float seconds = lastFrame_ == 0 ? 0.f : float(double(now - lastFrame_) / frequency);
    lastFrame_ = now;
    Time::realtimeSinceStartup = double(now - started_) / frequency;
    return seconds;
}

} // namespace plat
