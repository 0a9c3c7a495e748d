// The app's persistent data folder: its lock, safe resolution of outside names inside a folder, atomic file writes,
// capped reads and file listings with creation times. Inside the data folder no symbolic link is followed: every
// file and sub-folder is opened relative to its folder with O_NOFOLLOW, so a link reads as a missing file (logged)
// and is never written through or replaced.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Clock.h"
#include "platform/store/StoreError.h"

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

    // What readFile takes at most unless told otherwise: the JSON reader's own limit.
    static constexpr std::size_t defaultReadLimit = std::size_t(1) << 30;

    // Writes to a temporary file beside the target, flushes, renames it over the target and flushes the folder.
    // On failure the old file is untouched, false is returned and `error` says why. Something other than a
    // regular file at the target (a folder, pipe or link) is never replaced. While another instance holds the
    // data folder nothing inside it is written.
    static bool writeFileAtomic(const std::filesystem::path& file, std::string_view bytes, StoreError* error = nullptr);
    // The write itself, of the pieces one after the other, on the calling thread, without regard to FileWriter's
    // queue (FileWriter's own step).
    static bool writeNow(const std::filesystem::path& file, std::span<const std::string_view> pieces,
                         StoreError* error = nullptr);
    // The same write with the bytes given by `fill` through the sink as it makes them, so a large file need not be
    // held whole. When fill returns false the target stays as it was: after a failed write of the sink it is a
    // failure as writeNow's; otherwise the filler gave up and `error` is None.
    using Sink = std::function<bool(std::span<const std::string_view> bytes)>;
    static bool writeStreamed(const std::filesystem::path& file, const std::function<bool(const Sink&)>& fill,
                              StoreError* error = nullptr);
    // The whole file, or the newest text FileWriter still holds for it; nullopt with `error` set when it is
    // missing, not a regular file, over `maxBytes` (refused without reading) or cannot be read.
    static std::optional<std::string> readFile(const std::filesystem::path& file,
                                               std::size_t maxBytes = defaultReadLimit, StoreError* error = nullptr);
    // A file read piece by piece under readFile's rules, so a large one is never held whole.
    class Reader {
    public:
        Reader(Reader&&) noexcept;
        Reader& operator=(Reader&&) noexcept;
        ~Reader();
        // Up to `room` bytes at `into`: how many, 0 at the end, -1 when reading failed (error() says why; a file
        // that grows over the limit while it is read fails as TooLarge).
        std::ptrdiff_t read(char* into, std::size_t room);
        StoreError error() const { return error_; }
        std::size_t size() const { return size_; } // as it was opened

    private:
        friend class DataFolder;
        Reader(std::filesystem::path file, int fd, std::string pending, std::size_t size, std::size_t maxBytes);
        std::filesystem::path file_;
        int fd_ = -1;
        std::string pending_; // the newest text FileWriter holds for the file, read instead of it
        std::size_t size_ = 0, maxBytes_ = 0, taken_ = 0;
        StoreError error_ = StoreError::None;
    };
    // The file opened for reading in pieces; nullopt with `error` set as readFile would.
    static std::optional<Reader> openToRead(const std::filesystem::path& file, std::size_t maxBytes = defaultReadLimit,
                                            StoreError* error = nullptr);
    // A regular file, not a link to one inside the data folder.
    static bool isRegularFile(const std::filesystem::path& file);

    // One process per data folder: an exclusive flock on a lock file in it, held until unlock or exit.
    enum class LockState { Unlocked, Held, HeldElsewhere };
    static constexpr std::string_view LOCK_NAME = ".vendrel.lock";
    // Takes the lock of the folder in use; with HeldElsewhere every later write inside the folder is refused.
    // A folder where no lock file can be made is left Unlocked (it cannot be written either).
    static LockState lock();
    static void unlock();
    // Start-up of a run: makes `folder` the folder in use, takes its lock and, with the lock held, removes the
    // temporary files that interrupted writes left.
    static LockState open(const std::filesystem::path& folder);
    static LockState lockState();
    // Whether a file can be made in the folder in use now; the reason when not.
    static StoreError probeWritable();
    // Temporary files of interrupted writes (this program's own name pattern) in the folder in use and its
    // sub-folders that no live process can still own; call with the lock held. Returns how many were removed.
    static int removeStaleTemporaryFiles();
    // A fresh temporary name for a file beside `target` (a file name), of the pattern the start-up sweep knows.
    static std::string temporaryFileName(const std::string& target);
    // The process id inside one of our temporary file names; nullopt for any other name.
    static std::optional<long> temporaryFileOwner(std::string_view name);

    struct Entry {
        std::filesystem::path path;
        SystemTime created; // birth time where the file system keeps it, else modification time
        std::uintmax_t size = 0;
        SystemTime modified{};
    };
    // Regular files directly inside `folder` (links left out), in name order; empty when the folder is missing.
    static std::vector<Entry> list(const std::filesystem::path& folder);
};

} // namespace plat
