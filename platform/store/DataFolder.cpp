// DataFolder: the folder in use and its lock, the outside-name resolver, atomic writes, reads and listings on POSIX
// calls relative to folder descriptors.
#include "platform/store/DataFolder.h"

#include <algorithm>
#include <climits>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <string>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#include <utility>

#include "platform/scene/Log.h"
#include "platform/store/FileWriter.h"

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

std::string errorText(int error) {
    return std::strerror(error);
}

int& lockDescriptor() {
    static int fd = -1;
    return fd;
}
DataFolder::LockState& lockStateValue() {
    static DataFolder::LockState state = DataFolder::LockState::Unlocked;
    return state;
}

bool report(StoreError* error, StoreError value) {
    if (error)
        *error = value;
    return false;
}

// A descriptor that closes itself.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// The parts of `file`'s folder below the data folder, or nullopt when the file lies outside it.
std::optional<std::vector<std::string>> partsInsideDataFolder(const fs::path& folder) {
    fs::path relative = folder.lexically_relative(DataFolder::path());
    if (relative.empty())
        return std::nullopt;
    std::vector<std::string> parts;
    for (const fs::path& part : relative) {
        std::string name = part.string();
        if (name == "..")
            return std::nullopt;
        if (name != "." && !name.empty())
            parts.push_back(std::move(name));
    }
    return parts;
}

// The folder a file lies in, opened so that names are looked up in it with openat. Below the data folder each
// sub-folder is opened without following links, so a linked "photos" cannot lead outside.
Descriptor openFolderOf(const fs::path& file) {
    fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    auto parts = partsInsideDataFolder(folder);
    if (!parts)
        return Descriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    Descriptor at(::open(DataFolder::path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    for (const std::string& part : *parts) {
        if (!at)
            break;
        at = Descriptor(::openat(at.get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    }
    return at;
}

bool insideDataFolder(const fs::path& file) {
    return partsInsideDataFolder(file.has_parent_path() ? file.parent_path() : fs::path(".")).has_value();
}

// Opens a file for reading: without following a final link inside the data folder.
Descriptor openForReading(const fs::path& file, int& error) {
    Descriptor folder = openFolderOf(file);
    if (!folder) {
        error = errno;
        return Descriptor();
    }
    const int noFollow = insideDataFolder(file) ? O_NOFOLLOW : 0;
    // Non-blocking so a stray pipe in the folder cannot hang the read; regular files ignore the flag.
    Descriptor fd(::openat(folder.get(), file.filename().c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | noFollow));
    error = fd ? 0 : errno;
    return fd;
}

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
// Writes the pieces in order, many to a system call; false with errno set when a write fails.
bool writeAll(int fd, std::span<const std::string_view> pieces) {
    std::vector<iovec> left;
    left.reserve(pieces.size());
    for (std::string_view piece : pieces)
        if (!piece.empty())
            left.push_back({const_cast<char*>(piece.data()), piece.size()});
    for (std::size_t at = 0; at < left.size();) {
        const int count = int(std::min<std::size_t>(left.size() - at, IOV_MAX));
        ssize_t written = ::writev(fd, &left[at], count);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0) {
            errno = EIO; // a regular file that takes nothing would be tried for ever
            return false;
        }
        // Past the pieces written whole, and into the one the write stopped in.
        for (; at < left.size() && std::size_t(written) >= left[at].iov_len; ++at)
            written -= ssize_t(left[at].iov_len);
        if (at < left.size()) {
            left[at].iov_base = static_cast<char*>(left[at].iov_base) + written;
            left[at].iov_len -= std::size_t(written);
        }
    }
    return true;
}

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

const fs::path& DataFolder::path() {
    return current();
}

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

bool DataFolder::writeFileAtomic(const fs::path& file, std::string_view bytes, StoreError* error) {
    FileWriter::cancel(file); // this text is newer than any queued for the file
    return writeNow(file, {&bytes, 1}, error);
}

bool DataFolder::writeNow(const fs::path& file, std::span<const std::string_view> pieces, StoreError* error) {
    return writeStreamed(file, [&](const Sink& sink) { return sink(pieces); }, error);
}

bool DataFolder::writeStreamed(const fs::path& file, const std::function<bool(const Sink&)>& fill, StoreError* error) {
    std::string name = file.filename().string();
    if (name.empty() || name == "." || name == "..") {
        Log::error("cannot write " + file.string() + ": not a file name");
        return report(error, StoreError::NotAFile);
    }
    if (lockState() == LockState::HeldElsewhere && insideDataFolder(file)) {
        Log::error("cannot write " + file.string() + ": the data folder is open in another instance");
        return report(error, StoreError::Locked);
    }
    auto failWith = [&](const std::string& step, int code) {
        Log::error("cannot write " + file.string() + ": " + step + ": " + errorText(code));
        return report(error, storeErrorOf(code));
    };
    Descriptor folder = openFolderOf(file);
    if (!folder)
        return failWith("cannot open its folder", errno);

    // What stands at the target now: a regular file is replaced (keeping its permissions, so a private file stays
    // private); anything else is refused, so a link's target never goes stale behind the user's back.
    struct stat old {};
    const bool replacing = ::fstatat(folder.get(), name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (replacing && !S_ISREG(old.st_mode)) {
        Log::error("cannot write " + file.string() + ": something other than a file stands there");
        return report(error, StoreError::NotAFile);
    }

    Descriptor fd;
    std::string temp;
    for (int attempt = 0; attempt < 8; ++attempt) {
        temp = temporaryName(name);
        fd = Descriptor(
            ::openat(folder.get(), temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (fd || errno != EEXIST)
            break;
    }
    if (!fd)
        return failWith("cannot create a temporary file", errno);

    auto fail = [&](const char* step) {
        int code = errno;
        fd = Descriptor();
        ::unlinkat(folder.get(), temp.c_str(), 0);
        return failWith(step, code);
    };
    if (replacing && ::fchmod(fd.get(), old.st_mode & 07777) != 0)
        return fail("cannot copy the permissions");

    int writeError = 0;
    const Sink sink = [&](std::span<const std::string_view> bytes) {
        if (writeAll(fd.get(), bytes))
            return true;
        writeError = errno;
        return false;
    };
    if (!fill(sink)) {
        if (!writeError) { // the filler gave up: no failure of the file
            fd = Descriptor();
            ::unlinkat(folder.get(), temp.c_str(), 0);
            return report(error, StoreError::None);
        }
        errno = writeError;
        return fail("write failed");
    }
    if (::fsync(fd.get()) != 0)
        return fail("flush failed");
    if (::close(fd.release()) != 0)
        return fail("close failed");
    if (::renameat(folder.get(), temp.c_str(), folder.get(), name.c_str()) != 0)
        return fail("rename failed");

    // The new file is in place now; a folder that cannot be flushed only weakens durability, so it is a warning.
    if (::fsync(folder.get()) != 0 && errno != EINVAL)
        Log::warning("cannot flush the folder of " + file.string() + ": " + errorText(errno));
    if (error)
        *error = StoreError::None;
    return true;
}

DataFolder::Reader::Reader(fs::path file, int fd, std::string pending, std::size_t size, std::size_t maxBytes)
    : file_(std::move(file)), fd_(fd), pending_(std::move(pending)), size_(size), maxBytes_(maxBytes) {}

DataFolder::Reader::Reader(Reader&& other) noexcept
    : file_(std::move(other.file_)), fd_(std::exchange(other.fd_, -1)), pending_(std::move(other.pending_)),
      size_(other.size_), maxBytes_(other.maxBytes_), taken_(other.taken_), error_(other.error_) {}

DataFolder::Reader& DataFolder::Reader::operator=(Reader&& other) noexcept {
    std::swap(file_, other.file_);
    std::swap(fd_, other.fd_);
    std::swap(pending_, other.pending_);
    std::swap(size_, other.size_);
    std::swap(maxBytes_, other.maxBytes_);
    std::swap(taken_, other.taken_);
    std::swap(error_, other.error_);
    return *this;
}

DataFolder::Reader::~Reader() {
    if (fd_ >= 0)
        ::close(fd_);
}

std::ptrdiff_t DataFolder::Reader::read(char* into, std::size_t room) {
    if (error_ != StoreError::None)
        return -1;
    if (fd_ < 0) {
        const std::size_t n = std::min(room, pending_.size() - taken_);
        std::memcpy(into, pending_.data() + taken_, n);
        taken_ += n;
        return std::ptrdiff_t(n);
    }
    for (;;) {
        const ssize_t got = ::read(fd_, into, room);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error_ = storeErrorOf(errno);
            Log::warning("cannot read " + file_.string() + ": " + errorText(errno));
            return -1;
        }
        // A file that grows while it is read is held to the same limit.
        taken_ += std::size_t(got);
        if (taken_ > maxBytes_) {
            error_ = StoreError::TooLarge;
            Log::warning("cannot read " + file_.string() + ": it grew over the limit while it was read");
            return -1;
        }
        return got;
    }
}

std::optional<DataFolder::Reader> DataFolder::openToRead(const fs::path& file, std::size_t maxBytes,
                                                         StoreError* error) {
    auto fail = [&](StoreError why, const std::string& message) -> std::optional<Reader> {
        if (!message.empty())
            Log::warning("cannot read " + file.string() + ": " + message);
        report(error, why);
        return std::nullopt;
    };
    if (std::optional<std::string> pending = FileWriter::pendingText(file)) {
        if (pending->size() > maxBytes)
            return fail(StoreError::TooLarge, std::to_string(pending->size()) + " bytes is over the limit");
        report(error, StoreError::None);
        const std::size_t size = pending->size();
        return Reader(file, -1, std::move(*pending), size, maxBytes);
    }
    int code = 0;
    Descriptor fd = openForReading(file, code);
    if (!fd) {
        if (code == ELOOP) // O_NOFOLLOW met a link
            return fail(StoreError::NotFound, "it is a symbolic link, which is not followed");
        // A missing file is an ordinary answer.
        return fail(storeErrorOf(code), code == ENOENT || code == ENOTDIR ? "" : errorText(code));
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        return fail(storeErrorOf(errno), errorText(errno));
    if (!S_ISREG(info.st_mode))
        return fail(StoreError::NotAFile, "not a regular file");
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes)
        return fail(StoreError::TooLarge, std::to_string(info.st_size) + " bytes is over the limit");
    report(error, StoreError::None);
    return Reader(file, fd.release(), {}, static_cast<std::size_t>(info.st_size), maxBytes);
}

std::optional<std::string> DataFolder::readFile(const fs::path& file, std::size_t maxBytes, StoreError* error) {
    std::optional<Reader> reader = openToRead(file, maxBytes, error);
    if (!reader)
        return std::nullopt;
    std::string bytes;
    if (reader->fd_ < 0) {
        bytes = std::move(reader->pending_);
    } else {
        bytes.resize(reader->size() + 1); // one byte over, so a file that grew is noticed at once
        for (std::size_t at = 0;;) {
            if (at == bytes.size())
                bytes.resize(std::min(bytes.size() * 2, maxBytes + 1));
            const std::ptrdiff_t got = reader->read(bytes.data() + at, bytes.size() - at);
            if (got < 0) {
                report(error, reader->error());
                return std::nullopt;
            }
            if (got == 0) {
                bytes.resize(at);
                break;
            }
            at += std::size_t(got);
        }
    }
    report(error, StoreError::None);
    return bytes;
}

bool DataFolder::isRegularFile(const fs::path& file) {
    if (FileWriter::isPending(file))
        return true;
    Descriptor folder = openFolderOf(file);
    struct stat info {};
    const int follow = insideDataFolder(file) ? AT_SYMLINK_NOFOLLOW : 0;
    return folder && ::fstatat(folder.get(), file.filename().c_str(), &info, follow) == 0 && S_ISREG(info.st_mode);
}

DataFolder::LockState DataFolder::lock() {
    unlock();
    const fs::path file = path() / LOCK_NAME;
    Descriptor fd(::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!fd && (errno == EACCES || errno == EROFS)) // a read-only folder may still hold a lock file from before
        fd = Descriptor(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd) {
        Log::warning("cannot make the lock file " + file.string() + ": " + errorText(errno));
        return lockStateValue() = LockState::Unlocked;
    }
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            Log::warning("the data folder " + path().string() + " is open in another instance");
            return lockStateValue() = LockState::HeldElsewhere;
        }
        Log::warning("cannot lock " + file.string() + ": " + errorText(errno));
        return lockStateValue() = LockState::Unlocked;
    }
    lockDescriptor() = fd.release();
    return lockStateValue() = LockState::Held;
}

DataFolder::LockState DataFolder::open(const fs::path& folder) {
    setPath(folder);
    LockState state = lock();
    if (state == LockState::Held)
        removeStaleTemporaryFiles();
    return state;
}

void DataFolder::unlock() {
    if (lockDescriptor() >= 0)
        ::close(lockDescriptor()); // closing the last descriptor of the open file releases the flock
    lockDescriptor() = -1;
    lockStateValue() = LockState::Unlocked;
}

DataFolder::LockState DataFolder::lockState() {
    return lockStateValue();
}

StoreError DataFolder::probeWritable() {
    if (lockState() == LockState::HeldElsewhere)
        return StoreError::Locked;
    Descriptor folder(::open(path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder)
        return storeErrorOf(errno);
    const std::string probe = temporaryName("write-probe");
    Descriptor fd(::openat(folder.get(), probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd)
        return storeErrorOf(errno);
    ::unlinkat(folder.get(), probe.c_str(), 0);
    return StoreError::None;
}

std::string DataFolder::temporaryFileName(const std::string& target) {
    return temporaryName(target);
}

std::optional<long> DataFolder::temporaryFileOwner(std::string_view name) {
    // "." + part of the target's name + "." + pid + "-" + counter + "-" + noise + ".tmp"
    constexpr std::string_view suffix = ".tmp";
    if (name.size() < 2 || name.front() != '.' || !name.ends_with(suffix))
        return std::nullopt;
    std::string_view rest = name.substr(0, name.size() - suffix.size());
    std::size_t dot = rest.rfind('.');
    if (dot == 0 || dot == std::string_view::npos)
        return std::nullopt;
    std::string_view numbers = rest.substr(dot + 1);
    long fields[3] = {};
    int count = 0;
    for (std::size_t at = 0; count < 3; ++count) {
        std::size_t end = std::min(numbers.find('-', at), numbers.size());
        std::string_view digits = numbers.substr(at, end - at);
        if (digits.empty() || digits.size() > 20 || digits.find_first_not_of("0123456789") != std::string_view::npos)
            return std::nullopt;
        fields[count] = digits.size() > 18 ? 0 : std::stol(std::string(digits));
        if (end == numbers.size()) {
            ++count;
            break;
        }
        at = end + 1;
    }
    if (count != 3 || fields[0] <= 0)
        return std::nullopt;
    return fields[0];
}

int DataFolder::removeStaleTemporaryFiles() {
    // With the lock held no other instance writes here, so a temporary file belongs to a process that was stopped
    // mid-write, unless a process of that id still runs (a reused id is left alone: it costs only disk space).
    auto stale = [](long owner) {
        return owner == long(::getpid()) || (::kill(pid_t(owner), 0) != 0 && errno == ESRCH);
    };
    int removed = 0;
    auto sweep = [&](int folderFd, const fs::path& shown) {
        std::error_code ec;
        for (fs::directory_iterator it(shown, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            auto owner = temporaryFileOwner(name);
            struct stat info {};
            if (!owner || ::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
                continue;
            if (stale(*owner) && ::unlinkat(folderFd, name.c_str(), 0) == 0)
                ++removed;
        }
    };
    Descriptor root(::open(path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!root)
        return 0;
    sweep(root.get(), path());
    std::error_code ec;
    for (fs::directory_iterator it(path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        Descriptor sub(::openat(root.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (sub)
            sweep(sub.get(), it->path());
    }
    if (removed > 0)
        Log::info("removed " + std::to_string(removed) + " temporary files left by interrupted writes");
    return removed;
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
        if (::statx(AT_FDCWD, file.c_str(), AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_BTIME,
                    &info) != 0)
            continue;
        if (!S_ISREG(info.stx_mode))
            continue;
        bool hasBirth = (info.stx_mask & STATX_BTIME) != 0;
        entries.push_back({file, toSystemTime(hasBirth ? info.stx_btime : info.stx_mtime), info.stx_size,
                           toSystemTime(info.stx_mtime)});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.path < b.path; });
    return entries;
}

} // namespace plat
