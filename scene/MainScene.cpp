// MainScene: the object tree of the app. The library owner comes first so the tree exists before anything runs.
#include "scene/MainScene.h"

#include <system_error>

#include "media/FileBrowserImageLoader.h"
#include "model/ImportCSV.h"
#include "model/SaveData.h"
#include "platform/gui/Gui.h"
#include "platform/net/HttpClient.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "scene/SceneText.h"
#include "scene/ShellBuilder.h"
#include "scene/SocialShareBuilder.h"
#include "scene/VoiceRecordingBuilder.h"
#include "ui/localisation/FontManager.h"
#include "ui/localisation/LanguageDetectionTest.h"
#include "ui/localisation/LocalisationData.h"
#include "ui/messages/StorageAlert.h"

namespace vendrel {
namespace {

// Each "Localization/localization_<key>.json" of the resources folder, by its name without the extension, the
// speech locale list as "speech_locales" and the text of the CSV check.
void registerResources(plat::Resources& resources, const std::filesystem::path& folder) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "Localization", ec))
        if (entry.path().extension() == ".json")
            resources.addTextFile("Localization/" + entry.path().stem().string(), entry.path().string());
    resources.addTextFile("speech_locales", (folder / "speech_locales.json").string());
    resources.addTextFile("Developer/import_check", (folder / "Developer" / "import_check.csv").string());
}

} // namespace

void MainScene::build(plat::Scene& scene, const Settings& settings) {
    plat::Gui::install();
    registerResources(scene.resources(), settings.resources);
    scene.resources().addLoader<plat::Sprite>("missing_image", &FileBrowserImageLoader::missingImage);
    // The owners of the library, of the texts and of the fonts awake first, in that order, and on their own, so
    // the shell's builders already read texts in the app language.
    scene.load([&](plat::Scene& s) {
        plat::GameObject& core = s.create("core");
        SaveData& saveData = core.add<SaveData>();
        saveData.json = settings.libraryText;
        core.add<LocalisationData>();
        core.add<FontManager>(); // before the shell, so every label it fills takes the chosen font
        core.add<plat::HttpClient>();
    });
    const SceneText texts;
    scene.load([&](plat::Scene& s) {
        ShellBuilder::build(s, texts);
        s.find("core")->add<StorageAlert>(); // tells of a library not kept safe, once the message box exists
        SocialShareBuilder::build(s);
    });
    // Developer self-checks, run by name from a scenario ("call PATH METHOD"); inactive, so a user never runs them.
    scene.load([](plat::Scene& s) {
        plat::GameObject& aids = s.create("Developer aids");
        aids.setActive(false);
        s.create("Language detection test", &aids).add<LanguageDetectionTest>();
        const auto csv = s.resources().load<plat::TextAsset>("Developer/import_check");
        s.create("CSV check", &aids).add<ImportCSV>([&](ImportCSV& check) { check.csvText = csv ? csv->text : ""; });
        VoiceRecordingBuilder::buildDeveloperAids(aids);
    });
}

} // namespace vendrel
