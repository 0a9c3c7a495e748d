// The save store: which keys name which files, round trips by relative and absolute key, and refused keys.
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "platform/store/DataFolder.h"
#include "platform/store/SaveStore.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/TempFolder.h"

namespace plat {
namespace {
namespace fs = std::filesystem;
using testing::LogRecorder;
using testing::TempFolder;

// Points the global data folder at a directory under the fixture's temporary folder, then drives
// the store's static calls and checks the disk around them. Relative keys must stay below that
// folder, while absolute keys name a file anywhere. The tests use key resolution alone, then the
// full life of a value, then the refusals, and end with a backup and restore through both kinds of
// key. Where a result could hide a side effect, the filesystem or the log is checked as well.
class SaveStoreTest : public ::testing::Test {
protected:
    // The path is global state and gtest builds a new fixture for each test, so it has to be set
    // again each time, after temp has been constructed.
    void SetUp() override { DataFolder::setPath(temp / "data"); }
    fs::path data() const { return temp / "data"; }
    TempFolder temp;
};

// Dot segments are refused as written, not resolved first: "photos/.." would stay inside the data
// folder and is still refused. The two keys with a NUL need explicit lengths, 4 + 1 + 4 = 9 and 6
// + 1 + 1 = 8, or the string would end before it.
TEST_F(SaveStoreTest, KeysNameFilesInsideTheDataFolderOrAbsolutePaths) {
    struct Case {
        std::string key;
        std::optional<fs::path> file;
    } cases[] = {
        {"userdata", data() / "userdata"},
        {"LastBackupTime.txt", data() / "LastBackupTime.txt"},
        {"photos/list.json", data() / "photos/list.json"},
        {"backup_data_24-05-01 09-30-00", data() / "backup_data_24-05-01 09-30-00"},
        {"/somewhere/else/backup_data_x", fs::path("/somewhere/else/backup_data_x")},
        {"", std::nullopt},
        {"..", std::nullopt},
        {"../userdata", std::nullopt},
        {"photos/../../userdata", std::nullopt},
        {"photos/..", std::nullopt},
        {"./userdata", std::nullopt},
        {"photos//list.json", std::nullopt},
        {"photos/", std::nullopt},
        {"user\x01name", std::nullopt},
        {"photos/line\nbreak", std::nullopt},
        {std::string("user\0data", 9), std::nullopt},
        {std::string("/tmp/a\0b", 8), std::nullopt},
    };
    LogRecorder log;
    for (const auto& c : cases)
        EXPECT_EQ(SaveStore::pathOf(c.key), c.file) << c.key;
}

TEST_F(SaveStoreTest, SaveLoadExistsRemoveRoundTrip) {
    // The JSON text takes 17 bytes, then NUL, 0xff, CR and LF make 21. Without the length the
    // value would stop at the NUL and no binary or line-end byte would be tested.
    const std::string bytes("{\"folders\" : [ ]}\0\xff\r\n", 21);
    for (const std::string& key :
         {std::string("userdata"), std::string("photos/deep/list.json"), (temp / "outside").string()}) {
        EXPECT_FALSE(SaveStore::exists(key)) << key;
        EXPECT_EQ(SaveStore::load(key), std::nullopt) << key;
        ASSERT_TRUE(SaveStore::save(key, bytes)) << key; // makes photos/deep for the nested key
        EXPECT_TRUE(SaveStore::exists(key)) << key;
        EXPECT_EQ(SaveStore::load(key), bytes) << key;
        // Overwriting 21 bytes with none shows that a save replaces the old content and leaves no
        // tail of it behind.
        ASSERT_TRUE(SaveStore::save(key, "")) << key;
        EXPECT_TRUE(SaveStore::exists(key)) << key; // an empty value is still a value
        EXPECT_EQ(SaveStore::load(key), "") << key;
        EXPECT_TRUE(SaveStore::remove(key)) << key;
        EXPECT_FALSE(SaveStore::exists(key)) << key;
        EXPECT_FALSE(SaveStore::remove(key)) << key; // nothing left to remove
    }
    EXPECT_TRUE(fs::is_directory(data() / "photos/deep")); // removing a key leaves its folder
}

TEST_F(SaveStoreTest, RefusedKeysTouchNothingAndAreLogged) {
    ASSERT_TRUE(SaveStore::save("userdata", "library"));
    for (const char* key : {"../escape", "a/../../escape", "bad\x1fkey"}) {
        // A new recorder for each key restarts the count, so the four refused calls below must
        // give exactly four entries.
        LogRecorder log;
        EXPECT_FALSE(SaveStore::save(key, "x")) << key;
        EXPECT_FALSE(SaveStore::exists(key)) << key;
        EXPECT_EQ(SaveStore::load(key), std::nullopt) << key;
        EXPECT_FALSE(SaveStore::remove(key)) << key;
        EXPECT_EQ(log.count(), 4u) << key;
    }
    // From the data folder both "../escape" and "a/../../escape" would lead to this one path, so a
    // single check covers them.
    EXPECT_FALSE(fs::exists(temp / "escape"));
    EXPECT_EQ(SaveStore::load("userdata"), "library");
}

TEST_F(SaveStoreTest, AbsoluteKeysGetNoFoldersMadeForThem) {
    // Only the temporary folder exists here, so "no" would be the first folder to appear if the
    // save created parents as it does for relative keys.
    const std::string key = (temp / "no/such/folder/file").string();
    LogRecorder log;
    EXPECT_FALSE(SaveStore::save(key, "x"));
    EXPECT_FALSE(fs::exists(temp / "no"));
    EXPECT_EQ(log.count(LogLevel::Error), 1u);
}

TEST_F(SaveStoreTest, AKeyNamingAFolderNeitherLoadsNorDeletesIt) {
    ASSERT_TRUE(SaveStore::save("photos/a.png", "png"));
    LogRecorder log;
    EXPECT_FALSE(SaveStore::exists("photos"));
    EXPECT_EQ(SaveStore::load("photos"), std::nullopt);
    EXPECT_FALSE(SaveStore::remove("photos"));
    EXPECT_FALSE(SaveStore::save("photos", "over a folder"));
    // The file inside must survive the refused remove and save on its folder's name.
    EXPECT_EQ(SaveStore::load("photos/a.png"), "png");
}

TEST_F(SaveStoreTest, BackupCopiesAndRestoresTheStoredFileByteForByte) {
    // How daily backups use the store: the stored document copied to a file named by its full path, and back.
    const std::string library = "{\"folders\" : [ {\"title\" : \"caf\xc3\xa9\"} ]}\n";
    ASSERT_TRUE(SaveStore::save("userdata", library));
    const std::string backup = (DataFolder::path() / "backup_data_24-05-01 09-30-00").string();
    ASSERT_TRUE(SaveStore::save(backup, *SaveStore::load("userdata")));
    // Changes the original first, so that the last check can pass only if the restore really wrote
    // the old text back.
    ASSERT_TRUE(SaveStore::save("userdata", "changed"));

    auto listed = DataFolder::list(DataFolder::path());
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].path.string(), backup);
    ASSERT_TRUE(SaveStore::save("userdata", *SaveStore::load(listed[0].path.string())));
    // Reads the file without going through the store, which shows that its bytes are the value
    // itself with nothing added.
    EXPECT_EQ(DataFolder::readFile(data() / "userdata"), library);
}

} // namespace
} // namespace plat
