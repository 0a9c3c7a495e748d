// The daily backup in the running app: when backups are made, the restore question, and restoring.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "library/AutoBackup.h"
#include "model/SaveData.h"
#include "platform/store/DataFolder.h"
#include "platform/store/SaveStore.h"
#include "tests/support/FinishBackups.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/TempFolder.h"
#include "ui/localisation/LocalisationData.h"

namespace vendrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Starts a whole app over a temporary data folder, moves its clock by hand, and checks the backup
// files on disk, the stored time of the last backup and the rows of the backup panel. Files that
// must be there at startup are written before start(), which builds the app and lets the backup
// work finish. passTime() then advances the clock and lets the work finish again, so files are
// counted afterwards. The last test stands apart from the fixture and reads what the CSV splitter
// logs.
const std::string backups = "Canvas/Panels/Panel folders/Panel backups/";
const std::string rows = backups + "Content/Scroll View/Viewport/Content/";

// Goes by the app's own rule for backup names, so the library document and the stored time in the
// same folder are not counted.
int backupFiles(const fs::path& folder) {
    int n = 0;
    for (const auto& entry : plat::DataFolder::list(folder))
        n += BackupManager::isBackupName(entry.path.filename().string());
    return n;
}

class Backups : public ::testing::Test {
protected:
    // The document is written before the app is built, so the app finds it at startup; null writes
    // nothing. The default is a library without folders, which is enough for a backup to be made.
    void start(const char* document = R"({"folders":[]})") {
        if (document) {
            ASSERT_TRUE(plat::DataFolder::writeFileAtomic(data / "userdata", document));
        }
        app = std::make_unique<testing::Harness>(testing::Harness::Options{.dataFolder = data.path()});
        testing::finishBackups(*app);
    }
    AutoBackup& backup() { return *app->find(backups).get<AutoBackup>(); }
    void openPanel() {
        backup().openPanel();
        app->step(30);
    }
    void passTime(std::chrono::seconds by) {
        app->driver().clock().advance(by);
        testing::finishBackups(*app);
    }

    // Declared before app and therefore destroyed after it: the folder outlives the app that works
    // in it.
    plat::testing::TempFolder data;
    std::unique_ptr<testing::Harness> app;
};

TEST_F(Backups, TheFirstStartBacksUpAtOnceAndListsIt) {
    start();
    EXPECT_EQ(backupFiles(data.path()), 1);
    EXPECT_EQ(plat::SaveStore::load(AutoBackup::TIME_KEY), "26-01-01 12-00-00");
    EXPECT_EQ(app->text(rows + "Back up 26-01-01 12-00-00/Text folder count"), "0");
    EXPECT_EQ(app->text(rows + "Back up 26-01-01 12-00-00/Text card count"), "0");
    // The time reads as the app language writes dates, not as the stamp in the file name.
    const struct {
        const char* language;
        const char* shown;
    } dates[] = {{"eng", "Jan 1, 2026, 12:00"}, {"ger", "01.01.2026, 12:00"}, {"jpn", "2026/01/01 12:00"}};
    for (const auto& d : dates) {
        LocalisationData::instance->setLanguage(d.language);
        // U+202F takes three bytes in UTF-8, so the loop below replaces three bytes with one plain
        // space.
        std::string shown = app->text(rows + "Back up 26-01-01 12-00-00/Text datetime");
        // ICU may put a narrow no-break space before the time.
        for (std::size_t at; (at = shown.find("\u202F")) != std::string::npos;)
            shown.replace(at, 3, " ");
        EXPECT_NE(shown.find(d.shown), std::string::npos) << d.language << ": " << shown;
    }
    LocalisationData::instance->setLanguage("eng");
    // The steps add up: after 1 h there is still one file, and 1 h + 23 h reaches the full day at
    // which the second is made.
    passTime(1h);
    EXPECT_EQ(backupFiles(data.path()), 1); // not yet a day
    passTime(23h);
    EXPECT_EQ(backupFiles(data.path()), 2);
}

TEST_F(Backups, TheOpenRestoreQuestionHoldsTheDailyBackupBack) {
    start();
    openPanel();
    app->tap(rows + "Back up 26-01-01 12-00-00");
    EXPECT_TRUE(backup().pauseCountDown);
    // More than a day passes with the question open and the count stays at one. The backup is put
    // off, not dropped: once "no" is tapped it is made without moving the clock again.
    passTime(25h);
    EXPECT_EQ(backupFiles(data.path()), 1);
    app->tap(backups + "Popup restore/panel/container/Button no");
    EXPECT_FALSE(backup().pauseCountDown);
    testing::finishBackups(*app);
    EXPECT_EQ(backupFiles(data.path()), 2);
}

TEST_F(Backups, WithoutALibraryDocumentItLooksAgainAMinuteLater) {
    start();
    // The document goes after the first backup, so the next one falls due with nothing to copy.
    fs::remove(data / "userdata");
    passTime(24h);
    EXPECT_EQ(backupFiles(data.path()), 1);
    EXPECT_EQ(plat::SaveStore::load(AutoBackup::TIME_KEY), "26-01-01 12-00-00"); // no backup, no new time
    ASSERT_TRUE(plat::DataFolder::writeFileAtomic(data / "userdata", R"({"folders":[]})"));
    // 30 s is short of the minute and 30 s + 31 s = 61 s is past it, so the two steps enclose the
    // moment of the new try.
    passTime(30s);
    EXPECT_EQ(backupFiles(data.path()), 1);
    passTime(31s);
    EXPECT_EQ(backupFiles(data.path()), 2);
}

TEST_F(Backups, AStoredTimeThatDoesNotReadMakesABackupAtOnce) {
    // Written before start(), so the app meets a stored time that is not in the stamp's form; the
    // new backup's time then replaces it.
    ASSERT_TRUE(plat::DataFolder::writeFileAtomic(data / "LastBackupTime.txt", "yesterday"));
    start();
    testing::finishBackups(*app);
    EXPECT_EQ(backupFiles(data.path()), 1);
    EXPECT_EQ(plat::SaveStore::load(AutoBackup::TIME_KEY), "26-01-01 12-00-00");
}

TEST_F(Backups, RestoringReadsTheBackupAndKeepsTheLibraryWhenItIsGone) {
    // The stamp in the file name also names the row, which is tapped below as "Back up 25-12-31
    // 08-00-00". The backup holds folder "Old" and the running library "New", so the folder's name
    // tells which of them is loaded.
    ASSERT_TRUE(plat::DataFolder::writeFileAtomic(data / "backup_data_25-12-31 08-00-00",
                                                  R"({"folders":[{"name":"Old","cards":[{"front":"x"}]}]})"));
    start(R"({"folders":[{"name":"New"}]})");
    openPanel();
    app->tap(rows + "Back up 25-12-31 08-00-00");
    EXPECT_EQ(backup().restoreFile, "backup_data_25-12-31 08-00-00");
    app->tap(backups + "Popup restore/panel/container/Button yes");
    ASSERT_EQ(SaveData::instance->folders.size(), 1u);
    EXPECT_EQ(SaveData::instance->folders[0]->name, "Old");

    plat::testing::LogRecorder log;
    // A missing file gives false, leaves the library as it was and logs nothing. The recorder is
    // made after the real restore, so lines from that one are not in the count.
    EXPECT_FALSE(backup().restore("backup_data_gone"));
    EXPECT_EQ(SaveData::instance->folders[0]->name, "Old");
    EXPECT_EQ(log.count(), 0u);
}

// One line comes before the rows, so four rows give five lines and row n is at index n + 1. The
// brackets show where a cell ends: a comma, quotes and a line break can stand inside one, and an
// empty cell reads [].
TEST(ImportCSV, LogsHowTheSplitterDividesItsTextAndTheSample) {
    testing::Harness app;
    plat::testing::LogRecorder log;
    app.call("Developer aids/CSV check", "logResource");
    ASSERT_EQ(log.lines.size(), 5u);
    EXPECT_EQ(log.lines[0].second, "CSV: 4 rows");
    EXPECT_EQ(log.lines[1].second, "row 0: [front] [back] [memo]");
    EXPECT_EQ(log.lines[2].second, "row 1: [cat, the animal] [chat] []");
    EXPECT_EQ(log.lines[3].second, "row 2: [say \"bonjour\"] [hello] [two\nlines]");
    EXPECT_EQ(log.lines[4].second, "row 3: [last] [row] [end]");

    // The recorder keeps adding lines; clearing it makes the indices below count from the second
    // call.
    log.lines.clear();
    app.call("Developer aids/CSV check", "logSample");
    ASSERT_EQ(log.lines.size(), 5u);
    EXPECT_EQ(log.lines[1].second, "row 0: [A1] [B1] [C1]");
    EXPECT_EQ(log.lines[4].second, "row 3: [A4] [B4] [C4]");
}

} // namespace
} // namespace vendrel
