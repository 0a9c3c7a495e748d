// The desktop window: an SDL2 window (or an offscreen picture) and its renderer, fonts, input, clipboard and screen
// facts, event pumping, drawing, screenshots and frame pacing.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/backend/sdl/SdlClipboard.h"
#include "platform/backend/sdl/SdlInput.h"
#include "platform/backend/sdl/WindowPlacement.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace plat {

class Clipboard;
class Scene;
class SdlFonts;
class SdlRenderer;
class TextMetrics;

class SdlWindow {
public:
    struct Options {
        std::string title = "Vendrel";
        int width = 540, height = 960; // the offscreen picture's size, or the window's when `fitDisplay` is off
        // A window sized from the display it opens on (WindowPlacement): the remembered place when it still fits,
        // else a phone shape, wide or tall, inside the display's usable area.
        bool fitDisplay = false;
        bool wide = false;
        std::optional<WindowRect> remembered;
        bool software = false;  // the software renderer, for machines without a GPU
        bool offscreen = false; // no window: draw into a picture in memory with the software renderer, which
                                // needs no display (and starts no video driver: no events, no clipboard)
    };

    // Called from pumpEvents with the path of each file dropped on the window.
    std::function<void(std::string path)> onFileDropped;

    SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;
    // Puts back the text metrics and clipboard that were installed before it opened.
    ~SdlWindow();

    // Opens the window and installs its fonts as the text metrics and (with a window) the SDL clipboard; sets
    // Screen's size (and, with a window, its density). False (and logged) when SDL cannot make one.
    bool open(const Options& options);
    // Handles pending events: input goes to Input, the window's size to Screen; text input and the screen saver
    // follow what the app asks (Input::textInputActive, Screen::sleepTimeout). False once the user asked to close
    // the window.
    bool pumpEvents();
    // Draws the interface of the scene into the frame being made.
    void draw(const Scene& scene);
    // Shows the finished frame.
    void present();
    // The frame drawn last, as a PNG file; false (and logged) when it cannot be written.
    bool saveScreenshot(const std::filesystem::path& file) const;
    // Draws the scene as it stands into an offscreen picture of the Screen's size and writes it as a PNG file.
    static bool capture(const Scene& scene, const std::filesystem::path& file);

    // Sleeps so frames come at most `targetFrameRate` times a second (<= 0: no limit).
    void pace(int targetFrameRate);
    // Seconds since the previous call (the first call answers 0); also moves Time::realtimeSinceStartup.
    float frameSeconds();

    // Where the window is and how large, in the desktop's coordinates; none offscreen.
    std::optional<WindowRect> placement() const;

    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Window* window() const { return window_; }
    const SdlFonts* fonts() const { return fonts_.get(); }
    SdlRenderer* gui() const { return gui_.get(); }

private:
    void updateScreen();
    void updateDpi();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* target_ = nullptr; // the offscreen picture
    bool video_ = false;
    std::unique_ptr<SdlFonts> fonts_;
    std::unique_ptr<SdlRenderer> gui_;
    SdlInput input_;
    SdlClipboard clipboard_;
    const TextMetrics* previousMetrics_ = nullptr;
    Clipboard* previousClipboard_ = nullptr;
    int screenSaverOff_ = -1; // -1 until the first frame sets it
    std::uint64_t started_ = 0, lastFrame_ = 0, lastPace_ = 0;
};

} // namespace plat
