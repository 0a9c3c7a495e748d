// The desktop program: reads the options, opens the data folder, builds the scene and runs its frames.
#include <cstdio>
#include <string>
#include <vector>

#include "app/Options.h"
#include "platform/backend/headless/HeadlessDriver.h"
#include "platform/backend/sdl/SdlWindow.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/store/DataFolder.h"
#include "platform/store/Preferences.h"
#include "scene/MainScene.h"

namespace {

int runWindow(plat::Scene& scene, int frames) {
    plat::SdlWindow window;
    if (!window.open({})) return 1;
    for (int frame = 0; frames < 0 || frame < frames; ++frame) {
        if (!window.pumpEvents()) break;
        scene.step(window.frameSeconds());
        window.present();
        window.pace(plat::Time::targetFrameRate);
    }
    return 0;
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

    vendrel::MainScene::Settings settings;
    if (!options->libraryText.empty()) {
        settings.libraryText = plat::DataFolder::readFile(options->libraryText);
        if (!settings.libraryText) {
            std::fprintf(stderr, "vendrel: cannot read %s\n", options->libraryText.c_str());
            return 2;
        }
    }
    plat::DataFolder::setPath(options->dataFolder.empty() ? plat::DataFolder::defaultPath() : options->dataFolder);
    plat::Preferences::open(plat::DataFolder::path() / "preferences.sqlite");

    int status = 0;
    {
        plat::Scene scene;
        vendrel::MainScene::build(scene, settings);
        if (options->headless) {
            plat::HeadlessDriver driver(scene);
            driver.step(options->frames < 0 ? 1 : options->frames);
        } else {
            status = runWindow(scene, options->frames);
        }
    }
    plat::Preferences::close();
    return status;
}
