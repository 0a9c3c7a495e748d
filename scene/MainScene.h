// The main scene, built in code: which objects exist, which components they carry and how they are set.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace plat {
class Scene;
}

namespace vendrel {

class MainScene {
public:
    struct Settings {
        std::optional<std::string> libraryText; // developer option: the library read from this text
        std::filesystem::path resources;        // the app's resources folder (holding Localization/)
    };

    // Builds the scene; awakes run at the end of the build, the library owner's first.
    static void build(plat::Scene& scene, const Settings& settings);
};

} // namespace vendrel
