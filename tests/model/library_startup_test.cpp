// Start-up of the library: the stored document, the repair of missing ids, the developer library text, and
// recovery from a document that does not read as a library.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "model/LibraryDocument.h"
#include "tests/model/LibraryFixture.h"

namespace vendrel {
namespace {
namespace fs = std::filesystem;

// Both backup texts have a staticID for their folder and are in the stored form, so restoring one
// needs no repair and the library file can be compared with it byte for byte.
constexpr std::string_view older = R"({"folders":[ {"name":"Older","staticID":"o"}]})";
constexpr std::string_view newer = R"({"folders":[ {"name":"Newer","staticID":"n"}]})";

class LibraryStartupTest : public testing::LibraryFixture {
protected:
    // With local time and UTC two hours apart, a test can tell which one was used: creation times
    // show 12:00:00, names of files moved aside show 140000.
    LibraryStartupTest() { clock.offset = std::chrono::hours(2); } // local time 14:00, UTC 12:00
};

TEST_F(LibraryStartupTest, ReadsTheStoredDocumentAndStoresIdsMadeForFoldersWithoutThem) {
    // Only the sub-folder lacks a staticID and a creation time. The outer folder's time has dots
    // where the made ones have colons, and must come through as it is.
    put("userdata", R"({"folders":[ {"name":"Kept","created":"2020-01-02 03.04.05","staticID":"k",)"
                    R"("subfolders":[{"name":"Sub","cards":[{"front":"c"}]}]}]})");
    SaveData& data = start();
    ASSERT_EQ(data.folders.size(), 1u);
    const Folder& sub = *data.folders[0]->subfolders->at(0);
    EXPECT_EQ(data.folders[0]->created, "2020-01-02 03.04.05");
    EXPECT_EQ(sub.created, "2026-01-01 12:00:00"); // the read's time, in UTC
    EXPECT_EQ(sub.staticID.size(), 32u);
    // The made id has to be saved at once. Otherwise the next start would make a different one,
    // and preferences stored under the first would no longer be found.
    EXPECT_EQ(stored(), data.getSaveDataString());
    EXPECT_NE(stored()->find(sub.staticID), std::string::npos);
    EXPECT_EQ(data.recovery, SaveData::Recovery::None);
}

TEST_F(LibraryStartupTest, TheDeveloperLibraryTextNeverTouchesTheUsersLibrary) {
    const std::string users = R"({"folders":[ {"name":"Mine","staticID":"m"}]})";
    put("userdata", users);
    // The repair save is the first chance to write to the wrong place: it has to go to
    // "userdata.dev", and so does the save made by addFolder below.
    SaveData& data = start(R"({"folders":[ {"name":"Dev"}]})"); // lacks a staticID: the read saves
    ASSERT_EQ(data.folders.size(), 1u);
    EXPECT_EQ(data.folders[0]->name, "Dev");
    EXPECT_EQ(data.libraryKey(), SaveData::DEV_LIBRARY_KEY);
    EXPECT_EQ(stored("userdata.dev"), data.getSaveDataString());
    data.addFolder("More");
    EXPECT_EQ(stored("userdata.dev"), data.getSaveDataString());
    EXPECT_EQ(stored(), users);

    // A developer text that cannot be read gives an empty library and no recovery, so the user's
    // document is neither moved aside nor replaced.
    SaveData& broken = start("{\"folders\":[ ");
    EXPECT_TRUE(broken.folders.empty());
    EXPECT_EQ(stored(), users);
    EXPECT_EQ(broken.recovery, SaveData::Recovery::None);
}

TEST_F(LibraryStartupTest, AnUnreadableDocumentIsMovedAsideAndTheNewestReadableBackupRestored) {
    // Some entries are broken JSON, others are valid JSON with the wrong shape, such as an array
    // at the top or an object for "folders". Text after a complete library also counts as
    // unreadable. They must lead to the same recovery.
    const std::string unreadable[] = {
        R"({"folders":[ {"name":"Cut","staticID":"c"},{"na)", // truncated
        R"({"folders":[ {"name":null}]})",
        "",
        "[]",
        R"({"library":[]})",
        R"({"folders":{}})",
        R"({"folders":[ ]} and more)",
        R"({"folders":[ ]]})",
    };
    int n = 0;
    for (const std::string& text : unreadable) {
        // A new folder for each text keeps the names the same on each pass. In a shared folder the
        // second document moved aside in that second would get a different name.
        useDataFolder(temp / std::to_string(n++));
        put("backup_data_25-12-30 09-00-00", older);
        put("backup_data_25-12-31 09-00-00", newer);
        // Its name has the latest time, so it is tried before the 09-00-00 backup. It must be
        // passed over and left as it is.
        put("backup_data_25-12-31 10-00-00", R"({"folders":[ {"name":"Newest but cut")"); // skipped
        put("userdata", text);
        SaveData& data = start();

        EXPECT_EQ(data.recovery, SaveData::Recovery::RestoredFromBackup) << text;
        EXPECT_EQ(data.restoredBackupName, "backup_data_25-12-31 09-00-00") << text;
        // The name holds the local date and time of the start: 2026-01-01 14:00:00 becomes
        // 260101-140000.
        EXPECT_EQ(data.unreadableDocumentName, "userdata.unreadable-260101-140000") << text;
        EXPECT_EQ(stored(data.unreadableDocumentName), text);
        EXPECT_EQ(stored(), newer) << text; // the backup's bytes, unchanged
        ASSERT_EQ(data.folders.size(), 1u) << text;
        EXPECT_EQ(data.folders[0]->name, "Newer");
        EXPECT_EQ(stored("backup_data_25-12-31 10-00-00"), R"({"folders":[ {"name":"Newest but cut")");
        EXPECT_GE(log.count(plat::LogLevel::Warning), 1u);
    }
}

TEST_F(LibraryStartupTest, BackupsAreTakenNewestByTheTimeInTheirNames) {
    put("backup_data_25-12-31 09-00-00", newer); // made first, so its file is the older one
    put("backup_data_25-12-30 09-00-00", older);
    // Begins like a backup but has no time in its name, so it must not be taken for the newest.
    put("backup_data_notes", older);
    put("userdata", "{");
    SaveData& data = start();
    EXPECT_EQ(data.restoredBackupName, "backup_data_25-12-31 09-00-00");
    EXPECT_EQ(stored(), newer);
}

TEST_F(LibraryStartupTest, WithNoReadableBackupTheLibraryStartsEmptyAndTheDocumentIsKept) {
    // This is valid JSON but no library, so it does not count as a readable backup. It stays in
    // place all the same.
    put("backup_data_25-12-31 09-00-00", "null");
    put("userdata", "{\"folders\":[ {");
    SaveData& data = start();
    EXPECT_EQ(data.recovery, SaveData::Recovery::StartedEmpty);
    EXPECT_TRUE(data.folders.empty());
    EXPECT_EQ(stored(), R"({"folders":[ ]})");
    EXPECT_EQ(stored("userdata.unreadable-260101-140000"), "{\"folders\":[ {");
    EXPECT_EQ(stored("backup_data_25-12-31 09-00-00"), "null");

    // A second failure in the same second keeps the first one's file.
    put("userdata", "{");
    SaveData& again = start();
    EXPECT_EQ(again.unreadableDocumentName, "userdata.unreadable-260101-140000-2");
    EXPECT_EQ(stored("userdata.unreadable-260101-140000"), "{\"folders\":[ {");
    EXPECT_EQ(stored("userdata.unreadable-260101-140000-2"), "{");
}

// The document is read in pieces: one many pieces long reads whole, and one cut in its last piece is as unreadable
// as one cut in its first.
TEST_F(LibraryStartupTest, ALibraryManyReadPiecesLongReadsWholeAndOneCutAtItsEndIsMovedAside) {
    // Builds 40 folders of 100 cards, 4000 in all. Quotes, line breaks, tabs, backslashes and
    // characters of several bytes are spread through the text, so that some may fall across the
    // border between two pieces.
    FolderList folders;
    for (int f = 0; f < 40; ++f) {
        auto folder = std::make_shared<Folder>(Folder{.name = "Folder \"" + std::to_string(f) + "\"",
                                                      .staticID = "s" + std::to_string(f),
                                                      .created = "2024-05-01 09:30:00",
                                                      .cards = std::make_shared<CardList>(),
                                                      .subfolders = std::make_shared<FolderList>()});
        // The card number varies the fields: each third card is bookmarked, and colorID runs from
        // -1 to 11.
        for (int c = 0; c < 100; ++c)
            folder->cards->push_back(std::make_shared<Card>(Card{.front = "図書館はどこですか。" + std::to_string(c),
                                                                 .back = "line\none\ttab \\ slash",
                                                                 .bookmarked = c % 3 == 0,
                                                                 .colorID = c % 13 - 1}));
        folders.push_back(folder);
    }
    const std::string document = LibraryDocument::write(folders);
    // The text must be larger than 393,216 bytes (6 times 65,536), so a change that made the cards
    // shorter could not quietly turn this into a small read.
    ASSERT_GT(document.size(), std::size_t(6) << 16);
    put("userdata", document);
    SaveData& data = start();
    EXPECT_EQ(data.getTotalCards(), 4000u);
    // Writing the tree that was read must give the same bytes, which compares the content of the
    // cards and not just their number.
    EXPECT_EQ(data.getSaveDataString(), document);

    // Drops only the final brace. The cards before it would read well, yet the document must count
    // as unreadable. No backup exists here, so the library starts empty.
    put("userdata", document.substr(0, document.size() - 1));
    SaveData& cut = start();
    EXPECT_EQ(cut.recovery, SaveData::Recovery::StartedEmpty);
    EXPECT_EQ(stored(cut.unreadableDocumentName), document.substr(0, document.size() - 1));
}

// Nothing readable where the library goes is no reason to start empty while a backup reads: it is loaded before
// anything is saved, and a thing that is no file stays as it is.
TEST_F(LibraryStartupTest, AMissingLibraryOrSomethingElseInItsPlaceIsRestoredFromTheNewestBackup) {
    // The cases are nothing at all, a FIFO and a directory. Opening a FIFO for reading normally
    // waits for a writer, so a loader that did not check the kind of file first could hang here.
    const std::function<void(const std::filesystem::path&)> inPlace[] = {
        [](const std::filesystem::path&) {},
        [](const std::filesystem::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
        [](const std::filesystem::path& at) { fs::create_directory(at); },
    };
    int n = 0;
    for (const auto& put_ : inPlace) {
        // n is raised while the folder is named, so the failure messages show one more than the
        // folder: "case0" reports 1.
        useDataFolder(temp / ("case" + std::to_string(n++)));
        put("backup_data_25-12-30 09-00-00", older);
        put("backup_data_25-12-31 09-00-00", newer);
        put_(file("userdata"));
        // Has to be noted before the start, because the start itself may create the file.
        const bool nothingThere = !fs::exists(file("userdata"));
        SaveData& data = start();
        EXPECT_EQ(data.recovery, SaveData::Recovery::RestoredFromBackup) << n;
        EXPECT_EQ(data.restoredBackupName, "backup_data_25-12-31 09-00-00") << n;
        // Nothing was moved aside in any of the cases, so there is no name to report.
        EXPECT_TRUE(data.unreadableDocumentName.empty()) << n;
        ASSERT_EQ(data.folders.size(), 1u) << n;
        EXPECT_EQ(data.folders[0]->name, "Newer") << n;
        // With the place free, the restored library is also stored there. With a FIFO or directory
        // in it, the library is loaded in memory only, and the save failure says why.
        if (nothingThere) {
            EXPECT_EQ(stored(), newer);
            EXPECT_EQ(data.lastSaveFailure, SaveData::SaveFailure::None);
        } else {
            EXPECT_FALSE(fs::is_regular_file(file("userdata"))) << n;
            EXPECT_EQ(data.lastSaveFailure, SaveData::SaveFailure::NotAFile) << n;
        }
    }
}

TEST_F(LibraryStartupTest, ATreeDeeperThanTheReaderTakesIsNeverWrittenAndTheDeepestItTakesReadsBack) {
    put("userdata", older);
    SaveData& data = start();
    // Replaces the library with a single chain of folders, one inside the other, where levels
    // includes the root. The root is a copy of the present first folder with its sub-folders
    // cleared, so a second call does not add to the first chain.
    auto nest = [&](int levels) {
        FolderPtr root = std::make_shared<Folder>(*data.folders[0]);
        root->subfolders = nullptr;
        Folder* at = root.get();
        for (int level = 1; level < levels; ++level) {
            auto child = std::make_shared<Folder>();
            child->staticID = "s" + std::to_string(level);
            // The card in the deepest folder sets the depth. The document object and its list make
            // 2 levels, n folders with the lists between them 2n - 1, and the last card list and
            // card 2 more: 2n + 3.
            child->cards = std::make_shared<CardList>(1, std::make_shared<Card>());
            at->subfolders = std::make_shared<FolderList>(1, child);
            // The raw pointer stays valid because the list set just before owns the child.
            at = child.get();
        }
        data.folders = {root};
    };
    nest(499); // 2 * 499 + 3 = 1001 levels of JSON
    // The refusal comes from saveData itself, before a file is written, so the old document is
    // still there.
    EXPECT_FALSE(data.saveData());
    EXPECT_EQ(data.lastSaveFailure, SaveData::SaveFailure::TooDeep);
    EXPECT_EQ(stored(), older);

    // One folder less gives 2 * 498 + 3 = 999 levels, which both the writer and the reader must
    // accept.
    nest(498);
    EXPECT_TRUE(data.saveData());
    EXPECT_TRUE(data.finishSaving());
    SaveData& again = start();
    EXPECT_EQ(again.loadError, plat::StoreError::None);
    EXPECT_EQ(again.recovery, SaveData::Recovery::None); // read, not moved aside
    int levels = 0;
    // Follows the first sub-folder down and counts the folders, ending at a null or empty list. An
    // empty library gives 0, not a crash.
    for (const Folder* at = again.folders.empty() ? nullptr : again.folders[0].get(); at;
         at = at->subfolders && !at->subfolders->empty() ? at->subfolders->front().get() : nullptr)
        ++levels;
    EXPECT_EQ(levels, 498);
}

// A library too big for the memory this run may use fails to load with an exception; the run must then refuse to
// save, or one edit would replace the whole library with the little this run holds.
TEST_F(LibraryStartupTest, ALibraryThatRunsOutOfMemoryIsNeverReplaced) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit this test could set";
#else
    // Grows the text beyond 96 MiB by repeating one card. Each card ends in a comma, so the last
    // one is overwritten by the closing bracket of the list.
    std::string big = R"({"folders":[ {"name":"Big","staticID":"b","cards":[)";
    const std::string card = R"({"front":"a card with some text on it","back":"and its back"},)";
    while (big.size() < (std::size_t(96) << 20))
        big += card;
    big.back() = ']';
    big += "}]}";
    put("userdata", big);
    // The memory limit is set in a child process, so the test run itself keeps its memory and can
    // still read the file afterwards.
    const pid_t child = ::fork();
    if (child == 0) {
        // Room for the program as it stands and a little more, but not for the document.
        long pages = 0;
        // The first number in statm is the size of the process's address space in pages.
        std::ifstream("/proc/self/statm") >> pages;
        // Allows the present size plus 32 MiB, while the document alone takes more than 96 MiB.
        const rlimit limit{rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + (rlim_t(32) << 20), RLIM_INFINITY};
        ::setrlimit(RLIMIT_AS, &limit);
        SaveData& data = start();
        data.addFolder("One edit");
        // Waits for any write under way, so that a save wrongly let through would reach the file
        // before the child ends and be seen by the parent.
        data.finishSaving();
        // An EXPECT that failed in the child would not count in the parent, so the result travels
        // as the exit code. _exit also keeps the child from running the exit handlers copied from
        // the parent.
        const bool refused =
            data.loadError == plat::StoreError::TooLarge && data.lastSaveFailure == SaveData::SaveFailure::LoadRefused;
        ::_exit(refused ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Accepts only a normal exit with code 0. A child killed by a signal fails here too.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(stored(), big);
#endif
}

} // namespace
} // namespace vendrel
