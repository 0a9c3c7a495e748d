// MainScene: the object tree of the app. The library owner comes first so the tree exists before anything runs.
#include "scene/MainScene.h"

#include <system_error>

#include "model/SaveData.h"
#include "platform/gui/Gui.h"
#include "platform/scene/Scene.h"
#include "scene/SceneText.h"
#include "scene/ShellBuilder.h"

namespace vendrel {
namespace {

// Each "Localization/localization_<key>.json" of the resources folder, by its name without the extension.
void registerResources(plat::Resources& resources, const std::filesystem::path& folder) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "Localization", ec))
        if (entry.path().extension() == ".json")
            resources.addTextFile("Localization/" + entry.path().stem().string(), entry.path().string());
}

} // namespace

void MainScene::build(plat::Scene& scene, const Settings& settings) {
    plat::Gui::install();
    registerResources(scene.resources(), settings.resources);
    const SceneText texts(scene.resources());
    scene.load([&](plat::Scene& s) {
        plat::GameObject& core = s.create("core");
        SaveData& saveData = core.add<SaveData>();
        saveData.json = settings.libraryText;
        ShellBuilder::build(s, texts);
    });
}

} // namespace vendrel
