// Preferences: typed values under opaque keys, kept across reopening and crashes, and a fallback when no file opens.
#include <climits>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/store/DataFolder.h"
#include "platform/store/Preferences.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/TempFolder.h"

namespace plat {
namespace {
namespace fs = std::filesystem;
using testing::LogRecorder;
using testing::TempFolder;

// The store is static and outlives each test, so it is closed on both sides to keep values from
// leaking into the next one.
class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override { Preferences::close(); } // back to a fresh in-memory store
    // Runs before the fixture's members are destroyed, so the database is closed before temp goes
    // away.
    void TearDown() override { Preferences::close(); }
    TempFolder temp;
};

TEST_F(PreferencesTest, WorksInMemoryBeforeAnyFileIsOpened) {
    EXPECT_FALSE(Preferences::hasKey("darkMode"));
    Preferences::setInt("darkMode", 1);
    EXPECT_EQ(Preferences::getInt("darkMode"), 1);
    // With no file open there is nothing to write out, and flush must leave the values in memory
    // alone.
    Preferences::flush();
    EXPECT_EQ(Preferences::getInt("darkMode"), 1);
}

TEST_F(PreferencesTest, ValuesAreTypedAndAMismatchedReadAnswersTheFallback) {
    EXPECT_EQ(Preferences::getInt("missing", 7), 7);
    EXPECT_EQ(Preferences::getString("missing", "none"), "none");

    Preferences::setInt("min", INT_MIN);
    Preferences::setInt("max", INT_MAX);
    Preferences::setString("empty", "");
    // The explicit length of 10 covers the five bytes of "café", the NUL and "tail". Without it
    // the string would end after five bytes.
    Preferences::setString("text", std::string("caf\xc3\xa9\0tail", 10));
    EXPECT_EQ(Preferences::getInt("min"), INT_MIN);
    EXPECT_EQ(Preferences::getInt("max"), INT_MAX);
    EXPECT_TRUE(Preferences::hasKey("empty"));
    EXPECT_EQ(Preferences::getString("empty", "fallback"), ""); // stored empty text is not a missing key
    EXPECT_EQ(Preferences::getString("text"), std::string("caf\xc3\xa9\0tail", 10));
    // A default view has a null data pointer as well as length zero. It must still be stored as an
    // empty key with an empty value, not as something absent.
    Preferences::setString(std::string_view{}, std::string_view{}); // views without data are empty texts too
    EXPECT_TRUE(Preferences::hasKey(""));
    EXPECT_EQ(Preferences::getString("", "fallback"), "");

    // The stored text is neither converted nor reported as 0: a read of the other kind acts as if
    // the key were missing.
    EXPECT_EQ(Preferences::getInt("text", -1), -1);
    EXPECT_EQ(Preferences::getString("max", "fallback"), "fallback");

    // Setting the other kind replaces the value and its kind.
    Preferences::setString("max", "now text");
    EXPECT_EQ(Preferences::getInt("max", -1), -1);
    EXPECT_EQ(Preferences::getString("max"), "now text");
    Preferences::setInt("max", 3);
    EXPECT_EQ(Preferences::getString("max", "fallback"), "fallback");
    EXPECT_EQ(Preferences::getInt("max"), 3);
}

TEST_F(PreferencesTest, DeleteKeyAndDeleteAll) {
    Preferences::setInt("a", 1);
    Preferences::setString("b", "2");
    Preferences::deleteKey("a");
    // Deleting a key that does not exist must do nothing and leave "b" in place.
    Preferences::deleteKey("never set");
    EXPECT_FALSE(Preferences::hasKey("a"));
    EXPECT_EQ(Preferences::getInt("a", 9), 9);
    EXPECT_TRUE(Preferences::hasKey("b"));
    Preferences::deleteAll();
    EXPECT_FALSE(Preferences::hasKey("b"));
    Preferences::setInt("a", 5); // the table is still there
    EXPECT_EQ(Preferences::getInt("a"), 5);
}

TEST_F(PreferencesTest, KeysAreOpaqueText) {
    // Quotes, SQL, LIKE wildcards, case and embedded NULs must all act as plain, distinct keys.
    const std::string keys[] = {
        "'",
        "\"",
        "a'; DROP TABLE preferences; --",
        "x') OR 1=1; DELETE FROM preferences; --",
        "%",
        "_",
        "a%",
        "ab",
        "Key",
        "key",
        "",
        " ",
        "folder/\xe8\xa8\x80\xe8\xaa\x9e",
        std::string("nul\0one", 7),
        std::string("nul\0two", 7),
    };
    // Opened on a real file, so the keys pass through the database on disk.
    ASSERT_TRUE(Preferences::open(temp / "preferences.sqlite"));
    int value = 0;
    // Each value carries its key's position. If "Key" and "key" were treated as one, the second
    // write would replace "value 8" with "value 9", and the check for "Key" would fail.
    for (const auto& key : keys)
        Preferences::setString(key, "value " + std::to_string(value++));
    // As a pattern, "a%" would also match "ab" and the key that starts with "a'". Only "value 6"
    // may go.
    Preferences::deleteKey("a%"); // must not take "ab" with it
    value = 0;
    for (const auto& key : keys) {
        std::string expected = key == "a%" ? "gone" : "value " + std::to_string(value);
        EXPECT_EQ(Preferences::getString(key, "gone"), expected) << key;
        // The counter moves on for the deleted key too, so that "ab" is still compared with "value
        // 7".
        ++value;
    }
}

TEST_F(PreferencesTest, ValuesSurviveReopening) {
    const fs::path file = temp / "nested/folder/preferences.sqlite"; // missing folders are made
    ASSERT_TRUE(Preferences::open(file));
    Preferences::setInt("speechRate", 3);
    Preferences::setString("language", "jpn");
    // Closing drops the open store, so the values read after the second open can only come from
    // the file.
    Preferences::close();
    EXPECT_FALSE(Preferences::hasKey("speechRate")); // closed: a fresh in-memory store again

    ASSERT_TRUE(Preferences::open(file));
    EXPECT_EQ(Preferences::getInt("speechRate"), 3);
    EXPECT_EQ(Preferences::getString("language"), "jpn");
}

TEST_F(PreferencesTest, EachSetSurvivesTheProcessBeingKilled) {
    const fs::path file = temp / "preferences.sqlite";
    // The child alone opens the file at first. The parent opens it only after the child has ended,
    // so the two never use it together.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // No close, no flush, no exit handlers: the process dies right after its last set.
        Preferences::open(file);
        Preferences::setInt("lastAction", 42);
        Preferences::setString("socialPost", "posted");
        Preferences::deleteKey("socialPost");
        Preferences::setString("language", "ara");
        // SIGKILL cannot be caught, so no destructor or TearDown runs in the child, and it never
        // reaches the parent's checks below.
        kill(getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Confirms that the child died by a signal. A normal exit could have saved the values on its
    // way out and proved nothing.
    ASSERT_TRUE(WIFSIGNALED(status));

    ASSERT_TRUE(Preferences::open(file));
    EXPECT_EQ(Preferences::getInt("lastAction"), 42);
    EXPECT_FALSE(Preferences::hasKey("socialPost"));
    EXPECT_EQ(Preferences::getString("language"), "ara");
}

TEST_F(PreferencesTest, AnUnopenableDatabaseIsLoggedAndMemoryIsUsed) {
    ASSERT_TRUE(DataFolder::writeFileAtomic(temp / "not-a-database", std::string(4096, 'g')));
    ASSERT_TRUE(DataFolder::writeFileAtomic(temp / "a-file", "x"));
    // Three ways to fail: a file whose content is no database, a path below a regular file, and a
    // folder in place of a file.
    for (const fs::path& file : {temp / "not-a-database", temp / "a-file/preferences.sqlite", temp.path()}) {
        LogRecorder log;
        EXPECT_FALSE(Preferences::open(file)) << file;
        EXPECT_GE(log.count(LogLevel::Error), 1u) << file;
        // After each failed open the store must still take and return values, so callers can carry
        // on without a file.
        Preferences::setInt("still works", 1);
        EXPECT_EQ(Preferences::getInt("still works"), 1) << file;
    }
    EXPECT_EQ(DataFolder::readFile(temp / "not-a-database"), std::string(4096, 'g')); // never overwritten
}

} // namespace
} // namespace plat
