// The library owner: lookups, adding, deleting, moving and copying by id, counting, reloading and saving.
#include <cctype>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/resource.h>

#include "model/LibraryDocument.h"
#include "platform/scene/Time.h"
#include "platform/store/Preferences.h"
#include "platform/text/Json.h"
#include "tests/model/LibraryFixture.h"

namespace vendrel {
namespace {

// A(A1(A1a) A2) B C; A2 has one card, B two.
constexpr std::string_view sampleTree =
    R"({"folders":[ {"name":"A","staticID":"sA","subfolders":[)"
    R"({"name":"A1","staticID":"sA1","subfolders":[{"name":"A1a","staticID":"sA1a"}]},)"
    R"({"name":"A2","staticID":"sA2","cards":[{"front":"x"}]}]},)"
    R"({"name":"B","staticID":"sB","cards":[{"front":"b1"},{"front":"b2"}]},{"name":"C","staticID":"sC"}]})";

// A folder's preference keys are its staticID followed by one of these endings, so "sA1" gives
// "sA1_shuffle". The delete test sets and checks the keys through this list, and an ending left
// out here would go untested.
const char* const folderSuffixes[] = {"_search",     "_shuffle",   "_bookmarks",
                                      "_backsfirst", "_fliporder", "_alphabetical"};

// Goes depth first and returns the first match, so a folder is found before its own sub-folders
// and before later siblings. With two folders of one name on the tree, only the earlier is
// reachable here. A null sub-folder list counts as no children, and no match gives null.
FolderPtr findByName(const FolderList& list, std::string_view name) {
    for (const FolderPtr& folder : list) {
        if (folder->name == name)
            return folder;
        if (folder->subfolders)
            if (FolderPtr found = findByName(*folder->subfolders, name))
                return found;
    }
    return nullptr;
}

// The tree as names, a folder's children in brackets: "A(A1(A1a) A2) B C".
std::string shape(const FolderList& list) {
    // The separator depends on whether any text has been written yet, so an unnamed folder after
    // "New" adds a lone space and the next name adds its own: "New  A" with two spaces. An unnamed
    // folder at the front would leave no trace.
    std::string out;
    for (const FolderPtr& folder : list) {
        out += (out.empty() ? "" : " ") + folder->name;
        if (folder->subfolders && !folder->subfolders->empty())
            out += "(" + shape(*folder->subfolders) + ")";
    }
    return out;
}

class LibraryOwnerTest : public testing::LibraryFixture {
protected:
    // The text has to be stored before start, which reads it. Calling this again in the same test
    // puts the sample back and starts over from it, which the move test relies on for each case.
    SaveData& startWithSample() {
        put("userdata", sampleTree);
        return start();
    }
    // A missing name is recorded as a failure but does not end the test. The caller then gets a
    // fresh, empty folder, so that expressions such as named("B")->id can be evaluated without a
    // null check. The search goes through SaveData::instance, so a library must have been started.
    FolderPtr named(std::string_view name) const {
        FolderPtr folder = findByName(SaveData::instance->folders, name);
        EXPECT_TRUE(folder) << name;
        return folder ? folder : std::make_shared<Folder>();
    }
};

TEST_F(LibraryOwnerTest, FirstStartStoresAnEmptyLibrary) {
    SaveData& data = start();
    EXPECT_EQ(SaveData::instance, &data);
    EXPECT_EQ(plat::Time::targetFrameRate, 60);
    EXPECT_TRUE(data.folders.empty());
    // The comparison is byte for byte: the space after the opening bracket belongs to the stored
    // form, also for an empty library.
    EXPECT_EQ(stored(), R"({"folders":[ ]})");
    EXPECT_EQ(data.recovery, SaveData::Recovery::None);
    EXPECT_EQ(log.count(), 0u);
    // Taking the scene down must also clear the static pointer, or later code would reach a
    // destroyed library through it.
    scene.reset();
    EXPECT_EQ(SaveData::instance, nullptr);
}

TEST_F(LibraryOwnerTest, LookupsSetTheWorkingFolderAndItsTopLevelAncestor) {
    SaveData& data = startWithSample();
    // Taken before any lookup, because a lookup may give the folder it finds a card list that was
    // null until then. Comparing afterwards shows that looking a folder up does not change what
    // would be saved.
    const std::string before = data.getSaveDataString();
    struct Case {
        // The expected parent is the root folder of the branch, not the direct parent: A1a lies in
        // A1, yet its entry says A. A root folder has none.
        std::string folder, parent; // empty parent: none
    } cases[] = {{"A", ""}, {"A1", "A"}, {"A1a", "A"}, {"A2", "A"}, {"B", ""}, {"C", ""}};
    for (const Case& c : cases) {
        data.getFolderByGUID(named(c.folder)->id);
        ASSERT_EQ(data.currentFolder, named(c.folder)) << c.folder;
        EXPECT_EQ(data.currentFolderParent, c.parent.empty() ? nullptr : named(c.parent)) << c.folder;
        EXPECT_TRUE(data.currentFolder->cards) << c.folder; // a sub-folder without cards gets an empty list
    }
    // The lists made by lookups write as the empty arrays the null lists wrote.
    EXPECT_EQ(data.getSaveDataString(), before);

    // "sA" is the staticID of an existing folder, which shows that lookups go by id alone. A
    // failed lookup must clear both fields instead of leaving the folder found last, or a caller
    // would go on working in the wrong one.
    for (std::string_view unknown : {std::string_view(""), std::string_view("nope"), std::string_view("sA")}) {
        data.getFolderByGUID(unknown);
        EXPECT_EQ(data.currentFolder, nullptr) << unknown;
        EXPECT_EQ(data.currentFolderParent, nullptr) << unknown;
    }
    std::string upper = named("B")->id;
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    for (char& c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    data.getFolderByGUID(upper); // ids compare case-sensitively
    EXPECT_EQ(data.currentFolder, nullptr);
}

TEST_F(LibraryOwnerTest, AddFolderPutsANewRootFolderFirstAndSaves) {
    SaveData& data = startWithSample();
    int saves = 0;
    // Counts the event, which is expected once for each addFolder call.
    data.ON_SAVE_COMPLETE.subscribe([&] { ++saves; });
    data.addFolder("");
    data.addFolder("New");
    EXPECT_EQ(saves, 2);
    // Each new folder goes to the front, so the last one added, "New", comes first. The double
    // space is the empty name between "New" and "A".
    EXPECT_EQ(shape(data.folders), "New  A(A1(A1a) A2) B C"); // the unnamed folder is second
    // Three root folders from the sample plus two new ones. This stops the test before index 1 is
    // read from a list that is too short.
    ASSERT_EQ(data.folders.size(), 5u);
    const Folder& unnamed = *data.folders[1];
    EXPECT_EQ(unnamed.created, "2026-01-01 12:00:00");
    ASSERT_TRUE(unnamed.cards);
    EXPECT_TRUE(unnamed.cards->empty());
    EXPECT_EQ(unnamed.subfolders, nullptr);
    EXPECT_EQ(unnamed.staticID.size(), 32u);
    EXPECT_EQ(unnamed.id.size(), 32u);
    EXPECT_NE(unnamed.id, unnamed.staticID);
    EXPECT_EQ(stored(), data.getSaveDataString());
    // The second folder's object opens directly with "created", so an empty name is left out of
    // the text and not written as an empty string.
    EXPECT_NE(stored()->find(R"(},{"created":"2026-01-01 12:00:00","staticID":")"), std::string::npos);
}

TEST_F(LibraryOwnerTest, DeleteRemovesTheBranchAndOnlyItsOwnPreferenceKeys) {
    SaveData& data = startWithSample();
    // Changed in memory only, after the read. The prefix for this folder's keys is then empty, so
    // its keys are the bare endings such as "_search".
    named("C")->staticID = "";
    // Sets 4 prefixes times 6 endings, 24 keys, before anything is deleted. Keys that start alike,
    // such as "sA_search" and "sA1_search", show whether a deletion reaches too far.
    for (std::string prefix : {"sA", "sA1", "sA1a", ""})
        for (const char* suffix : folderSuffixes)
            plat::Preferences::setInt(prefix + suffix, 1);
    const std::string storedBefore = *stored();

    struct Case {
        std::string folder;
        bool deletePrefs;
        std::string shapeAfter;
    } cases[] = {
        {"A1", true, "A(A2) B C"}, // the branch goes; the sub-folder's keys stay
        {"A2", false, "A B C"},
        {"C", true, "A B"}, // an empty staticID deletes the bare suffixes
    };
    // The cases run on one library and build on each other, so this set grows: {"sA1"} after the
    // first case, unchanged after the second, {"sA1", ""} after the third.
    std::set<std::string> gone;
    for (const Case& c : cases) {
        // Makes B the working folder first, so that the null expected after the deletion shows the
        // deletion cleared it, even though B itself was not deleted.
        data.getFolderByGUID(named("B")->id);
        // Has to be read before the deletion, since the folder can no longer be found by name
        // afterwards.
        std::string staticID = named(c.folder)->staticID;
        EXPECT_TRUE(data.deleteFolderByGUID(named(c.folder)->id, c.deletePrefs)) << c.folder;
        EXPECT_EQ(data.currentFolder, nullptr);
        EXPECT_EQ(shape(data.folders), c.shapeAfter);
        if (c.deletePrefs)
            gone.insert(staticID);
        // Goes through the 24 keys after each case, so a key lost too early or left behind is
        // caught at the case that caused it. After A1 is deleted, "sA1a_search" must still be
        // there although A1a left the tree with it.
        for (std::string prefix : {"sA", "sA1", "sA1a", ""})
            for (const char* suffix : folderSuffixes)
                EXPECT_EQ(plat::Preferences::hasKey(prefix + suffix), !gone.contains(prefix))
                    << c.folder << ": " << prefix + suffix;
    }
    EXPECT_FALSE(data.deleteFolderByGUID("nope", true));
    EXPECT_EQ(shape(data.folders), "A B");
    EXPECT_EQ(stored(), storedBefore); // deleting does not save
}

TEST_F(LibraryOwnerTest, MovingAFolderIsAnInsertOfACopyThenADeleteOfTheOldId) {
    struct Case {
        std::string folder, target; // empty target: end of the root list
        // 0 puts the copy right after the target, 1 inside it and 2 right before it. So C at A
        // with 2 gives "C A(...) B", A at C with 0 gives "B C A(...)", and A2 at B with 1 gives
        // "B(A2)".
        int position;
        std::string shapeAfter;
    } cases[] = {
        {"A2", "B", 1, "A(A1(A1a)) B(A2) C"}, {"C", "A", 2, "C A(A1(A1a) A2) B"},   {"A1a", "B", 0, "A(A1 A2) B A1a C"},
        {"B", "", 1, "A(A1(A1a) A2) C B"},    {"A1", "C", 1, "A(A2) B C(A1(A1a))"}, {"A", "C", 0, "B C A(A1(A1a) A2)"},
        {"A1", "A2", 2, "A(A1(A1a) A2) B C"},
    };
    for (const Case& c : cases) {
        // Starts from the sample text again for each case, so one move does not change the tree
        // the next one expects.
        SaveData& data = startWithSample();
        FolderPtr original = named(c.folder);
        // Kept as a string because the deletion below needs the old id. Between the insert and the
        // delete the tree holds both the folder and its copy, and only the id tells them apart.
        std::string oldId = original->id;
        std::string target = c.target.empty() ? "" : named(c.target)->id;
        // Sets a working folder, so that the null after the insert shows the insert cleared it.
        data.getFolderByGUID(oldId);
        ASSERT_TRUE(data.insertFolderByGUID(target, *original, c.position)) << c.folder;
        EXPECT_EQ(data.currentFolder, nullptr);
        // Preferences are kept here because the copy has the same staticID: deleting the keys with
        // the old record would take them from the moved folder too.
        ASSERT_TRUE(data.deleteFolderByGUID(oldId, false)) << c.folder;
        EXPECT_EQ(shape(data.folders), c.shapeAfter) << c.folder;

        // Finds the copy, since the record with the old id is gone by now. The test still holds
        // the original, so the pointers compared next belong to two live records.
        FolderPtr moved = named(c.folder);
        EXPECT_NE(moved, original);
        EXPECT_NE(moved->id, oldId);
        EXPECT_EQ(moved->id.size(), 32u);
        EXPECT_EQ(moved->staticID, "s" + c.folder);
        EXPECT_EQ(moved->cards, original->cards); // the very same lists
        EXPECT_EQ(moved->subfolders, original->subfolders);
    }
}

TEST_F(LibraryOwnerTest, InsertRefusesItselfItsDescendantsAndUnknownTargetsOrPositions) {
    SaveData& data = startWithSample();
    struct Case {
        std::string folder, target;
        int position;
    } cases[] = {{"A", "A", 1},    {"A", "A", 0}, {"A", "A1a", 1}, {"A", "A1", 2},
                 {"A1", "A1a", 0}, {"B", "A", 3}, {"B", "A", -1},  {"B", "nope", 1}};
    for (const Case& c : cases) {
        // A refused insert clears the working folder as well, so B is set again before each case.
        data.getFolderByGUID(named("B")->id);
        std::string target = c.target == "nope" ? "nope" : named(c.target)->id;
        EXPECT_FALSE(data.insertFolderByGUID(target, *named(c.folder), c.position)) << c.folder << c.target;
        EXPECT_EQ(data.currentFolder, nullptr);
        EXPECT_EQ(shape(data.folders), "A(A1(A1a) A2) B C");
    }
}

TEST_F(LibraryOwnerTest, InsertCardAppendsAFieldByFieldCopy) {
    SaveData& data = startWithSample();
    // The values differ from one another, so two fields swapped in copying would show in the text
    // comparison at the end.
    const Card card{.front = "f",
                    .back = "b",
                    .memo = "m",
                    .bookmarked = true,
                    .colorID = 5,
                    .langF = "en-US",
                    .langB = "ja-JP",
                    .imageUriF = "a.png,0,0,1,0",
                    .imageUriB = "b.png,0.1,0.2,1.5,90",
                    .recordingF = "audio_1.wav",
                    .recordingB = "audio_2.wav"};
    // One card in A2 and two in B. The two accepted inserts below bring the total to 5, and the
    // refused one adds nothing.
    EXPECT_EQ(data.getTotalCards(), 3u);
    // A1a starts without a card list, so the insert has to make one before it can append. B covers
    // the case where the list already exists.
    ASSERT_EQ(named("A1a")->cards, nullptr);
    ASSERT_TRUE(data.insertCardByGUID(named("A1a")->id, card));
    ASSERT_TRUE(data.insertCardByGUID(named("B")->id, card));
    EXPECT_FALSE(data.insertCardByGUID("nope", card));
    EXPECT_EQ(data.getTotalCards(), 5u);

    ASSERT_TRUE(named("A1a")->cards);
    const Card& copy = *named("B")->cards->back();
    EXPECT_NE(&copy, &card);
    // Each insert must make its own card. If both folders shared one, an edit in the first would
    // also change the second.
    EXPECT_NE(named("A1a")->cards->back(), named("B")->cards->back());
    // The cards are compared through the text written for them, so a stored field that was not
    // copied makes the strings differ.
    std::string a, b;
    LibraryDocument::appendCard(a, card);
    LibraryDocument::appendCard(b, copy);
    EXPECT_EQ(a, b);
}

TEST_F(LibraryOwnerTest, SharedFolderAndSingleFolderTexts) {
    SaveData& data = startWithSample();
    // Starts with a bracket already in the string to show that the folder is appended to the
    // caller's text, and that the returned text is that whole string, not just the new part.
    std::string builder = "[";
    std::string whole = data.createSingleFolderJson(*named("A1"), builder);
    EXPECT_EQ(whole, builder);
    // A folder without cards or sub-folders still gets both arrays, written as [] without the
    // space that the full document has after its first bracket.
    EXPECT_EQ(whole, R"([{"name":"A1","created":"2026-01-01 12:00:00","staticID":"sA1","colorID":0,"isPublic":0,)"
                     R"("cards":[],"subfolders":[{"name":"A1a","created":"2026-01-01 12:00:00","staticID":"sA1a",)"
                     R"("colorID":0,"isPublic":0,"cards":[],"subfolders":[]}]})");

    auto document = plat::JsonDocument::parse(R"({"name":"S","shareCode":"X","isPublic":1,"subfolders":[{}]})");
    ASSERT_TRUE(document);
    // A share code in the downloaded text is dropped: "X" goes in and an empty string comes out.
    // The empty object among the sub-folders still counts as a folder.
    FolderPtr shared = data.readDownloadedShareFolder(document->root());
    EXPECT_EQ(shared->shareCode, "");
    EXPECT_EQ(shared->subfolders->size(), 1u);
    EXPECT_EQ(shape(data.folders), "A(A1(A1a) A2) B C"); // the caller adds it
}

TEST_F(LibraryOwnerTest, RefreshReadsTheStoredDocumentAgainWithoutSaving) {
    SaveData& data = startWithSample();
    int saves = 0;
    data.ON_SAVE_COMPLETE.subscribe([&] { ++saves; });
    data.getFolderByGUID(named("B")->id);
    // Shares ownership of the record, so B stays alive when the refresh replaces the tree it
    // belonged to.
    FolderPtr held = data.currentFolder;

    const std::string replaced = R"({"folders":[ {"name":"R"}]})"; // lacks a staticID: the read saves
    put("userdata", replaced);
    ASSERT_TRUE(data.refreshLoadedData());
    EXPECT_EQ(shape(data.folders), "R");
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(data.currentFolder, held); // a read leaves the working folder, which stays a valid record
    EXPECT_EQ(held->name, "B");

    // Taken after the read has added the missing staticID and saved. Reading this text again
    // therefore needs no repair, and the save count stays at 1 in the last check.
    const std::string good = *stored();
    // The closing brackets are missing, so the read fails. The tree in memory must stay as it was,
    // with R, and not become empty or half read.
    put("userdata", R"({"folders":[ {"name":"T","staticID":"t"})");
    EXPECT_FALSE(data.refreshLoadedData());
    EXPECT_EQ(shape(data.folders), "R");
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(stored(), R"({"folders":[ {"name":"T","staticID":"t"})"); // nothing is overwritten
    EXPECT_GE(log.count(plat::LogLevel::Error), 1u);
    put("userdata", good);
    ASSERT_TRUE(data.refreshLoadedData());
    EXPECT_EQ(saves, 1);
}

// A write limit below the new document's size makes the write fail, whoever runs the test.
class FileSizeLimit {
public:
    // Going over the limit sends SIGXFSZ, which ends the process by default. Ignoring it turns the
    // event into a failed write that the code under test can handle. The limit covers the whole
    // process, so it also reaches the writer thread.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved);
        previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        // Lowers only the soft limit. The hard limit stays, so the destructor can raise the soft
        // one again without special rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Lifts the limit before the old signal handling returns, so the signal is never active while
    // the low limit holds.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
    }

private:
    rlimit saved{};
    void (*previous)(int) = nullptr;
};

// Screens change cards in place right after a save while its text is still being made on the writer thread: the
// save keeps the tree as it was when it was made, in what reads see and on disk, and the next save the change.
TEST_F(LibraryOwnerTest, ASaveHoldsTheTreeAsItWasWhenCardsChangeInPlaceRightAfter) {
    SaveData& data = startWithSample();
    CardPtr card = named("B")->cards->at(0);
    // Together the two values mark the state at the time of the save: after the edits below, the
    // tree no longer holds a card with this front that is bookmarked.
    card->front = "saved";
    card->bookmarked = true;
    ASSERT_TRUE(data.saveData());
    card->front = "changed after";
    card->bookmarked = false;
    // Empties the list itself, so a save that copied the cards' fields late, or kept only the
    // list, would lose the card. The test's own pointer keeps the card for the second half.
    named("B")->cards->clear();
    const std::string saved = R"("front":"saved","back":"","memo":"","bookmarked":"True")";
    // Checked before finishSaving: a read must already give the saved state, whether or not the
    // file has been written yet.
    EXPECT_NE(stored()->find(saved), std::string::npos);
    EXPECT_TRUE(data.finishSaving());
    // Reads the file directly, so it only tells something after finishSaving has returned.
    auto onDisk = [&] { return plat::DataFolder::readFile(file("userdata")); };
    EXPECT_NE(onDisk()->find(saved), std::string::npos);

    // B now holds this one card with its later values. The second save must write those, and the
    // text of the first save must be gone from the file.
    named("B")->cards->push_back(card);
    ASSERT_TRUE(data.saveData());
    EXPECT_TRUE(data.finishSaving());
    EXPECT_EQ(onDisk()->find(saved), std::string::npos);
    EXPECT_NE(onDisk()->find(R"("front":"changed after")"), std::string::npos);
    EXPECT_EQ(onDisk(), data.getSaveDataString());
}

TEST_F(LibraryOwnerTest, AFailedSaveKeepsTheOldDocumentAndStillRaisesTheEvent) {
    SaveData& data = startWithSample();
    int saves = 0;
    data.ON_SAVE_COMPLETE.subscribe([&] { ++saves; });
    const std::string before = *stored();

    // The name alone is 4096 bytes, far more than the 16 bytes of room that the limit below leaves
    // over the old document.
    named("B")->name = std::string(4096, 'n');
    {
        FileSizeLimit limit(before.size() + 16);
        data.saveData();
        // The write happens on the writer thread, so its failure shows here and not necessarily in
        // saveData. The wait has to stay inside this block, or the limit could be lifted before
        // the write begins.
        EXPECT_FALSE(data.finishSaving());
    }
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(stored(), before);
    EXPECT_GE(log.count(plat::LogLevel::Error), 1u);
    // A failed write must leave no temporary file behind in the data folder.
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();

    // A folder where the document belongs fails the same way.
    std::filesystem::remove(file("userdata"));
    // With the file removed first, a directory takes its name. The save must fail without removing
    // or replacing it.
    std::filesystem::create_directory(file("userdata"));
    data.saveData();
    EXPECT_FALSE(data.finishSaving());
    EXPECT_EQ(saves, 2);
    EXPECT_TRUE(std::filesystem::is_directory(file("userdata")));

    // Once the directory is gone the next save works, so earlier failures do not block later ones.
    // It also writes the long name that could not be stored before.
    std::filesystem::remove(file("userdata"));
    data.saveData();
    EXPECT_TRUE(data.finishSaving());
    EXPECT_EQ(saves, 3);
    EXPECT_EQ(stored(), data.getSaveDataString());
}

} // namespace
} // namespace vendrel
