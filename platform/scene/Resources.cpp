// Resources: lookup with loading on first use, and text files read whole.
#include "platform/scene/Resources.h"

#include <fstream>
#include <sstream>

#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"

namespace plat {

void Resources::addTextFile(std::string name, std::string path) {
    addLoader<TextAsset>(std::move(name), [path = std::move(path)]() -> std::shared_ptr<TextAsset> {
        // Binary mode keeps the file's bytes as they are, so line endings reach the asset
        // untranslated.
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return nullptr;
        std::ostringstream text;
        text << in.rdbuf();
        return std::make_shared<TextAsset>(TextAsset{std::move(text).str()});
    });
}

std::shared_ptr<void> Resources::find(std::type_index type, std::string_view name) {
    // The key includes the type, so one name can hold assets of several types, and load's static
    // cast from void gets back the type that was stored.
    auto it = entries_.find({type, std::string(name)});
    if (it != entries_.end() && !it->second.asset && it->second.loader) {
        it->second.asset = it->second.loader();
        // Dropped only on success: after a failed load the loader stays, so the next lookup tries
        // again.
        if (it->second.asset)
            it->second.loader = nullptr;
    }
    if (it == entries_.end() || !it->second.asset) {
        Log::warning("no resource '" + std::string(name) + "'");
        return nullptr;
    }
    return it->second.asset;
}

Resources& Resources::current() {
    // Shared by all callers without a scene; what they add here does not move to a later scene.
    static Resources none;
    return Scene::current() ? Scene::current()->resources() : none;
}

} // namespace plat
