// Harness: set-up and tear-down of a headless run, object lookup by path, and taps, typing and drags through the
// scripted pointer.
#include "testing/Harness.h"

#include <cstdlib>
#include <utility>

#include "platform/gui/Canvas.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/EventSystem.h"
#include "platform/gui/InputField.h"
#include "platform/gui/Label.h"
#include "platform/gui/RectTransform.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/store/DataFolder.h"
#include "platform/store/FileWriter.h"
#include "platform/store/Preferences.h"
#include "scene/MainScene.h"
#include "ui/localisation/LocalisationData.h"

namespace vendrel::testing {
namespace {

// mkdtemp creates the folder and writes its real name over the X's in place, so the pattern has to
// be a mutable string and holds the finished path afterwards.
std::filesystem::path freshTemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vendrel-harness-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw HarnessError("cannot make a temporary data folder");
    return pattern;
}

std::string quoted(std::string_view path) {
    return "\"" + std::string(path) + "\"";
}

// Lists a parent before its children. A destroyed child is skipped with everything below it, but
// the object passed in is not checked, so paths() filters the roots itself.
void collectPaths(const plat::GameObject& object, std::vector<std::string>& out) {
    out.push_back(object.path());
    for (int i = 0; i < object.childCount(); ++i)
        if (!object.child(i).destroyed())
            collectPaths(object.child(i), out);
}

} // namespace

Harness::Harness() : Harness(Options{}) {}

Harness::Harness(Options options) {
    // Settled before anything is created, because the destructor deletes the folder on this flag:
    // a folder named in the options must survive the run.
    ownsDataFolder_ = options.dataFolder.empty();
    dataFolder_ = ownsDataFolder_ ? freshTemporaryFolder() : options.dataFolder;
    // As the program does: the data folder's lock first; without it the run reads but writes nothing.
    const bool readOnly = plat::DataFolder::open(dataFolder_) == plat::DataFolder::LockState::HeldElsewhere;
    plat::Preferences::open(dataFolder_ / "preferences.sqlite", readOnly);
    // A fresh folder would take the language of whatever machine runs the tests; they are written in English.
    if (!readOnly && !plat::Preferences::hasKey(LocalisationData::PREFERENCE_KEY))
        plat::Preferences::setString(LocalisationData::PREFERENCE_KEY, "eng");
    plat::Screen::reset();
    plat::Screen::setSize(options.screenWidth, options.screenHeight);

    // The driver comes first so its clock and text metrics are in place while the scene wakes.
    scene_ = std::make_unique<plat::Scene>();
    driver_ = std::make_unique<plat::HeadlessDriver>(*scene_);
    if (options.wallClock) {
        // The offset is asked for the instant just stored in now, so the two assignments must keep
        // this order. It all happens before the scene is built, which lets components read the
        // real date as they wake.
        const plat::SystemClock real;
        driver_->clock().now = real.utcNow();
        driver_->clock().offset = real.utcOffsetAt(driver_->clock().now);
    }
    MainScene::Settings settings;
    settings.libraryText = std::move(options.libraryText);
    settings.resources = options.resources.empty() ? std::filesystem::path(VENDREL_RESOURCES) : options.resources;
    MainScene::build(*scene_, settings);
    step();
}

Harness::~Harness() {
    // The scene goes before the driver, so components that read the clock as they go still find the fake one.
    scene_.reset();
    driver_.reset();
    // The database is closed while the lock is still held, so another process that gains the lock
    // does not meet preferences this run still has open. Removing the folder comes last, once
    // nothing here uses it.
    plat::Preferences::close();
    plat::DataFolder::unlock();
    if (ownsDataFolder_) {
        // The error_code form does not throw on a file system error, which would end the program
        // from inside a destructor; a folder that cannot be removed is left behind.
        std::error_code ec;
        std::filesystem::remove_all(dataFolder_, ec);
    }
}

void Harness::tap(std::string_view path) {
    tapAt(screenCentre(path));
}

// Press and release each get a frame of their own, so the scene sees the pointer down before it
// sees it go up.
void Harness::tapAt(plat::Vec2 point) {
    driver_->input().press(point);
    step();
    driver_->input().release(point);
    step();
}

void Harness::type(std::string_view path, std::string_view text) {
    // Checked before the tap, so a wrong path throws without having touched the scene.
    if (!find(path).get<plat::InputField>())
        throw HarnessError(quoted(path) + " has no input field to type into");
    tap(path);
    driver_->input().type(text);
    step();
}

void Harness::clear(std::string_view path) {
    const auto* field = find(path).get<plat::InputField>();
    if (!field)
        throw HarnessError(quoted(path) + " has no input field to clear");
    const std::size_t length = field->text().size(); // bytes: at least one per character
    tap(path);
    // The End key gets its own frame, so the caret is behind the last character before the
    // backspaces arrive. For "né" the length is 3 bytes, giving three backspaces for two
    // characters; the surplus one finds the field already empty.
    driver_->input().key(plat::Key::End);
    step();
    driver_->input().type(std::string(length, '\b'));
    step();
}

void Harness::drag(std::string_view path, float dx, float dy, int frames) {
    const plat::Vec2 start = screenCentre(path);
    // Zero or negative frames still make one move, which also keeps the division below from
    // dividing by zero. The whole drag takes moves + 2 frames.
    const int moves = frames > 0 ? frames : 1;
    driver_->input().press(start);
    step();
    for (int i = 1; i <= moves; ++i) {
        // Each point is computed from the start, not from the previous point, so rounding does not
        // add up and the last move lands on the full distance. With dx 100 and 4 frames the
        // offsets are 25, 50, 75 and 100.
        driver_->input().move(start + plat::Vec2{dx, dy} * (float(i) / float(moves)));
        step();
    }
    driver_->input().release();
    step();
}

// Each frame starts with the writer thread idle, so what a save did is told in the same frame on every machine.
void Harness::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        // Flushed before each frame and not once before the loop, since a frame may itself queue a
        // save that the next one should find finished.
        plat::FileWriter::flush();
        driver_->step(1);
    }
}

// Runs no frame itself; whatever the method leaves for a later frame needs a step() from the
// caller.
void Harness::call(std::string_view path, std::string_view method, const std::string& arg) {
    if (!find(path).callMethod(method, arg))
        throw HarnessError(quoted(path) + " has no component with a method " + quoted(method));
}

bool Harness::stepUntil(const std::function<bool()>& done, int maxFrames) {
    return driver_->stepUntil(
        [&] {
            // The driver advances the frames here without going through step(), so the flush sits
            // in the condition. It also runs ahead of done(), which can therefore look at what a
            // save wrote.
            plat::FileWriter::flush();
            return done();
        },
        maxFrames);
}

plat::GameObject* Harness::lookup(std::string_view path) const {
    // Only the first slash matters here: "Canvas/Panels/Panel folders" gives the root "Canvas" and
    // leaves "Panels/Panel folders" to its find(). Without a slash the whole path is the root's
    // name.
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (int i = 0; i < scene_->rootCount(); ++i) {
        plat::GameObject& root = scene_->root(i);
        if (root.destroyed() || root.name() != rootName)
            continue;
        if (slash == std::string_view::npos)
            return &root;
        // When this root lacks the rest of the path the loop goes on, so a second root of the same
        // name is still tried. A destroyed object counts as absent.
        if (plat::GameObject* found = root.find(path.substr(slash + 1)); found && !found->destroyed())
            return found;
    }
    return nullptr;
}

plat::GameObject& Harness::find(std::string_view path) const {
    if (plat::GameObject* object = lookup(path))
        return *object;
    throw HarnessError("no object at " + quoted(path));
}

std::string Harness::text(std::string_view path) const {
    const plat::GameObject& object = find(path);
    // The label wins when an object carries both.
    if (const auto* label = object.get<plat::Label>())
        return label->text();
    if (const auto* field = object.get<plat::InputField>())
        return field->text();
    throw HarnessError(quoted(path) + " has no label or input field");
}

std::vector<std::string> Harness::floatingMessages() const {
    std::vector<std::string> shown;
    // Throws when the pool itself is missing; an empty list means only that no message is showing.
    // The result follows the order of the pool's children.
    const plat::GameObject& pool = find("Canvas/Floating messages");
    for (int i = 0; i < pool.childCount(); ++i)
        if (const plat::GameObject& message = pool.child(i); message.activeInHierarchy())
            if (const plat::GameObject* text = message.find("Text"))
                if (const auto* label = text->get<plat::Label>())
                    shown.push_back(label->text());
    return shown;
}

bool Harness::isVisible(std::string_view path) const {
    const plat::GameObject& object = find(path);
    if (!object.activeInHierarchy() || plat::CanvasGroup::effectiveAlpha(object) <= 0)
        return false;
    // The corners carry every scale above the object, so a menu closed by scaling it to 0 reads as hidden.
    const auto corners = plat::RectTransform::of(object).getWorldCorners();
    // Measures the two sides that meet at corner 0, and both need a length: a rectangle 300 wide
    // scaled to no height is hidden. Being outside the window does not count here; unreachable()
    // checks that.
    return (corners[1] - corners[0]).length() > 0 && (corners[3] - corners[0]).length() > 0;
}

std::optional<std::string> Harness::unreachable(std::string_view path) const {
    return unreachable(find(path));
}

std::optional<std::string> Harness::unreachable(const plat::GameObject& object) const {
    if (!object.activeInHierarchy())
        return "it is not active";
    // Pending layout is applied first, so the corners and the centre below are those of the
    // current arrangement.
    plat::Canvas::forceUpdateCanvases();
    constexpr float slack = 0.5f; // of a pixel, for rounding at the window's edges
    const float width = float(plat::Screen::width()), height = float(plat::Screen::height());
    // The first corner found outside is the one reported. In a window 1080 wide a corner at x =
    // 1080.4 passes, while one at 1081 does not.
    for (const plat::Vec3& corner : plat::RectTransform::of(object).getWorldCorners())
        if (corner.x < -slack || corner.y < -slack || corner.x > width + slack || corner.y > height + slack)
            return "it reaches outside the window, to (" + std::to_string(int(corner.x)) + ", " +
                   std::to_string(int(corner.y)) + ")";
    const plat::EventSystem* events = plat::EventSystem::current();
    const plat::RectTransform& rect = plat::RectTransform::of(object);
    const plat::GameObject* hit = events ? events->raycast(rect.localToScreen(rect.rect().center())) : nullptr;
    // Climbs from what was hit towards the root, so a hit on a descendant, such as a button's
    // label, counts as reaching the object. A hit on its parent does not, and is reported as
    // covering it.
    for (const plat::GameObject* up = hit; up; up = up->parent())
        if (up == &object)
            return std::nullopt;
    return hit ? "its centre is covered by \"" + hit->path() + "\"" : std::string("nothing takes a tap at its centre");
}

plat::Vec2 Harness::screenCentre(std::string_view path) const {
    // Throws through find() on an unknown path, so tap() and drag() fail before any input is sent.
    const plat::RectTransform& rect = plat::RectTransform::of(find(path));
    plat::Canvas::forceUpdateCanvases(); // layout groups place their children at frame end; tap where they are now
    return rect.localToScreen(rect.rect().center());
}

std::vector<std::string> Harness::paths() const {
    std::vector<std::string> out;
    for (int i = 0; i < scene_->rootCount(); ++i)
        if (!scene_->root(i).destroyed())
            collectPaths(scene_->root(i), out);
    return out;
}

bool Harness::screenshot(const std::filesystem::path& file) {
    if (!capture_) {
        plat::Log::warning("screenshot " + file.string() + " not written: this program has no renderer to draw it");
        return false;
    }
    return capture_(*scene_, file);
}

// The capture is static: one installation serves every harness made afterwards, and passing an
// empty function takes it away again.
void Harness::setCapture(Capture capture) {
    capture_ = std::move(capture);
}

} // namespace vendrel::testing
