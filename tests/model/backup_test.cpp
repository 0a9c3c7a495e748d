// Backups: names, counts, pruning by creation time, copying only a library, and restoring only a readable one.
#include <gtest/gtest.h>

#include <chrono>

#include "model/BackupManager.h"
#include "platform/store/DataFolder.h"
#include "platform/text/Json.h"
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
    const auto document = plat::JsonDocument::parse(library);
    ASSERT_TRUE(document);
    const auto counts = BackupManager::count(document->root());
    ASSERT_TRUE(counts);
    // The folders are a, a1, a2, a3 and b; the cards are 2 + 3 + 1 + 4 = 10. a3 has neither list
    // and still counts as a folder.
    EXPECT_EQ(counts->folders, 5);
    EXPECT_EQ(counts->cards, 10);
    // An empty "folders" array is a library with zero counts, while an object without that key
    // gives no counts at all. Callers can tell the two apart.
    EXPECT_EQ(BackupManager::count(plat::JsonDocument::parse(R"({"folders":[]})")->root())->folders, 0);
    EXPECT_FALSE(BackupManager::count(plat::JsonDocument::parse(R"({"other":1})")->root()));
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
