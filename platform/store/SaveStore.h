// The key-value save store for larger texts: one file per key in the data folder.
#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/DataFolder.h"
#include "platform/store/FileWriter.h"
#include "platform/store/StoreError.h"

namespace plat {

// A key is a file name (or a relative path without "..") inside the data folder; an
// absolute path is used as it is. Writes are atomic.
class SaveStore {
public:
    // A regular file is stored under the key (a link, folder or pipe is not).
    static bool exists(std::string_view key);
    // nullopt with `error` set when nothing readable is stored, or it is over `maxBytes`.
    static std::optional<std::string> load(std::string_view key, std::size_t maxBytes = std::size_t(1) << 30,
                                           StoreError* error = nullptr);
    // The same, opened to be read in pieces.
    static std::optional<DataFolder::Reader>
    openToRead(std::string_view key, std::size_t maxBytes = std::size_t(1) << 30, StoreError* error = nullptr);
    static bool save(std::string_view key, std::string_view value, StoreError* error = nullptr);
    // The same write on FileWriter's thread, with the value made there by `make` (see FileWriter::Maker); false
    // (with `error`) only for a key or folder that cannot be used, and `done` tells the outcome of the write later.
    // Loads see the new value at once (a load that comes before the writer makes it).
    static bool saveLater(std::string_view key, FileWriter::Maker make,
                          std::function<void(StoreError)> done, StoreError* error = nullptr);
    static bool remove(std::string_view key);
    // The file a key names; nullopt for a key that would leave the data folder.
    static std::optional<std::filesystem::path> pathOf(std::string_view key);
};

} // namespace plat
