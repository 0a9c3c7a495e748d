// NativeBridge: the registry of native plug-ins by the class name the app calls them by, served by stand-ins.
#include "platform/device/NativeBridge.h"

#include <map>

#include "platform/scene/Log.h"

namespace plat {

namespace {

// Maps class names to plug-in pointers and forwards calls by name to the plug-in found. install,
// find and clear all reach the one map through this function, whose local static is built on first
// use, so even a call during static initialisation finds it ready. The transparent comparator lets
// find look up a string_view without building a string.
std::map<std::string, NativePlugin*, std::less<>>& registry() {
    static std::map<std::string, NativePlugin*, std::less<>> plugins;
    return plugins;
}

} // namespace

void NativeBridge::install(std::string className, NativePlugin* plugin) {
    if (plugin)
        registry()[std::move(className)] = plugin;
    else
        registry().erase(className);
}

NativePlugin* NativeBridge::find(std::string_view className) {
    const auto it = registry().find(className);
    return it == registry().end() ? nullptr : it->second;
}

bool NativeBridge::call(std::string_view className, std::string_view method, const std::vector<std::string>& args) {
    NativePlugin* plugin = find(className);
    if (!plugin) {
        Log::warning("No native plug-in " + std::string(className) + " for " + std::string(method));
        return false;
    }
    // Any result is dropped, and true means only that the class was found: a plug-in that does not
    // know the method still gives true.
    plugin->call(method, args);
    return true;
}

std::optional<std::string> NativeBridge::callForText(std::string_view className, std::string_view method,
                                                     const std::vector<std::string>& args) {
    NativePlugin* plugin = find(className);
    if (!plugin) {
        Log::warning("No native plug-in " + std::string(className) + " for " + std::string(method));
        return std::nullopt;
    }
    return plugin->call(method, args);
}

void NativeBridge::clear() {
    registry().clear();
}

} // namespace plat
