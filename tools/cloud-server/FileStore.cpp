// The media file store of the test web service.
#include "tools/cloud-server/FileStore.h"

#include "platform/store/DataFolder.h"

namespace vendrel::cloudserver {

namespace fs = std::filesystem;

// Only the name is judged, so "." merely serves as a base folder. put() and get() resolve names
// the same way and do not depend on this being called first.
bool FileStore::isValidName(std::string_view name) {
    return plat::DataFolder::resolveIn(".", name).has_value();
}

// Exactly 32 lower-case hexadecimal digits pass, the length randomHex(16) yields. Dots and slashes
// are outside that set, so the result is always a direct child of root.
std::optional<fs::path> FileStore::folderOf(const std::string& guid) const {
    // Media store ids are made by the service itself; the check keeps a forged one from naming another folder.
    if (guid.size() != 32 || guid.find_first_not_of("0123456789abcdef") != std::string::npos)
        return std::nullopt;
    return root / guid;
}

bool FileStore::put(const std::string& guid, std::string_view name, std::string_view bytes) {
    // Id and name are both checked before the folder is created, so a refused upload leaves no
    // empty folder behind.
    const auto folder = folderOf(guid);
    const auto file = folder ? plat::DataFolder::resolveIn(*folder, name) : std::nullopt;
    if (!file)
        return false;
    std::error_code ec;
    // A folder that already exists is not an error and leaves ec clear.
    fs::create_directories(*folder, ec);
    return !ec && plat::DataFolder::writeFileAtomic(*file, bytes);
}

std::optional<std::string> FileStore::get(const std::string& guid, std::string_view name) const {
    const auto folder = folderOf(guid);
    const auto file = folder ? plat::DataFolder::resolveIn(*folder, name) : std::nullopt;
    if (!file || !plat::DataFolder::isRegularFile(*file))
        return std::nullopt;
    return plat::DataFolder::readFile(*file);
}

std::vector<std::string> FileStore::list(const std::string& guid) const {
    std::vector<std::string> names;
    if (const auto folder = folderOf(guid)) {
        for (const auto& entry : plat::DataFolder::list(*folder)) {
            std::string name = entry.path.filename().string();
            // Names that DataFolder recognises as its temporary files are left out, since they are
            // not stored media.
            if (!plat::DataFolder::temporaryFileOwner(name))
                names.push_back(std::move(name));
        }
    }
    return names;
}

void FileStore::removeAll(const std::string& guid) {
    if (const auto folder = folderOf(guid)) {
        std::error_code ec;
        // With ec passed in, a failed removal does not throw, and a missing folder counts as
        // nothing to remove.
        fs::remove_all(*folder, ec);
    }
}

} // namespace vendrel::cloudserver
