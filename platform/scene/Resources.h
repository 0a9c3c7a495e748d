// Resources: the registry of assets loaded by name ("Prefabs/Panel quiz", "missing_image"), filled by the scene.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

namespace plat {

// A text resource, such as a localisation file.
struct TextAsset {
    std::string text;
};

class Resources {
public:
    template <class T> void add(std::string name, std::shared_ptr<T> asset) {
        entries_[{typeid(T), std::move(name)}] = Entry{std::move(asset), {}};
    }
    // Registers an asset made on its first load (and kept from then on).
    template <class T> void addLoader(std::string name, std::function<std::shared_ptr<T>()> loader) {
        entries_[{typeid(T), std::move(name)}] = Entry{{}, [loader = std::move(loader)] { return loader(); }};
    }
    // Registers a text file, read on its first load; a file that cannot be read loads as missing.
    void addTextFile(std::string name, std::string path);

    // The asset of that type and name; nullptr (and a warning) when there is none.
    template <class T> std::shared_ptr<T> load(std::string_view name) {
        return std::static_pointer_cast<T>(find(typeid(T), name));
    }
    void clear() { entries_.clear(); }

    // The current scene's registry (an empty one while there is no scene).
    static Resources& current();

private:
    struct Entry {
        std::shared_ptr<void> asset;
        std::function<std::shared_ptr<void>()> loader;
    };
    std::shared_ptr<void> find(std::type_index type, std::string_view name);

    std::map<std::pair<std::type_index, std::string>, Entry> entries_;
};

} // namespace plat
