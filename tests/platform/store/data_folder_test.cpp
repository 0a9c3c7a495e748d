// The data folder: where it lies, which outside names resolve, atomic writes and their failures, reads and listings.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

#include "platform/store/DataFolder.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/TempFolder.h"

namespace plat {
namespace {
namespace fs = std::filesystem;
using testing::LogRecorder;
using testing::TempFolder;

// Lists hidden names too, so a leftover temporary file shows up in the comparisons. Sorting is
// needed because directory_iterator gives no fixed order.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    // A null value unsets the variable. Only the name's pointer is kept, so the name must outlive
    // the scope; string literals do.
    ScopedEnv(const char* name, const char* value) : name(name) {
        // The old value is copied into a string before the change, since setenv may invalidate
        // what getenv returned.
        if (const char* old = std::getenv(name))
            previous = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // A variable that was unset before is unset again, not left as empty text.
    ~ScopedEnv() { previous ? setenv(name, previous->c_str(), 1) : unsetenv(name); }

private:
    const char* name;
    // Empty when the variable was not set, which differs from holding an empty string.
    std::optional<std::string> previous;
};

TEST(DataFolder, DefaultPathFollowsXdgDataHomeElseHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/data/xdg", "/home/u", "/data/xdg/vendrel"},
        {nullptr, "/home/u", "/home/u/.local/share/vendrel"},
        {"", "/home/u", "/home/u/.local/share/vendrel"},
        {"relative/xdg", "/home/u", "/home/u/.local/share/vendrel"}, // relative values are invalid, so ignored
    };
    for (const auto& c : cases) {
        // Both guards end with each pass, so every case starts from the real environment.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(DataFolder::defaultPath(), fs::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
    }
}

TEST(DataFolder, SetPathCreatesTheFolderAndMakesItAbsolute) {
    TempFolder temp;
    // None of a, b and data is made beforehand, so setPath has to create the whole chain.
    DataFolder::setPath(temp / "a/b/data");
    EXPECT_EQ(DataFolder::path(), temp / "a/b/data");
    EXPECT_TRUE(fs::is_directory(temp / "a/b/data"));

    fs::path before = fs::current_path();
    // The working directory is changed only around setPath and put back before path() is read. A
    // path kept as relative would fail the comparison.
    fs::current_path(temp.path());
    DataFolder::setPath("relative");
    fs::current_path(before);
    EXPECT_EQ(DataFolder::path(), temp / "relative");
}

TEST(DataFolder, ResolveInAcceptsOnlyOnePlainComponent) {
    struct Case {
        std::string name;
        bool accepted;
    } cases[] = {
        {"photo.png", true},
        {"backup_data_24-05-01 09-30-00", true},
        {"写真 1.png", true},
        {"é", true},
        {".hidden", true},
        {"...", true},
        {"a\\b", true}, // a backslash is an ordinary character of a Linux file name
        {std::string(255, 'x'), true},
        {"", false},
        {".", false},
        {"..", false},
        {"a/b", false},
        {"/etc/passwd", false},
        {"../secret", false},
        {"a/", false},
        {std::string(256, 'x'), false},
        {std::string("a\0b", 3), false},
        {"\x01", false},
        {"tab\tname", false},
        {"line\nbreak", false},
        {"del\x7f", false},
        {"c1\xc2\x85", false}, // U+0085, a C1 control
    };
    // The test never creates this folder, so the expected answers depend on the names alone.
    const fs::path folder = "/data/photos";
    for (const auto& c : cases) {
        auto resolved = DataFolder::resolveIn(folder, c.name);
        if (c.accepted)
            EXPECT_EQ(resolved, folder / c.name) << c.name;
        else
            EXPECT_EQ(resolved, std::nullopt) << c.name;
    }
    // Names of 255 bytes are counted in bytes, not characters: 85 three-byte characters fit, 86 do not.
    std::string wide;
    for (int i = 0; i < 85; ++i)
        wide += "写";
    EXPECT_TRUE(DataFolder::resolveIn(folder, wide));
    EXPECT_FALSE(DataFolder::resolveIn(folder, wide + "写"));
}

TEST(DataFolder, WriteFileAtomicCreatesAndReplacesLeavingNoTemporaryFile) {
    TempFolder temp;
    const fs::path file = temp / "userdata";
    std::string big(3 << 20, '\0');
    // The pattern repeats every 251 bytes, starting 0, 138, 25. As 251 is prime, a power-of-two
    // block that was lost or written twice would shift the pattern and be noticed.
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7919 % 251);

    // The order matters: the file is created, then grown to 3 MiB, then shrunk to nothing. Old
    // bytes left behind by a replacement would show in the last step.
    for (const std::string& bytes : {std::string("first"), big, std::string()}) {
        ASSERT_TRUE(DataFolder::writeFileAtomic(file, bytes));
        EXPECT_EQ(DataFolder::readFile(file), bytes);
        EXPECT_EQ(namesIn(temp.path()), std::vector<std::string>{"userdata"});
    }
}

TEST(DataFolder, WriteFileAtomicKeepsThePermissionsOfTheFileItReplaces) {
    TempFolder temp;
    const fs::path file = temp / "private";
    ASSERT_TRUE(DataFolder::writeFileAtomic(file, "a"));
    // Narrows the mode to 0600 by hand. The second write puts a new file in place, so the mode has
    // to be carried over to it.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(DataFolder::writeFileAtomic(file, "b"));
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST(DataFolder, WriteFileAtomicFailureLeavesTheOldStateAndIsReported) {
    TempFolder temp;
    ASSERT_TRUE(DataFolder::writeFileAtomic(temp / "plain", "old"));
    fs::create_directory(temp / "folder");
    // Gives the folder some content, so the case that targets the folder can show that nothing in
    // it was lost.
    ASSERT_TRUE(DataFolder::writeFileAtomic(temp / "folder/inside", "kept"));

    struct Case {
        const char* what;
        fs::path target;
    } cases[] = {
        {"parent is a regular file", temp / "plain/child"},
        {"parent is missing", temp / "missing/child"},
        {"target is a folder", temp / "folder"}, // fails late, at the rename
    };
    for (const auto& c : cases) {
        // A new recorder for each case, so the single error counted belongs to that case alone.
        LogRecorder log;
        EXPECT_FALSE(DataFolder::writeFileAtomic(c.target, "new")) << c.what;
        EXPECT_EQ(log.count(LogLevel::Error), 1u) << c.what;
        EXPECT_EQ(namesIn(temp.path()), (std::vector<std::string>{"folder", "plain"})) << c.what;
        EXPECT_EQ(namesIn(temp / "folder"), std::vector<std::string>{"inside"}) << c.what;
        EXPECT_EQ(DataFolder::readFile(temp / "plain"), "old") << c.what;
    }
}

TEST(DataFolder, WriteFileAtomicFailingMidWriteKeepsTheOldFile) {
    // A file size limit makes the write itself fail, even for root, where a read-only folder would not.
    TempFolder temp;
    const fs::path file = temp / "userdata";
    ASSERT_TRUE(DataFolder::writeFileAtomic(file, "old contents"));

    // Going over the size limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write returns an error instead.
    auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    // Starts from the current limits so that only the soft one changes. An unprivileged process
    // may raise its soft limit again, but not a lowered hard limit.
    rlimit small = previous;
    small.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &small);
    LogRecorder log;
    // 4096 bytes against a limit of 16, so the write cannot complete. The result is only stored
    // here and checked once the limit is back, because the limit would also apply to test output
    // sent to a file.
    bool written = DataFolder::writeFileAtomic(file, std::string(4096, 'n'));
    setrlimit(RLIMIT_FSIZE, &previous);
    // The signal is restored after the limit, so no write in between can kill the process.
    std::signal(SIGXFSZ, previousSignal);

    EXPECT_FALSE(written);
    EXPECT_EQ(log.count(LogLevel::Error), 1u);
    EXPECT_EQ(DataFolder::readFile(file), "old contents");
    EXPECT_EQ(namesIn(temp.path()), std::vector<std::string>{"userdata"});
}

TEST(DataFolder, WriteFileAtomicTakesTargetsWithLongNames) {
    // The temporary name must stay within the name limit even when the target uses all of it.
    TempFolder temp;
    // 255 bytes is the longest file name Linux takes, so a temporary name made by adding to this
    // one would be refused.
    const fs::path file = temp / std::string(255, 'n');
    ASSERT_TRUE(DataFolder::writeFileAtomic(file, "x"));
    EXPECT_EQ(DataFolder::readFile(file), "x");
}

TEST(DataFolder, ReadFileAnswersNothingForWhatIsNoReadableFile) {
    TempFolder temp;
    fs::create_directory(temp / "folder");
    LogRecorder log;
    EXPECT_EQ(DataFolder::readFile(temp / "missing"), std::nullopt);
    EXPECT_EQ(log.count(), 0u); // a missing file is an ordinary answer, not a problem
    EXPECT_EQ(DataFolder::readFile(temp / "folder"), std::nullopt);
    EXPECT_EQ(DataFolder::readFile(temp / "missing/below"), std::nullopt);
    // Opening a pipe for reading normally blocks until a writer appears, so a plain open would
    // hang the test here rather than fail it.
    ASSERT_EQ(mkfifo((temp / "pipe").c_str(), 0600), 0);
    EXPECT_EQ(DataFolder::readFile(temp / "pipe"), std::nullopt); // and does not wait for a writer
}

TEST(DataFolder, ListGivesRegularFilesInNameOrderWithSizes) {
    TempFolder temp;
    EXPECT_TRUE(DataFolder::list(temp / "missing").empty());

    // Written out of name order, so a listing in creation order would fail.
    ASSERT_TRUE(DataFolder::writeFileAtomic(temp / "b", "22"));
    ASSERT_TRUE(DataFolder::writeFileAtomic(temp / "a", "1"));
    ASSERT_TRUE(DataFolder::writeFileAtomic(temp / "c c", "333"));
    // The folder and the link sort between "a" and "b", so either one, if listed, would also
    // displace the entries checked by index.
    fs::create_directory(temp / "aa-folder");
    fs::create_directory_symlink(temp / "aa-folder", temp / "ab-link-to-folder");

    auto entries = DataFolder::list(temp.path());
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].path, temp / "a");
    EXPECT_EQ(entries[1].path, temp / "b");
    EXPECT_EQ(entries[2].path, temp / "c c");
    EXPECT_EQ(entries[0].size, 1u);
    EXPECT_EQ(entries[2].size, 3u);
}

TEST(DataFolder, ListTakesCreationTimeNotModificationTimeWhereKept) {
    TempFolder temp;
    const fs::path file = temp / "backup_data_x";
    ASSERT_TRUE(DataFolder::writeFileAtomic(file, "x"));
    // Back-date the modification time; a kept birth time must not follow it.
    const timespec old[2] = {{946684800, 0}, {946684800, 0}}; // 2000-01-01
    // Sets access and modification time, in that order. Linux offers no such call for the birth
    // time, so the two now differ by years.
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), old, 0), 0);

    struct statx info {};
    // STATX_BTIME is only a request. The returned mask tells whether the file system really
    // supplied a birth time.
    ASSERT_EQ(statx(AT_FDCWD, file.c_str(), 0, STATX_BTIME, &info), 0);
    auto entries = DataFolder::list(temp.path());
    ASSERT_EQ(entries.size(), 1u);
    auto year2000 = SystemTime{} + std::chrono::seconds{946684800};
    // With a birth time, the entry must be at most ten minutes old, as the file was just made.
    // Without one, the listing falls back to the modification time set above.
    if (info.stx_mask & STATX_BTIME)
        EXPECT_GT(entries[0].created, std::chrono::system_clock::now() - std::chrono::minutes(10));
    else
        EXPECT_EQ(entries[0].created, year2000);
}

} // namespace
} // namespace plat
