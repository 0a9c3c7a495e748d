// Backups: names, counts, pruning by creation time, copying only a library, and restoring only a readable one.
#include <gtest/gtest.h>

#include <chrono>

#include "model/BackupManager.h"
#include "platform/store/DataFolder.h"
#include "platform/text/JsonStream.h"
#include "tests/support/TempFolder.h"

namespace vendrel {
namespace {

namespace fs = std::filesystem;

// Two root folders, one with three sub-folders; ten cards in all.
constexpr const char* library = R"({"folders":[
  {"name":"a","cards":[{"front":"1"},{"front":"2"}],"subfolders":[
     {"name":"a1","cards":[{"front":"3"},{"front":"4"},{"front":"5"}]},
     {"name":"a2","cards":[{"front":"6"}],"subfolders":[]},
     {"name":"a3"}]},
  {"name":"b","cards":[{"front":"7"},{"front":"8"},{"front":"9"},{"front":"10"}]}]})";

// The date fields become a two-digit year and dashed time, so 2024-05-01 09:30:00 reads 24-05-01
// 09-30-00. The label swaps the prefix "backup_data_" for "Back up ", and fileNameOfLabel turns
// that round, so a label leads back to its file name.
TEST(BackupNames, ReadTheTimeAndTheLabel) {
    EXPECT_EQ(BackupManager::fileNameFor({2024, 5, 1, 9, 30, 0}), "backup_data_24-05-01 09-30-00");
    EXPECT_EQ(BackupManager::labelFor("backup_data_24-05-01 09-30-00"), "Back up 24-05-01 09-30-00");
    EXPECT_EQ(BackupManager::fileNameOfLabel("Back up 24-05-01 09-30-00"), "backup_data_24-05-01 09-30-00");
}

TEST(BackupCounts, CountFoldersAndCardsAtEveryDepth) {
    struct Case {
        std::string text;
        std::optional<BackupManager::Counts> counts;
    };
    const Case cases[] = {
        {library, BackupManager::Counts{5, 10}},
        {R"({"folders":[]})", BackupManager::Counts{0, 0}},
        // Items that are no folder objects still count as folders; what a folder holds besides its lists is skipped.
        {R"({"folders":[1,[{"cards":[1]}],{"x":{"cards":[1,2]},"cards":[[],{}],"subfolders":[{}]}]})",
         BackupManager::Counts{4, 2}},
        // A repeated key counts as a parsed tree keeps it: the last one.
        {R"({"folders":[{},{}],"folders":[{}]})", BackupManager::Counts{1, 0}},
        {R"({"other":1})", std::nullopt},
        {R"({"folders":{}})", std::nullopt},
        {R"([{"folders":[]}])", std::nullopt},
        {R"({"folders":[{"cards":[{"front":"1"}]}])", std::nullopt}, // cut short
        {R"({"folders":[]} trailing)", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        plat::JsonStream stream(c.text);
        const auto counts = BackupManager::count(stream);
        ASSERT_EQ(counts.has_value(), c.counts.has_value());
        if (counts) {
            EXPECT_EQ(counts->folders, c.counts->folders);
            EXPECT_EQ(counts->cards, c.counts->cards);
        }
    }
}

TEST(BackupPruning, KeepsTheFiveNewestByCreationWhateverTheirNames) {
    using namespace std::chrono_literals;
    const plat::SystemTime t0{};
    // Names run against the creation times, so a sort by name would keep the wrong ones.
    std::vector<plat::DataFolder::Entry> backups;
    // Entry i is created i hours after t0 and named 9 - i, so the names run from 9 for the oldest
    // down to 3 for the newest.
    for (int i = 0; i < 7; ++i)
        backups.push_back({fs::path("backup_data_" + std::to_string(9 - i)), t0 + std::chrono::hours(i), 0});
    const auto pruned = BackupManager::toPrune(backups, 5);
    // Seven backups less the five to keep leaves two, listed oldest first: those of hours 0 and 1,
    // named 9 and 8. Pruning the lowest names would have removed 3 and 4.
    ASSERT_EQ(pruned.size(), 2u);
    EXPECT_EQ(pruned[0], fs::path("backup_data_9"));
    EXPECT_EQ(pruned[1], fs::path("backup_data_8"));
    // Exactly as many backups as the limit allows: nothing is pruned.
    EXPECT_TRUE(BackupManager::toPrune({backups.begin(), backups.begin() + 5}, 5).empty());
}

class BackupFiles : public ::testing::Test {
protected:
    plat::testing::TempFolder folder;
    // Initialised from folder, so it must stay declared after it. The library lies in the same
    // folder as its backups.
    fs::path document = folder / "userdata";
    std::string name = BackupManager::fileNameFor({2024, 5, 1, 9, 30, 0});
};

TEST_F(BackupFiles, CopiesOnceAndListsWithCounts) {
    ASSERT_TRUE(plat::DataFolder::writeFileAtomic(document, library));
    auto outcome = BackupManager::run(folder.path(), document, name, 5);
    EXPECT_TRUE(outcome.copied);
    EXPECT_EQ(plat::DataFolder::readFile(folder / name), library);
    // One row although the folder now holds two files: the library itself is not listed as a
    // backup.
    ASSERT_EQ(outcome.rows.size(), 1u);
    EXPECT_EQ(outcome.rows[0].label, "Back up 24-05-01 09-30-00");
    EXPECT_EQ(outcome.rows[0].folders, 5);
    EXPECT_EQ(outcome.rows[0].cards, 10);

    // The same second again: the existing backup stays as it was.
    ASSERT_TRUE(plat::DataFolder::writeFileAtomic(document, R"({"folders":[]})"));
    // The document is now an empty but valid library, so the refusal comes from the name being
    // taken and not from the content.
    outcome = BackupManager::run(folder.path(), document, name, 5);
    EXPECT_FALSE(outcome.copied);
    EXPECT_EQ(plat::DataFolder::readFile(folder / name), library);
}

TEST_F(BackupFiles, CopiesNothingThatIsNoLibraryAndSaysWhenThereIsNone) {
    // No document has been written yet, which is reported apart from a document that does not
    // read.
    EXPECT_TRUE(BackupManager::run(folder.path(), document, name, 5).libraryMissing);
    ASSERT_TRUE(plat::DataFolder::writeFileAtomic(document, "{\"folders\":[ broken"));
    // The document exists but its JSON breaks off, so no file may appear under the backup's name.
    const auto outcome = BackupManager::run(folder.path(), document, name, 5);
    EXPECT_FALSE(outcome.copied);
    EXPECT_FALSE(fs::exists(folder / name));
    // A backup file that does not read is left out of the list.
    ASSERT_TRUE(plat::DataFolder::writeFileAtomic(folder / "backup_data_junk", "junk"));
    EXPECT_TRUE(BackupManager::run(folder.path(), document, std::nullopt, 5).rows.empty());
}

TEST_F(BackupFiles, AStoppedBackupLeavesNoFileBehind) {
    // Large enough to be read in many pieces.
    std::string big = R"({"folders":[{"name":"a","cards":[)";
    for (int i = 0; i < 20000; ++i)
        big += std::string(i ? "," : "") + R"({"front":"card )" + std::to_string(i) + R"("})";
    big += "]}]}";
    ASSERT_TRUE(plat::DataFolder::writeFileAtomic(document, big));
    std::stop_source stop;
    stop.request_stop();
    const auto outcome = BackupManager::run(folder.path(), document, name, 5, stop.get_token());
    EXPECT_FALSE(outcome.copied);
    EXPECT_TRUE(outcome.log.empty());
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder.path()))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"userdata"}); // neither the backup nor a temporary file

    const auto done = BackupManager::run(folder.path(), document, name, 5);
    ASSERT_TRUE(done.copied);
    EXPECT_EQ(plat::DataFolder::readFile(folder / name), big);
    ASSERT_EQ(done.rows.size(), 1u);
    EXPECT_EQ(done.rows[0].cards, 20000);
}

TEST_F(BackupFiles, KeepsTheCountsBesideTheBackupsAndCountsAChangedOneAgain) {
    ASSERT_TRUE(plat::DataFolder::writeFileAtomic(document, library));
    ASSERT_EQ(BackupManager::run(folder.path(), document, name, 5).rows.at(0).cards, 10);
    const fs::path kept = folder / std::string(BackupManager::COUNTS_FILE);
    const std::optional<std::string> text = plat::DataFolder::readFile(kept);
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->ends_with(" 5 10 " + name + "\n")) << *text;

    // The kept counts are what the next listing shows: the backup itself is not read again.
    const std::string prefix = text->substr(0, text->find(" 5 10 "));
    ASSERT_TRUE(plat::DataFolder::writeFileAtomic(kept, "junk line\n" + prefix + " 7 70 " + name + "\n"));
    auto rows = BackupManager::run(folder.path(), document, std::nullopt, 5).rows;
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].folders, 7);
    EXPECT_EQ(rows[0].cards, 70);

    // A backup that changed since is counted again, and the kept counts follow.
    ASSERT_TRUE(plat::DataFolder::writeFileAtomic(folder / name, R"({"folders":[{"cards":[{}]}]})"));
    rows = BackupManager::run(folder.path(), document, std::nullopt, 5).rows;
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].folders, 1);
    EXPECT_EQ(rows[0].cards, 1);
    EXPECT_TRUE(plat::DataFolder::readFile(kept)->ends_with(" 1 1 " + name + "\n"));
}

TEST_F(BackupFiles, RestoresOnlyAReadableBackup) {
    ASSERT_TRUE(plat::DataFolder::writeFileAtomic(document, "current"));
    ASSERT_TRUE(plat::DataFolder::writeFileAtomic(folder / "backup_data_bad", "{ not a library"));
    // A file that is there but does not parse is Unreadable; a name without a file is Missing, and
    // so is one with a path step in it.
    EXPECT_EQ(BackupManager::restore(folder.path(), "backup_data_bad", document), BackupManager::Restore::Unreadable);
    EXPECT_EQ(BackupManager::restore(folder.path(), "backup_data_gone", document), BackupManager::Restore::Missing);
    EXPECT_EQ(BackupManager::restore(folder.path(), "../userdata", document), BackupManager::Restore::Missing);
    // The refusals above must leave the document untouched, so a backup has to be checked before
    // anything is written over it.
    EXPECT_EQ(plat::DataFolder::readFile(document), "current");

    ASSERT_TRUE(plat::DataFolder::writeFileAtomic(folder / name, library));
    EXPECT_EQ(BackupManager::restore(folder.path(), name, document), BackupManager::Restore::Restored);
    EXPECT_EQ(plat::DataFolder::readFile(document), library);
}

} // namespace
} // namespace vendrel
