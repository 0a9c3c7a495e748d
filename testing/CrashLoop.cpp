// CrashLoop: fork, save in a loop, SIGKILL, then the checks of a fresh start.
#include "testing/CrashLoop.h"

#include <csignal>
#include <cstdint>
#include <sqlite3.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "model/LibraryDocument.h"
#include "model/SaveData.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/store/DataFolder.h"
#include "platform/store/Preferences.h"
#include "platform/text/Json.h"

namespace vendrel::testing {
namespace fs = std::filesystem;

namespace {

// Tests that a process killed while saving leaves data the next start can use. killOnce forks a
// child that adds and saves cards without end, telling each coming count through a pipe; the
// parent kills it, reads the counts and has inspect check the folder. The stored cards must number
// at least the floor, found in earlier rounds, and at most the ceiling, the highest count told.
// stored_ carries the floor between rounds, so rounds must share one object and folder. The card
// text made here names the card's position, which exposes lost or swapped cards.
std::string cardText(std::size_t index) {
    return "card " + std::to_string(index);
}

// Opened as the next start opens it, read-write, so a write-ahead log the killed process left is recovered first.
bool preferencesIntact(const fs::path& file) {
    sqlite3* db = nullptr;
    bool ok = false;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        // Waits up to 2000 ms for a lock held elsewhere before the check fails.
        sqlite3_busy_timeout(db, 2000);
        sqlite3_stmt* check = nullptr;
        // SQLite answers with a single row "ok" for a sound database and with descriptions of the
        // damage otherwise, so the first row is enough.
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW)
            ok = std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
        // Must come before the close, which refuses while a statement is open; a null statement is
        // accepted.
        sqlite3_finalize(check);
    }
    // Needed after a failed open too, since SQLite usually hands out a handle even then.
    sqlite3_close(db);
    return ok;
}

CrashLoop::Outcome failed(std::string problem) {
    CrashLoop::Outcome outcome;
    outcome.problem = std::move(problem);
    return outcome;
}

} // namespace

// Does not return: it loops until the parent's SIGKILL or a failed write to the pipe, so the child
// never reaches the parent's code in killOnce.
void CrashLoop::runChild(int report) {
    plat::Log::setSink([](plat::LogLevel, std::string_view) {});
    plat::DataFolder::open(folder_);
    plat::Preferences::open(folder_ / "preferences.sqlite");
    plat::Scene scene;
    SaveData* data = nullptr;
    scene.load([&](plat::Scene& s) { data = &s.create("core").add<SaveData>(); });
    // Only the first round on an empty folder adds one; later rounds go on growing the stored
    // folder.
    if (data->folders.empty())
        data->addFolder("Growing");
    CardList& cards = *data->folders.front()->cards;
    for (;;) {
        // The count is told before the save is asked for, so the parent knows the most that may be stored.
        const std::uint64_t next = cards.size() + 1;
        // A pipe takes so small a write whole, so a kill cannot leave half a count. _exit skips
        // the exit handlers and buffers copied from the parent.
        if (::write(report, &next, sizeof next) != sizeof next)
            ::_exit(1);
        auto card = std::make_shared<Card>();
        // Read before the push, so the number is the card's position: the first card is "card 0"
        // while the count told for it is 1.
        card->front = cardText(cards.size());
        card->back = "back";
        card->memo = "";
        cards.push_back(std::move(card));
        data->saveData();
        plat::Preferences::setInt("cards", int(next));
    }
}

CrashLoop::Outcome CrashLoop::killOnce(std::chrono::microseconds delay) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return failed("no pipe");
    // The child's work cannot change this, as fork gives it its own copy of the object.
    const std::size_t floor = stored_;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        runChild(pipeFds[1]);
    }
    ::close(pipeFds[1]);
    if (child < 0) {
        ::close(pipeFds[0]);
        return failed("no child");
    }
    std::this_thread::sleep_for(delay);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0); // reaped, so its process id is free and its temporary files stale
    // Starts at the floor, for a child killed before it told any count.
    std::size_t ceiling = floor;
    std::uint64_t told = 0;
    // Counts already in the pipe outlive the child, and the loop ends because both write ends are
    // closed. A floor of 12 with 13, 14 and 15 told gives a ceiling of 15.
    while (::read(pipeFds[0], &told, sizeof told) == sizeof told)
        ceiling = std::max<std::size_t>(ceiling, told);
    ::close(pipeFds[0]);
    return inspect(floor, ceiling);
}

CrashLoop::Outcome CrashLoop::inspect(std::size_t floor, std::size_t ceiling) {
    Outcome outcome;
    outcome.floor = floor;
    outcome.ceiling = ceiling;
    plat::DataFolder::open(folder_); // the next start: lock, then clean-up
    // Counted after the open, so only files that its clean-up left behind are found.
    for (const auto& entry : fs::directory_iterator(folder_))
        outcome.temporaryFilesLeft +=
            plat::DataFolder::temporaryFileOwner(entry.path().filename().string()).has_value();
    // Lets go of the folder so the next round's child can open it.
    plat::DataFolder::unlock();
    outcome.preferencesIntact =
        !fs::exists(folder_ / "preferences.sqlite") || preferencesIntact(folder_ / "preferences.sqlite");

    auto text = plat::DataFolder::readFile(folder_ / "userdata");
    auto document = text ? plat::JsonDocument::parse(*text) : std::nullopt;
    if (document && LibraryDocument::isLibrary(document->root())) {
        plat::JsonValue cards = document->root()["folders"].at(0)["cards"];
        outcome.readable = true;
        outcome.cards = cards.size();
        // One wrong card makes the whole library unreadable, and later matches cannot undo that.
        for (std::size_t i = 0; i < cards.size(); ++i)
            outcome.readable = outcome.readable && cards.at(i)["front"].text() == cardText(i);
    } else if (!text && floor == 0) {
        outcome.readable = true; // killed before its first save: nothing stored is the old state
    }

    // Tested first, because the card count means little when the library does not read. Only the
    // first problem found is told.
    if (!outcome.readable)
        outcome.problem = "the stored library does not read, or its cards are out of order";
    else if (outcome.cards < floor)
        outcome.problem =
            "the stored library lost cards: " + std::to_string(outcome.cards) + " < " + std::to_string(floor);
    else if (outcome.cards > ceiling)
        outcome.problem = "the stored library holds more than was saved";
    else if (!outcome.preferencesIntact)
        outcome.problem = "the preferences fail their integrity check";
    else if (outcome.temporaryFilesLeft > 0)
        outcome.problem = std::to_string(outcome.temporaryFilesLeft) + " temporary files left after a start";
    // Cards once found must still be there next round: 15 found now makes 15 the next floor, and a
    // poorer result never lowers it.
    stored_ = std::max(stored_, outcome.cards);
    return outcome;
}

} // namespace vendrel::testing
