// SaveStore: keys mapped to files of the data folder through the name resolver, written atomically.
#include "platform/store/SaveStore.h"

#include <cerrno>
#include <cstring>
#include <system_error>
#include <unistd.h>

#include "platform/scene/Log.h"
#include "platform/store/DataFolder.h"
#include "platform/store/FileWriter.h"

namespace plat {
namespace fs = std::filesystem;

namespace {

// Shown in diagnostics: a refused key may hold control characters, so those are written as "?".
std::string printable(std::string_view key) {
    std::string shown(key);
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    return shown;
}

std::optional<fs::path> refuse(std::string_view key) {
    Log::warning("save store key refused: \"" + printable(key) + "\"");
    return std::nullopt;
}

} // namespace

std::optional<fs::path> SaveStore::pathOf(std::string_view key) {
    if (key.empty() || key.find('\0') != std::string_view::npos)
        return refuse(key);
    if (key.front() == '/')
        return fs::path(std::string(key));
    // Each component of a relative key must be a plain name, so "a/../b", "a//b" and "./a" are refused alike.
    fs::path file = DataFolder::path();
    std::size_t start = 0;
    for (;;) {
        std::size_t slash = key.find('/', start);
        std::string_view part =
            key.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        auto inside = DataFolder::resolveIn(file, part);
        if (!inside)
            return refuse(key);
        file = std::move(*inside);
        if (slash == std::string_view::npos)
            return file;
        start = slash + 1;
    }
}

bool SaveStore::exists(std::string_view key) {
    auto file = pathOf(key);
    return file && DataFolder::isRegularFile(*file);
}

namespace {

// The file of a key to read; nullopt (a missing file) for a key that would leave the data folder.
std::optional<fs::path> fileToRead(std::string_view key, StoreError* error) {
    auto file = SaveStore::pathOf(key);
    if (!file && error)
        *error = StoreError::NotFound;
    return file;
}

} // namespace

std::optional<std::string> SaveStore::load(std::string_view key, std::size_t maxBytes, StoreError* error) {
    auto file = fileToRead(key, error);
    return file ? DataFolder::readFile(*file, maxBytes, error) : std::nullopt;
}

std::optional<DataFolder::Reader> SaveStore::openToRead(std::string_view key, std::size_t maxBytes, StoreError* error) {
    auto file = fileToRead(key, error);
    return file ? DataFolder::openToRead(*file, maxBytes, error) : std::nullopt;
}

namespace {

// The file of a key with its folder made; nullopt (and `error`) when neither can be had.
std::optional<fs::path> fileToWrite(std::string_view key, StoreError* error) {
    auto file = SaveStore::pathOf(key);
    if (error)
        *error = StoreError::NotAFile;
    if (!file)
        return std::nullopt;
    if (key.front() != '/') {
        std::error_code ec;
        fs::create_directories(file->parent_path(), ec);
        if (ec) {
            Log::error("cannot create the folder of " + file->string() + ": " + ec.message());
            if (error)
                *error = storeErrorOf(ec.value());
            return std::nullopt;
        }
    }
    if (error)
        *error = StoreError::None;
    return file;
}

} // namespace

bool SaveStore::save(std::string_view key, std::string_view value, StoreError* error) {
    auto file = fileToWrite(key, error);
    return file && DataFolder::writeFileAtomic(*file, value, error);
}

bool SaveStore::saveLater(std::string_view key, FileWriter::Maker make,
                          std::function<void(StoreError)> done, StoreError* error) {
    auto file = fileToWrite(key, error);
    if (!file)
        return false;
    FileWriter::write(*file, std::move(make), std::move(done));
    return true;
}

bool SaveStore::remove(std::string_view key) {
    auto file = pathOf(key);
    if (!file)
        return false;
    // unlink, not remove: a key never deletes a folder.
    if (::unlink(file->c_str()) == 0)
        return true;
    if (errno != ENOENT && errno != ENOTDIR)
        Log::warning("cannot remove " + file->string() + ": " + std::strerror(errno));
    return false;
}

} // namespace plat
