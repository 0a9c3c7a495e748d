// DataFolder: the folder in use, the outside-name resolver, atomic writes, reads and listings on POSIX calls.
#include "platform/store/DataFolder.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <string>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/scene/Log.h"

namespace plat {
namespace fs = std::filesystem;

namespace {

constexpr std::size_t maxNameBytes = 255;
// Part of the target's name kept in its temporary file's name, so the whole stays under the name limit.
constexpr std::size_t tempStemBytes = 64;

fs::path& current() {
    static fs::path folder = DataFolder::defaultPath();
    return folder;
}

std::string errorText(int error) { return std::strerror(error); }

// C0 controls, DEL, and C1 controls in their UTF-8 form (C2 80 .. C2 9F).
bool hasControlCharacter(std::string_view name) {
    for (std::size_t i = 0; i < name.size(); ++i) {
        auto c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c == 0x7f)
            return true;
        if (c == 0xc2 && i + 1 < name.size()) {
            auto next = static_cast<unsigned char>(name[i + 1]);
            if (next >= 0x80 && next <= 0x9f)
                return true;
        }
    }
    return false;
}

// A fresh hidden name beside the target: leading dot keeps it out of prefix matches such as "backup_data_*".
std::string temporaryName(const std::string& target) {
    static std::atomic<unsigned> counter{0};
    std::size_t keep = std::min(target.size(), tempStemBytes);
    while (keep > 0 && keep < target.size() && (static_cast<unsigned char>(target[keep]) & 0xc0) == 0x80)
        --keep; // never cut a UTF-8 sequence in two
    unsigned long long noise = 0;
    if (getrandom(&noise, sizeof noise, GRND_NONBLOCK) != sizeof noise)
        noise = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    return "." + target.substr(0, keep) + "." + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" +
           std::to_string(noise) + ".tmp";
}

SystemTime toSystemTime(const struct statx_timestamp& t) {
    using namespace std::chrono;
    return SystemTime{} + duration_cast<SystemTime::duration>(seconds{t.tv_sec} + nanoseconds{t.tv_nsec});
}

} // namespace

fs::path DataFolder::defaultPath() {
    // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return fs::path(xdg) / "vendrel";
    if (const char* home = std::getenv("HOME"); home && home[0] != '\0')
        return fs::path(home) / ".local/share/vendrel";
    if (const passwd* user = getpwuid(getuid()); user && user->pw_dir && user->pw_dir[0] != '\0')
        return fs::path(user->pw_dir) / ".local/share/vendrel";
    Log::warning("no home folder known; keeping data in the temporary folder");
    return fs::temp_directory_path() / "vendrel";
}

const fs::path& DataFolder::path() { return current(); }

void DataFolder::setPath(const fs::path& folder) {
    std::error_code ec;
    fs::path absolute = fs::absolute(folder, ec);
    current() = ec ? folder : absolute;
    // The folder is set even when it cannot be made, so writes fail visibly instead of landing elsewhere.
    fs::create_directories(current(), ec);
    if (ec)
        Log::error("cannot create the data folder " + current().string() + ": " + ec.message());
}

std::optional<fs::path> DataFolder::resolveIn(const fs::path& folder, std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.size() > maxNameBytes)
        return std::nullopt;
    if (name.find('/') != std::string_view::npos || hasControlCharacter(name))
        return std::nullopt;
    return folder / fs::path(std::string(name));
}

bool DataFolder::writeFileAtomic(const fs::path& file, std::string_view bytes) {
    std::string name = file.filename().string();
    if (name.empty() || name == "." || name == "..") {
        Log::error("cannot write " + file.string() + ": not a file name");
        return false;
    }
    fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");

    int fd = -1;
    fs::path temp;
    for (int attempt = 0; attempt < 8; ++attempt) {
        temp = folder / temporaryName(name);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            break;
    }
    if (fd < 0) {
        Log::error("cannot write " + file.string() + ": cannot create a temporary file: " + errorText(errno));
        return false;
    }

    auto fail = [&](const char* step) {
        int error = errno;
        if (fd >= 0)
            ::close(fd);
        ::unlink(temp.c_str());
        Log::error("cannot write " + file.string() + ": " + step + ": " + errorText(error));
        return false;
    };

    // A replaced file keeps its permissions (a private file stays private).
    struct stat old {};
    if (::stat(file.c_str(), &old) == 0 && S_ISREG(old.st_mode) && ::fchmod(fd, old.st_mode & 07777) != 0)
        return fail("cannot copy the permissions");

    std::string_view rest = bytes;
    while (!rest.empty()) {
        ssize_t written = ::write(fd, rest.data(), rest.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return fail("write failed");
        }
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    if (::fsync(fd) != 0)
        return fail("flush failed");
    int closing = ::close(fd);
    fd = -1;
    if (closing != 0)
        return fail("close failed");
    if (::rename(temp.c_str(), file.c_str()) != 0)
        return fail("rename failed");

    // The new file is in place now; a folder that cannot be flushed only weakens durability, so it is a warning.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || (::fsync(dir) != 0 && errno != EINVAL))
        Log::warning("cannot flush the folder " + folder.string() + ": " + errorText(errno));
    if (dir >= 0)
        ::close(dir);
    return true;
}

std::optional<std::string> DataFolder::readFile(const fs::path& file) {
    // Non-blocking so a stray pipe in the folder cannot hang the read; regular files ignore the flag.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno != ENOENT && errno != ENOTDIR) // a missing file is an ordinary answer
            Log::warning("cannot read " + file.string() + ": " + errorText(errno));
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        Log::warning("cannot read " + file.string() + ": not a regular file");
        ::close(fd);
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            Log::warning("cannot read " + file.string() + ": " + errorText(errno));
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return bytes;
}

std::vector<DataFolder::Entry> DataFolder::list(const fs::path& folder) {
    std::vector<Entry> entries;
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    if (ec) {
        if (ec != std::errc::no_such_file_or_directory)
            Log::warning("cannot list " + folder.string() + ": " + ec.message());
        return entries;
    }
    for (; it != end; it.increment(ec)) {
        if (ec) {
            Log::warning("cannot list " + folder.string() + ": " + ec.message());
            break;
        }
        const fs::path& file = it->path();
        struct statx info {};
        // A file removed between listing and statx is simply left out.
        if (::statx(AT_FDCWD, file.c_str(), 0, STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_BTIME, &info) != 0)
            continue;
        if (!S_ISREG(info.stx_mode))
            continue;
        bool hasBirth = (info.stx_mask & STATX_BTIME) != 0;
        entries.push_back({file, toSystemTime(hasBirth ? info.stx_btime : info.stx_mtime), info.stx_size});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.path < b.path; });
    return entries;
}

} // namespace plat
