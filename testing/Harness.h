// Harness: the real main scene run headless on a data folder of its own, driven the way a person uses it.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/headless/HeadlessDriver.h"
#include "platform/input/Vec2.h"

namespace plat {
class GameObject;
class Scene;
} // namespace plat

namespace vendrel::testing {

// What the harness throws when a path names no object or the object cannot do what was asked; the message says
// which path and why, so an uncaught one fails a test readably.
class HarnessError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Paths run from a root object down by child names, inactive objects included:
// "Canvas/Panels/Panel folders/Title bar".
// Points and distances are screen pixels, y up. Only one harness (one scene) may exist at a time.
class Harness {
public:
    struct Options {
        std::filesystem::path dataFolder{};       // empty: a fresh temporary folder, removed with the harness
        std::optional<std::string> libraryText{}; // the library read from this text instead of the data folder
        std::filesystem::path resources{};        // empty: the app's resources folder of this build
        int screenWidth = 1080, screenHeight = 1920;
        // The fake clock starts at the real time in the real time zone, so a run on a person's data folder dates
        // its backups and folders today; frames still move it by their fixed step.
        bool wallClock = false;
    };

    // Builds the scene on the data folder with a fake clock and scripted input, then runs its first frame.
    Harness();
    explicit Harness(Options options);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    plat::Scene& scene() const { return *scene_; }
    plat::HeadlessDriver& driver() const { return *driver_; }
    const std::filesystem::path& dataFolder() const { return dataFolder_; }

    // Press and release at the centre of the object's rectangle (two frames), routed by the event system.
    void tap(std::string_view path);
    // Press and release at a screen point, whatever lies there.
    void tapAt(plat::Vec2 point);
    // Taps the input field to select it, then types the text (one more frame).
    void type(std::string_view path, std::string_view text);
    // Empties an input field as a person would, key by key from its end.
    void clear(std::string_view path);
    // Presses at the object's centre, moves by (dx, dy) in even steps over `frames` frames, and releases.
    void drag(std::string_view path, float dx, float dy, int frames);
    void step(int frames = 1);
    // Calls a method by name, through its class's method table, on every component of the object that lists it,
    // active or not; throws HarnessError when none does.
    void call(std::string_view path, std::string_view method, const std::string& arg = {});
    // Steps until `done` holds, checked before the first frame and after each; false if it never did.
    bool stepUntil(const std::function<bool()>& done, int maxFrames);

    // The object at the path; throws HarnessError when there is none.
    plat::GameObject& find(std::string_view path) const;
    // What a label shows, or an input field's text.
    std::string text(std::string_view path) const;
    // Active in the hierarchy, an effective opacity above 0 and a rectangle of non-zero size on the screen.
    bool isVisible(std::string_view path) const;
    // Why a person could not reach the object as it stands: it is inactive, not wholly inside the window, or its
    // centre hits another object that takes input first. Empty when it can be reached.
    std::optional<std::string> unreachable(std::string_view path) const;
    std::optional<std::string> unreachable(const plat::GameObject& object) const;
    // The centre of the object's rectangle on the screen.
    plat::Vec2 screenCentre(std::string_view path) const;
    // The texts of the floating messages showing now, oldest first.
    std::vector<std::string> floatingMessages() const;
    // The path of every object of the scene, depth first in sibling order.
    std::vector<std::string> paths() const;

    // Writes a picture of the scene as it stands as a PNG file, through the installed capture; false (logged)
    // when there is none or it fails.
    bool screenshot(const std::filesystem::path& file);

    // What draws a screenshot. The harness links no renderer; a program that does (the desktop program, with its
    // offscreen capture) installs one. Empty: none.
    using Capture = std::function<bool(const plat::Scene&, const std::filesystem::path&)>;
    static void setCapture(Capture capture);

private:
    plat::GameObject* lookup(std::string_view path) const;

    std::filesystem::path dataFolder_;
    bool ownsDataFolder_ = false;
    std::unique_ptr<plat::Scene> scene_;
    std::unique_ptr<plat::HeadlessDriver> driver_;
    static inline Capture capture_;
};

} // namespace vendrel::testing
