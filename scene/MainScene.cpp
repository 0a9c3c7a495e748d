// MainScene: the object tree of the app. The library owner comes first so the tree exists before anything runs.
#include "scene/MainScene.h"

#include "model/SaveData.h"
#include "platform/scene/Scene.h"

namespace vendrel {

void MainScene::build(plat::Scene& scene, const Settings& settings) {
    scene.load([&](plat::Scene& s) {
        plat::GameObject& core = s.create("core");
        SaveData& saveData = core.add<SaveData>();
        saveData.json = settings.libraryText;
    });
}

} // namespace vendrel
