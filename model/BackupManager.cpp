// BackupManager: backups are byte copies of the library document, named by their local time.
#include "model/BackupManager.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <map>
#include <system_error>

#include "platform/store/FileWriter.h"
#include "platform/text/Dates.h"

namespace vendrel {
namespace fs = std::filesystem;
namespace {

using Token = plat::JsonStream::Token;
using Counts = BackupManager::Counts;

// Inside an open container the end of the document is as much an error as a parse failure. The
// loops below leave normally only on End, so each tests this first.
bool failed(Token token) {
    return token == Token::Failed || token == Token::Done;
}

// The items of the array just opened; containers among them are read past.
bool countItems(plat::JsonStream& stream, int& items) {
    for (Token token = stream.next(); token != Token::End; token = stream.next()) {
        if (failed(token))
            return false;
        ++items;
        // A nested container must be read past as a whole, or its End would be taken for the end
        // of this array. The array [1, {"a": []}, null] counts 3 items.
        if ((token == Token::Object || token == Token::Array) && !stream.skipContainer())
            return false;
    }
    return true;
}

// Declared ahead because countFolder and countFolders call each other, one level of the tree at a
// time.
bool countFolders(plat::JsonStream& stream, Counts& counts);

// The members of a folder object just opened: its cards and, at every depth, its sub-folders.
bool countFolder(plat::JsonStream& stream, Counts& counts) {
    for (Token token = stream.next(); token != Token::End; token = stream.next()) {
        if (failed(token))
            return false;
        // A plain value is a single token, so there is nothing more to read before the next
        // member.
        if (token != Token::Object && token != Token::Array)
            continue;
        bool read = true;
        // The key is looked at before the stream moves on. A "cards" or "subfolders" member that
        // is an object instead of an array adds nothing and is skipped like any other.
        if (token == Token::Array && stream.key() == "cards")
            read = countItems(stream, counts.cards);
        else if (token == Token::Array && stream.key() == "subfolders")
            read = countFolders(stream, counts);
        else
            read = stream.skipContainer();
        if (!read)
            return false;
    }
    return true;
}

// Every item of a folder array counts as a folder, whatever it holds.
bool countFolders(plat::JsonStream& stream, Counts& counts) {
    for (Token token = stream.next(); token != Token::End; token = stream.next()) {
        if (failed(token))
            return false;
        ++counts.folders;
        // Counts add up in the one object passed down through every level. For
        // [{"cards":[1,2],"subfolders":[{"cards":[3]}]}] the outer item makes 1 folder and 2
        // cards, and the inner one brings that to 2 folders and 3 cards.
        const bool read = token == Token::Object  ? countFolder(stream, counts)
                          : token == Token::Array ? stream.skipContainer()
                                                  : true;
        if (!read)
            return false;
    }
    return true;
}

// What the counts file says of one backup, and what it is known by.
struct Known {
    // Size and change time must both still match the file before run reuses the counts, so a
    // backup that was rewritten is read again.
    std::uintmax_t size = 0;
    long long modified = 0;
    Counts counts;
};

long long nanosecondsOf(plat::SystemTime time) {
    // Kept as a whole number so that the time written to the counts file compares equal when read
    // back.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
}

template <class Number> bool readNumber(std::string_view& line, Number& value) {
    // Takes one number and the single space after it off the front of the line. "1200 5 3 40 name"
    // gives 1200 and leaves "5 3 40 name". A number that overflows, or that has no space after it,
    // fails and leaves the line as it was.
    const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
    if (ec != std::errc() || end == line.data() + line.size() || *end != ' ')
        return false;
    line.remove_prefix(std::size_t(end - line.data()) + 1);
    return true;
}

// A line that does not read is left out: that backup is counted again.
std::map<std::string, Known, std::less<>> readKnown(const fs::path& folder) {
    std::map<std::string, Known, std::less<>> known;
    const auto file = plat::DataFolder::resolveIn(folder, BackupManager::COUNTS_FILE);
    const std::optional<std::string> text = file ? plat::DataFolder::readFile(*file, 1 << 20) : std::nullopt;
    // Without a readable counts file the map is empty, and run works out the counts afresh.
    if (!text)
        return known;
    std::string_view rest = *text;
    while (!rest.empty()) {
        // The last line may lack its newline: find then returns npos, and the two min calls keep
        // both the cut and the advance within the text.
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        Known entry;
        // The fields are read in the order knownText writes them, each call moving the line on.
        // What is left after the fourth number is the file name, and a later line for the same
        // name replaces an earlier one.
        if (readNumber(line, entry.size) && readNumber(line, entry.modified) &&
            readNumber(line, entry.counts.folders) && readNumber(line, entry.counts.cards) &&
            BackupManager::isBackupName(line))
            known.insert_or_assign(std::string(line), entry);
    }
    return known;
}

std::string knownText(const std::vector<std::pair<plat::DataFolder::Entry, Counts>>& listed) {
    std::string text;
    // The name goes last because readKnown takes the rest of the line as the name, spaces and all.
    // The order of the fields must change in both functions together.
    for (const auto& [entry, counts] : listed)
        text += std::to_string(entry.size) + ' ' + std::to_string(nanosecondsOf(entry.modified)) + ' ' +
                std::to_string(counts.folders) + ' ' + std::to_string(counts.cards) + ' ' +
                entry.path.filename().string() + '\n';
    return text;
}

std::vector<plat::DataFolder::Entry> listBackups(const fs::path& folder) {
    std::vector<plat::DataFolder::Entry> backups = plat::DataFolder::list(folder);
    std::erase_if(backups, [](const auto& e) { return !BackupManager::isBackupName(e.path.filename().string()); });
    return backups;
}

} // namespace

std::string BackupManager::fileNameFor(const plat::CivilTime& local) {
    return std::string(FILE_PREFIX) + plat::Dates::format(plat::DateForm::BackupName, local);
}

std::string BackupManager::labelFor(std::string_view fileName) {
    // A name that is not a backup's comes back unchanged. For a backup only the prefix is
    // exchanged, which fileNameOfLabel undoes, so a label chosen in a list leads back to its file.
    if (!isBackupName(fileName))
        return std::string(fileName);
    return std::string(LABEL_PREFIX) + std::string(fileName.substr(FILE_PREFIX.size()));
}

std::string BackupManager::fileNameOfLabel(std::string_view label) {
    if (!label.starts_with(LABEL_PREFIX))
        return std::string(label);
    return std::string(FILE_PREFIX) + std::string(label.substr(LABEL_PREFIX.size()));
}

std::optional<Counts> BackupManager::count(plat::JsonStream& stream) {
    if (stream.next() != Token::Object)
        return std::nullopt;
    std::optional<Counts> counts; // of the last "folders" member, as a tree of the document would hold it
    for (Token token = stream.next(); token != Token::End; token = stream.next()) {
        if (failed(token))
            return std::nullopt;
        // A repeated "folders" member discards the earlier counts, even when the later one is not
        // an array: {"folders":[{}],"folders":null} ends with no counts. An empty array is
        // different and gives a valid 0 folders and 0 cards.
        const bool folders = stream.key() == "folders";
        if (folders)
            counts.reset();
        if (token == Token::Array && folders) {
            counts.emplace();
            if (!countFolders(stream, *counts))
                return std::nullopt;
        } else if ((token == Token::Object || token == Token::Array) && !stream.skipContainer()) {
            return std::nullopt;
        }
    }
    // Anything but the end of the document after the root object is refused, so a file with
    // trailing data does not pass as a library.
    if (stream.next() != Token::Done)
        return std::nullopt;
    return counts;
}

std::optional<Counts> BackupManager::countFile(const fs::path& file, std::stop_token stop,
                                               const plat::DataFolder::Sink* copyTo) {
    std::optional<plat::DataFolder::Reader> reader = plat::DataFolder::openToRead(file);
    if (!reader)
        return std::nullopt;
    // The parser pulls its bytes through this function, so one read of the file serves both the
    // count and the copy. A stop request or a sink that refuses a piece returns -1 to break off
    // the reading.
    plat::JsonStream stream([&](char* into, std::size_t room) -> std::ptrdiff_t {
        if (stop.stop_requested())
            return -1;
        const std::ptrdiff_t got = reader->read(into, room);
        const std::string_view piece(into, got > 0 ? std::size_t(got) : 0);
        if (copyTo && !piece.empty() && !(*copyTo)({&piece, 1}))
            return -1;
        return got;
    });
    return count(stream);
}

std::vector<fs::path> BackupManager::toPrune(std::vector<plat::DataFolder::Entry> backups, std::size_t keep) {
    // Oldest first, by creation time; the list is a copy, so the caller's order is untouched.
    std::stable_sort(backups.begin(), backups.end(),
                     [](const auto& a, const auto& b) { return a.created < b.created; });
    std::vector<fs::path> prune;
    // Written as i + keep because size() - keep would wrap when there are fewer backups than are
    // kept. With 12 backups and keep 10 the two oldest go; with 3 none do.
    for (std::size_t i = 0; i + keep < backups.size(); ++i)
        prune.push_back(backups[i].path);
    return prune;
}

BackupManager::Outcome BackupManager::run(const fs::path& folder, const fs::path& library,
                                          std::optional<std::string> backupName, std::size_t keep,
                                          std::stop_token stop) {
    Outcome outcome;
    std::error_code ec;
    std::optional<Counts> copiedCounts;
    // Without a name no copy is made, but pruning and counting still run. A backup that already
    // exists under the name is left as it is. The copy comes before the pruning so that it counts
    // among those kept.
    if (backupName) {
        if (!fs::exists(library, ec)) {
            outcome.libraryMissing = true;
        } else if (const auto target = plat::DataFolder::resolveIn(folder, *backupName); !target) {
            outcome.log.push_back("no backup can be named " + *backupName);
        } else if (!fs::exists(*target, ec)) {
            // Copied and checked in one pass; the copy takes the backup's name only when it read as a library.
            plat::StoreError error = plat::StoreError::None;
            outcome.copied = plat::DataFolder::writeStreamed(
                *target,
                [&](const plat::DataFolder::Sink& sink) {
                    copiedCounts = countFile(library, stop, &sink);
                    return copiedCounts.has_value();
                },
                &error);
            // The count can succeed and the write still fail afterwards; counts of a copy that was
            // not kept must not be used below.
            if (!outcome.copied)
                copiedCounts.reset();
            // A write error and an unreadable library are logged apart, and a copy broken off by a
            // stop request is not logged as a bad library.
            if (error != plat::StoreError::None)
                outcome.log.push_back("the backup " + *backupName + " could not be written");
            else if (!outcome.copied && !stop.stop_requested())
                outcome.log.push_back("the library document does not read as a library; no backup made");
        }
    }
    for (const fs::path& old : toPrune(listBackups(folder), keep))
        fs::remove(old, ec); // one that cannot be deleted is left for the next day
    const auto known = readKnown(folder);
    std::vector<std::pair<plat::DataFolder::Entry, Counts>> listed;
    bool changed = false;
    // Listed again after the pruning, so deleted backups get no row.
    for (const auto& entry : listBackups(folder)) {
        if (stop.stop_requested())
            return outcome; // cut short: what is known stays as it was
        const std::string name = entry.path.filename().string();
        const auto found = known.find(name);
        std::optional<Counts> counts;
        // The cheapest source is tried first: remembered counts, then those of the copy just made,
        // then a full read of the file.
        if (found != known.end() && found->second.size == entry.size &&
            found->second.modified == nanosecondsOf(entry.modified))
            counts = found->second.counts;
        else if (name == backupName && copiedCounts)
            counts = copiedCounts; // the copy just made was counted as it was written
        else
            counts = countFile(entry.path, stop);
        // A backup that cannot be counted gets no row and no line in the counts file, so the next
        // run tries it again.
        if (!counts)
            continue;
        // The test against end() must stay first, since the others read through the iterator.
        changed |= found == known.end() || found->second.counts.folders != counts->folders ||
                   found->second.counts.cards != counts->cards || found->second.size != entry.size ||
                   found->second.modified != nanosecondsOf(entry.modified);
        listed.emplace_back(entry, *counts);
        outcome.rows.push_back({name, labelFor(name), counts->folders, counts->cards});
    }
    // The sizes are compared as well because a removed backup sets no flag: with 10 remembered and
    // 8 left unchanged, `changed` is false but the file still has two lines to lose.
    if (changed || listed.size() != known.size())
        if (const auto file = plat::DataFolder::resolveIn(folder, COUNTS_FILE))
            plat::DataFolder::writeFileAtomic(*file, knownText(listed)); // a failure only costs a count next start
    return outcome;
}

BackupManager::Restore BackupManager::restore(const fs::path& folder, std::string_view fileName,
                                              const fs::path& library) {
    const std::optional<fs::path> file = plat::DataFolder::resolveIn(folder, fileName);
    std::error_code ec;
    // A name that does not resolve, is not a backup's or has no file behind it ends here, before
    // the library or its queued saves are touched.
    if (!file || !isBackupName(fileName) || !fs::exists(*file, ec))
        return Restore::Missing;
    // Checked and copied in one pass: the library is replaced only when the whole backup read as a library.
    plat::FileWriter::cancel(library); // the backup is newer than any save still queued for the library
    plat::StoreError error = plat::StoreError::None;
    // The empty stop token can never be triggered, so a restore is not broken off halfway by a
    // stop request.
    const bool restored = plat::DataFolder::writeStreamed(
        library, [&](const plat::DataFolder::Sink& sink) { return countFile(*file, {}, &sink).has_value(); }, &error);
    if (restored)
        return Restore::Restored;
    // No store error means the write was given up because countFile refused the backup; any other
    // value means the writing itself failed.
    return error == plat::StoreError::None ? Restore::Unreadable : Restore::WriteFailed;
}

} // namespace vendrel
