// The app's persistent data folder, safe resolution of outside names inside a folder,
// atomic file writes and file listings with creation times.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Clock.h"

namespace plat {

class DataFolder {
public:
    // $XDG_DATA_HOME/vendrel, else ~/.local/share/vendrel.
    static std::filesystem::path defaultPath();
    // The folder in use (created when set); the default until setPath is called.
    static const std::filesystem::path& path();
    static void setPath(const std::filesystem::path& folder);

    // A name from outside (a photo or recording name) as a file inside `folder`: only a
    // single plain path component (no separator, not "." or "..", no NUL or control
    // character, at most 255 bytes) resolves; anything else is nullopt, a missing file.
    static std::optional<std::filesystem::path> resolveIn(const std::filesystem::path& folder, std::string_view name);

    // Writes to a temporary file beside the target, flushes, renames it over the target
    // and flushes the folder. On failure the old file is untouched and false is returned.
    static bool writeFileAtomic(const std::filesystem::path& file, std::string_view bytes);
    static std::optional<std::string> readFile(const std::filesystem::path& file);

    struct Entry {
        std::filesystem::path path;
        SystemTime created; // birth time where the file system keeps it, else modification time
        std::uintmax_t size = 0;
    };
    // Regular files directly inside `folder`, in name order; empty when the folder is missing.
    static std::vector<Entry> list(const std::filesystem::path& folder);
};

} // namespace plat
