// The key-value save store for larger texts: one file per key in the data folder.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// A key is a file name (or a relative path without "..") inside the data folder; an
// absolute path is used as it is. Writes are atomic.
class SaveStore {
public:
    static bool exists(std::string_view key);
    static std::optional<std::string> load(std::string_view key);
    static bool save(std::string_view key, std::string_view value);
    static bool remove(std::string_view key);
    // The file a key names; nullopt for a key that would leave the data folder.
    static std::optional<std::filesystem::path> pathOf(std::string_view key);
};

} // namespace plat
