// The desktop program: reads the options, opens the data folder, builds the scene and runs its frames (in a window,
// offscreen for a screenshot, or headless).
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/Options.h"
#include "app/ScriptRunner.h"
#include "cloud/CloudPush.h"
#include "editor/CameraAccessAndroid.h"
#include "platform/backend/headless/FakeAudioOutput.h"
#include "platform/backend/headless/HeadlessDriver.h"
#include "platform/backend/sdl/SdlAudioOutput.h"
#include "platform/backend/sdl/SdlFonts.h"
#include "platform/backend/sdl/SdlMicrophone.h"
#include "platform/backend/sdl/SdlWindow.h"
#include "platform/device/DesktopGallery.h"
#include "platform/device/DesktopSpeech.h"
#include "platform/device/FileAnalytics.h"
#include "platform/device/NativeBridge.h"
#include "platform/input/Screen.h"
#include "platform/scene/Application.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/store/CredentialStore.h"
#include "platform/store/DataFolder.h"
#include "platform/store/Preferences.h"
#include "scene/MainScene.h"
#include "study/TextToSpeechAndroid.h"
#include "testing/Harness.h"
#include "ui/bridges/DesktopBridges.h"
#include "ui/localisation/LocalisationData.h"

namespace {

// What a second instance says on the command line; the window says it in the app's language too.
void sayAlreadyOpen() {
    std::fprintf(stderr,
                 "vendrel: the library in %s is already open in another Vendrel window; nothing is saved here\n",
                 plat::DataFolder::path().c_str());
}

// The window's last place and size, kept in the preferences so the next start opens it there when it still fits.
constexpr const char* windowKeys[] = {"desktopWindowX", "desktopWindowY", "desktopWindowWidth", "desktopWindowHeight"};

std::optional<plat::WindowRect> rememberedWindow() {
    for (const char* key : windowKeys)
        if (!plat::Preferences::hasKey(key))
            return std::nullopt;
    return plat::WindowRect{plat::Preferences::getInt(windowKeys[0]), plat::Preferences::getInt(windowKeys[1]),
                            plat::Preferences::getInt(windowKeys[2]), plat::Preferences::getInt(windowKeys[3])};
}

void rememberWindow(const plat::WindowRect& place) {
    const int values[] = {place.x, place.y, place.width, place.height};
    for (std::size_t i = 0; i < std::size(windowKeys); ++i)
        plat::Preferences::setInt(windowKeys[i], values[i]);
}

// The desktop window, or with --screenshot an offscreen picture drawn at a fixed frame time. The window opens
// before the scene is built, so the scene starts with the real screen size and font metrics.
int runWindow(plat::Scene& scene, const vendrel::MainScene::Settings& settings, const vendrel::Options& options,
              plat::DesktopGallery& gallery) {
    const bool screenshot = !options.screenshot.empty();
    if (screenshot && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("SDL_VIDEODRIVER", "dummy", 0); // whatever starts SDL's video must not wait for a display
    plat::SdlWindow window;
    window.onFileDropped = [&gallery](std::string path) { gallery.drop(std::move(path)); };
    plat::SdlWindow::Options windowOptions;
    windowOptions.offscreen = screenshot;
    const bool wide = options.orientation == plat::DeviceOrientation::LandscapeLeft; // a device held sideways
    if (wide)
        std::swap(windowOptions.width, windowOptions.height);
    if (options.window) {
        std::tie(windowOptions.width, windowOptions.height) = *options.window;
    } else if (!screenshot) {
        windowOptions.fitDisplay = true;
        windowOptions.wide = wide;
        windowOptions.remembered = rememberedWindow();
    }
    if (!window.open(windowOptions))
        return 1;
    vendrel::MainScene::build(scene, settings);
    const int frames = screenshot && options.frames < 0 ? 30 : options.frames;
    constexpr float screenshotFrameSeconds = 1.f / 60;
    for (int frame = 0; frames < 0 || frame < frames; ++frame) {
        if (!window.pumpEvents())
            break;
        if (screenshot)
            plat::Time::realtimeSinceStartup += screenshotFrameSeconds;
        scene.step(screenshot ? screenshotFrameSeconds : window.frameSeconds());
        window.draw(scene);
        window.present();
        if (!screenshot)
            window.pace(plat::Time::targetFrameRate);
    }
    if (!screenshot) {
        if (const std::optional<plat::WindowRect> place = window.placement())
            rememberWindow(*place);
        return 0;
    }
    window.draw(scene); // the scene as the last frame left it (or as built, for 0 frames)
    return window.saveScreenshot(options.screenshot) ? 0 : 1;
}

// A script, or the tree dump, on the headless harness; the harness opens the data folder itself.
int runOnHarness(const vendrel::Options& options, std::optional<std::string> libraryText) {
    std::istringstream script;
    if (!options.script.empty()) {
        std::ifstream file(options.script);
        if (!file) {
            std::fprintf(stderr, "vendrel: cannot read %s\n", options.script.c_str());
            return 2;
        }
        std::ostringstream text;
        text << file.rdbuf();
        script.str(text.str()); // read whole first: whether it asks for the fixed clock decides how the scene starts
    }
    vendrel::testing::Harness::Options harnessOptions;
    harnessOptions.dataFolder = options.dataFolder;
    harnessOptions.libraryText = std::move(libraryText);
    harnessOptions.resources = VENDREL_RESOURCES;
    harnessOptions.wallClock = !options.fixedClock && !vendrel::ScriptRunner::asksForFixedClock(script.str());
    if (options.orientation == plat::DeviceOrientation::LandscapeLeft)
        std::swap(harnessOptions.screenWidth, harnessOptions.screenHeight);
    if (options.window)
        std::tie(harnessOptions.screenWidth, harnessOptions.screenHeight) = *options.window;
    vendrel::testing::Harness::setCapture(&plat::SdlWindow::capture);
    // Recordings and speech use SDL's sound devices, so a script can record and play through its disk driver
    // (SDL_AUDIODRIVER=disk); speech answers go to the harness's scene once it is built.
    plat::SdlAudioOutput audio;
    plat::SdlMicrophone microphone;
    plat::AudioOutput::install(&audio);
    plat::Microphone::install(&microphone);
    std::atomic<plat::Scene*> answers{nullptr};
    auto speech = std::make_unique<plat::DesktopSpeech>(audio, [&answers](std::string method, std::string arg) {
        if (plat::Scene* scene = answers.load())
            scene->deliver(std::string(vendrel::TextToSpeechAndroid::receiverObject), std::move(method),
                           std::move(arg));
    });
    plat::NativeBridge::install(std::string(vendrel::TextToSpeechAndroid::javaClass), speech.get());
    // Ends speech (its worker joined) while the scene it answers still exists, whichever way this run ends.
    struct SpeechEnd {
        std::unique_ptr<plat::DesktopSpeech>& speech;
        ~SpeechEnd() {
            plat::NativeBridge::install(std::string(vendrel::TextToSpeechAndroid::javaClass), nullptr);
            speech.reset();
        }
    };
    vendrel::testing::Harness harness(std::move(harnessOptions));
    const SpeechEnd speechEnd{speech};
    answers = &harness.scene();
    if (plat::DataFolder::lockState() == plat::DataFolder::LockState::HeldElsewhere) {
        sayAlreadyOpen();
        return 3;
    }
    // Laid out with the fonts the screenshots draw with, so what a script checks is what it shows.
    plat::SdlFonts fonts;
    plat::TextMetrics::install(&fonts);
    const int status =
        options.script.empty() ? 0 : vendrel::ScriptRunner::run(script, options.script.string(), harness, std::cerr);
    if (options.dumpTree)
        for (const std::string& path : harness.paths())
            std::puts(path.c_str());
    plat::Application::ON_QUIT.raise(); // a script's run ends as the program's does
    plat::TextMetrics::install(nullptr);
    plat::Microphone::install(nullptr);
    plat::AudioOutput::install(nullptr);
    return status;
}

} // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = vendrel::Options::parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "vendrel: %s\n%s", error.c_str(), vendrel::Options::usage());
        return 2;
    }
    if (options->help) {
        std::fputs(vendrel::Options::usage(), stdout);
        return 0;
    }
    if (options->orientation)
        plat::Screen::setDeviceOrientation(*options->orientation);
    const char* serviceFromEnvironment = std::getenv("VENDREL_SERVICE_URL");
    const std::string service = !options->service.empty() ? options->service
                                : serviceFromEnvironment  ? serviceFromEnvironment
                                                          : "";
    if (!service.empty() && !vendrel::CloudPush::setServiceAddress(service)) {
        std::fprintf(stderr, "vendrel: the service address must be https (plain http only to this machine): %s\n",
                     service.c_str());
        return 2;
    }

    vendrel::MainScene::Settings settings;
    settings.resources = VENDREL_RESOURCES;
    if (!options->libraryText.empty()) {
        settings.libraryText = plat::DataFolder::readFile(options->libraryText);
        if (!settings.libraryText) {
            std::fprintf(stderr, "vendrel: cannot read %s\n", options->libraryText.c_str());
            return 2;
        }
    }
    if (!options->script.empty() || options->dumpTree)
        return runOnHarness(*options, std::move(settings.libraryText));
    // One instance per data folder: a second one reads the library, says so and writes nothing.
    const bool secondInstance =
        plat::DataFolder::open(options->dataFolder.empty() ? plat::DataFolder::defaultPath() : options->dataFolder) ==
        plat::DataFolder::LockState::HeldElsewhere;
    if (secondInstance) {
        sayAlreadyOpen();
        if (options->headless)
            return 3;
    }
    plat::Preferences::open(plat::DataFolder::path() / "preferences.sqlite", secondInstance);
    // The desktop keyring keeps the account when one answers; otherwise an owner-only file in the data folder does.
    if (!options->headless && options->screenshot.empty())
        plat::CredentialStore::useKeyring();
    if (!options->language.empty()) // as the language setting stores it; the scene reads it at start
        plat::Preferences::setString(vendrel::LocalisationData::PREFERENCE_KEY, options->language);

    // The desktop's services: analytics events as lines of a file in the data folder, and the shell's plug-ins.
    plat::FileAnalytics analytics(plat::DataFolder::path() / "analytics.jsonl");
    if (!secondInstance)
        plat::Analytics::install(&analytics);
    int status = 0;
    auto scene = std::make_unique<plat::Scene>();
    {
        // Speech and voice recordings play on the sound device and record from the microphone; a headless run
        // has neither, so both report errors there.
        std::unique_ptr<plat::AudioOutput> audio;
        std::unique_ptr<plat::Microphone> microphone;
        if (options->headless) {
            audio = std::make_unique<plat::FakeAudioOutput>(false);
        } else {
            audio = std::make_unique<plat::SdlAudioOutput>();
            microphone = std::make_unique<plat::SdlMicrophone>();
        }
        plat::AudioOutput::install(audio.get());
        plat::Microphone::install(microphone.get());
        const vendrel::DesktopBridges bridges(*scene); // goes before the scene: the file picker answers it
        plat::DesktopSpeech speech(*audio, [&scene](std::string method, std::string arg) {
            scene->deliver(std::string(vendrel::TextToSpeechAndroid::receiverObject), std::move(method),
                           std::move(arg));
        });
        plat::NativeBridge::install(std::string(vendrel::TextToSpeechAndroid::javaClass), &speech);
        plat::DesktopGallery gallery(
            plat::DataFolder::path() / "photos", [&scene](std::string method, std::string arg) {
                scene->deliver(vendrel::CameraAccessAndroid::objectName, std::move(method), std::move(arg));
            });
        plat::NativeBridge::install(std::string(vendrel::CameraAccessAndroid::javaClass), &gallery);
        if (options->headless) {
            vendrel::MainScene::build(*scene, settings);
            plat::HeadlessDriver driver(*scene);
            driver.step(options->frames < 0 ? 1 : options->frames);
        } else {
            status = runWindow(*scene, settings, *options, gallery);
        }
        plat::NativeBridge::install(std::string(vendrel::TextToSpeechAndroid::javaClass), nullptr);
        plat::NativeBridge::install(std::string(vendrel::CameraAccessAndroid::javaClass), nullptr);
        plat::Microphone::install(nullptr);
        plat::AudioOutput::install(nullptr);
    }
    // The program ends here: the scene's components finish their work, and the exit takes back the memory.
    plat::Application::ON_QUIT.raise();
    plat::Scene::endWithoutFreeing(std::move(scene));
    plat::Analytics::install(nullptr);
    plat::Preferences::close();
    return status;
}
