// NativeBridge: the registry of native plug-ins by the class name the app calls them by, served by stand-ins.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// A stand-in for one native class. It answers later through Scene::deliver, never inside the call; a method that
// returns a value returns it here.
class NativePlugin {
public:
    virtual ~NativePlugin() = default;
    // nullopt for a method without a result or one the plug-in does not have.
    virtual std::optional<std::string> call(std::string_view method, const std::vector<std::string>& args) = 0;
};

class NativeBridge {
public:
    // Installs a plug-in under a class name (not owned; nullptr removes it).
    static void install(std::string className, NativePlugin* plugin);
    static NativePlugin* find(std::string_view className);
    // Calls a method of the named class; a missing class is logged and gives false, which ends the caller's
    // operation as a failing native call would.
    static bool call(std::string_view className, std::string_view method, const std::vector<std::string>& args = {});
    // As call, for a method with a result; nullopt when the class is missing or gives none.
    static std::optional<std::string> callForText(std::string_view className, std::string_view method,
                                                  const std::vector<std::string>& args = {});
    static void clear();

    // The name the settings screens know the app by, in place of the activity's package name.
    static constexpr std::string_view packageName = "vendrel";
};

} // namespace plat
