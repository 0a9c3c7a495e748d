// What the data folder refuses: links inside it, files over the read limit, a second instance, and the temporary
// files of interrupted writes that the next start removes.
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

#include "platform/store/DataFolder.h"
#include "platform/store/SaveStore.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/TempFolder.h"

namespace plat {
namespace {
namespace fs = std::filesystem;
using testing::LogRecorder;
using testing::TempFolder;

void put(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

class DataFolderSafety : public ::testing::Test {
protected:
    DataFolderSafety() { DataFolder::setPath(data.path()); }
    ~DataFolderSafety() override { DataFolder::unlock(); }
    TempFolder data, outside;
};

TEST_F(DataFolderSafety, LinksInsideTheDataFolderAreNeitherFollowedNorWrittenThroughNorReplaced) {
    put(outside / "secret", "outside");
    fs::create_symlink(outside / "secret", data / "userdata");
    fs::create_directory(outside / "pictures");
    put(outside / "pictures/p.png", "outside picture");
    fs::create_symlink(outside / "pictures", data / "photos");

    LogRecorder log;
    StoreError error = StoreError::None;
    EXPECT_EQ(DataFolder::readFile(data / "userdata", DataFolder::defaultReadLimit, &error), std::nullopt);
    EXPECT_EQ(error, StoreError::NotFound);
    EXPECT_GE(log.count(), 1u); // a link is told in the log
    EXPECT_FALSE(SaveStore::exists("userdata"));
    EXPECT_EQ(SaveStore::load("photos/p.png"), std::nullopt);

    EXPECT_FALSE(SaveStore::save("userdata", "mine", &error));
    EXPECT_EQ(error, StoreError::NotAFile);
    EXPECT_FALSE(SaveStore::save("photos/new.png", "mine", &error));
    EXPECT_TRUE(fs::is_symlink(data / "userdata"));
    EXPECT_EQ(DataFolder::readFile(outside / "secret"), "outside"); // outside the data folder links are the user's
    EXPECT_FALSE(fs::exists(outside / "pictures/new.png"));
}

TEST_F(DataFolderSafety, AFileOverTheLimitIsRefusedWithoutBeingRead) {
    put(data / "big", "");
    fs::resize_file(data / "big", std::uintmax_t(8) << 30); // sparse: 8 GiB that take no disk
    StoreError error = StoreError::None;
    EXPECT_EQ(DataFolder::readFile(data / "big", DataFolder::defaultReadLimit, &error), std::nullopt);
    EXPECT_EQ(error, StoreError::TooLarge);
    put(data / "small", "12345");
    EXPECT_EQ(DataFolder::readFile(data / "small", 4, &error), std::nullopt);
    EXPECT_EQ(DataFolder::readFile(data / "small", 5, &error), "12345");
}

TEST_F(DataFolderSafety, ASecondInstanceFindsTheLockTakenAndWritesNothing) {
    ASSERT_EQ(DataFolder::lock(), DataFolder::LockState::Held);
    // Another process: a lock file opened anew conflicts with the held one, as another process's would.
    const int other = ::open((data / DataFolder::LOCK_NAME).c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);

    DataFolder::unlock();
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(DataFolder::lock(), DataFolder::LockState::HeldElsewhere);
    StoreError error = StoreError::None;
    EXPECT_FALSE(DataFolder::writeFileAtomic(data / "userdata", "x", &error));
    EXPECT_EQ(error, StoreError::Locked);
    EXPECT_EQ(DataFolder::probeWritable(), StoreError::Locked);
    EXPECT_FALSE(fs::exists(data / "userdata"));
    EXPECT_TRUE(DataFolder::writeFileAtomic(outside / "elsewhere", "x")); // outside the folder, writes go on
    ::close(other);
}

TEST_F(DataFolderSafety, TheNextStartRemovesTemporaryFilesNoLiveProcessOwns) {
    const struct {
        const char* name;
        std::optional<long> owner;
    } names[] = {
        {".userdata.123-0-99.tmp", 123},
        {".backup_data_24-01-01 00-00-00.4567-12-1844674407370955161.tmp", 4567},
        {".userdata.12x-0-99.tmp", std::nullopt},
        {".userdata.123-0.tmp", std::nullopt},
        {"userdata.123-0-99.tmp", std::nullopt}, // not hidden
        {".userdata.123-0-99.temp", std::nullopt},
        {".123-0-99.tmp", std::nullopt},
        {".userdata.0-0-0.tmp", std::nullopt},
    };
    for (const auto& n : names)
        EXPECT_EQ(DataFolder::temporaryFileOwner(n.name), n.owner) << n.name;

    // A process id that no process has (above the kernel's limit), one that runs (init), and this process's own.
    const std::string dead = ".userdata.4194305-0-1.tmp", alive = ".userdata.1-0-1.tmp";
    const std::string own = ".userdata." + std::to_string(::getpid()) + "-3-7.tmp";
    fs::create_directory(data / "photos");
    for (const fs::path& file : {data / dead, data / alive, data / own, data / "photos" / dead, data / "keep.tmp"})
        put(file, "partial");
    EXPECT_EQ(DataFolder::open(data.path()), DataFolder::LockState::Held);
    EXPECT_FALSE(fs::exists(data / dead));
    EXPECT_FALSE(fs::exists(data / own)); // nothing of this process is in flight at its start
    EXPECT_FALSE(fs::exists(data / "photos" / dead));
    EXPECT_TRUE(fs::exists(data / alive));
    EXPECT_TRUE(fs::exists(data / "keep.tmp"));
}

} // namespace
} // namespace plat
