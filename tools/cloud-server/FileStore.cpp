// The media file store of the test web service.
#include "tools/cloud-server/FileStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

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

std::optional<fs::path> FileStore::stagingFile() {
    const fs::path folder = root / "incoming"; // never a media store id, so never listed or served
    std::error_code ec;
    if (fs::create_directories(folder, ec))
        fs::permissions(folder, fs::perms::owner_all, ec);
    if (ec || fs::symlink_status(folder, ec).type() != fs::file_type::directory)
        return std::nullopt;
    const fs::path file = folder / plat::DataFolder::temporaryFileName("upload");
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return std::nullopt;
    ::close(fd);
    return file;
}

bool FileStore::adopt(const std::string& guid, std::string_view name, const fs::path& received) {
    const auto folder = folderOf(guid);
    const auto file = folder ? plat::DataFolder::resolveIn(*folder, name) : std::nullopt;
    if (!file)
        return false;
    std::error_code ec;
    fs::create_directories(*folder, ec);
    if (ec)
        return false;
    fs::rename(received, *file, ec);
    return !ec;
}

std::optional<std::string> FileStore::get(const std::string& guid, std::string_view name) const {
    const auto folder = folderOf(guid);
    const auto file = folder ? plat::DataFolder::resolveIn(*folder, name) : std::nullopt;
    std::error_code ec;
    // A link planted in the store, as the folder or as the file, is never followed: it would serve any file.
    if (!file || fs::symlink_status(*folder, ec).type() != fs::file_type::directory)
        return std::nullopt;
    const int fd = ::open(file->c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    std::optional<std::string> bytes;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        bytes.emplace(std::size_t(info.st_size), '\0');
        std::size_t done = 0;
        while (done < bytes->size()) {
            const ssize_t got = ::read(fd, bytes->data() + done, bytes->size() - done);
            if (got <= 0)
                break;
            done += std::size_t(got);
        }
        bytes->resize(done);
    }
    ::close(fd);
    return bytes;
}

int FileStore::removeStaleTemporaryFiles() {
    // A write that a killed run left half done: its owner, named in the temporary name, no longer runs.
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator folder(root, ec), end; !ec && folder != end; folder.increment(ec)) {
        if (folder->symlink_status(ec).type() != fs::file_type::directory)
            continue;
        for (fs::directory_iterator it(folder->path(), ec), last; !ec && it != last; it.increment(ec)) {
            const auto owner = plat::DataFolder::temporaryFileOwner(it->path().filename().string());
            const bool dead = owner && (*owner == long(::getpid()) || (::kill(pid_t(*owner), 0) != 0 && errno == ESRCH));
            if (dead && it->symlink_status(ec).type() == fs::file_type::regular && fs::remove(it->path(), ec))
                ++removed;
        }
        ec.clear();
    }
    return removed;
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
