// BackupManager: backups are byte copies of the library document, named by their local time.
#include "model/BackupManager.h"

#include <algorithm>
#include <system_error>

#include "model/LibraryDocument.h"
#include "platform/text/Dates.h"

namespace vendrel {
namespace fs = std::filesystem;
namespace {

// Makes, prunes, lists and restores library backups. run works in a fixed order: copy the library
// if a name is given, delete the oldest backups beyond the number to keep, then read the remaining
// files for their rows. Both run and restore pass the source through readLibrary before writing,
// so a document that does not parse as a library replaces neither a backup nor the library.
// Problems come back as outcome values or log lines.
void countFolders(const plat::JsonValue& folders, BackupManager::Counts& counts) {
    for (const plat::JsonValue folder : folders) {
        ++counts.folders;
        counts.cards += int(folder["cards"].size());
        countFolders(folder["subfolders"], counts);
    }
}

// The text when it parses as a library document.
std::optional<std::string> readLibrary(const fs::path& file, BackupManager::Counts* counts = nullptr) {
    std::optional<std::string> text = plat::DataFolder::readFile(file);
    if (!text)
        return std::nullopt;
    auto document = plat::JsonDocument::parse(*text);
    if (!document || !LibraryDocument::isLibrary(document->root()))
        return std::nullopt;
    if (counts)
        *counts = *BackupManager::count(document->root());
    return text;
}

// Files without a backup name are dropped here, which keeps run from pruning or listing other
// files in the folder.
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
    if (!isBackupName(fileName))
        return std::string(fileName);
    return std::string(LABEL_PREFIX) + std::string(fileName.substr(FILE_PREFIX.size()));
}

// Reverses labelFor for backup names by swapping the prefix back; text without the label prefix is
// returned unchanged.
std::string BackupManager::fileNameOfLabel(std::string_view label) {
    if (!label.starts_with(LABEL_PREFIX))
        return std::string(label);
    return std::string(FILE_PREFIX) + std::string(label.substr(LABEL_PREFIX.size()));
}

std::optional<BackupManager::Counts> BackupManager::count(const plat::JsonValue& root) {
    if (!root["folders"].isArray())
        return std::nullopt;
    Counts counts;
    countFolders(root["folders"], counts);
    return counts;
}

std::vector<fs::path> BackupManager::toPrune(std::vector<plat::DataFolder::Entry> backups, std::size_t keep) {
    std::stable_sort(backups.begin(), backups.end(),
                     [](const auto& a, const auto& b) { return a.created < b.created; });
    std::vector<fs::path> prune;
    // The list is oldest first, so the front is pruned. The sum avoids size() - keep, which would
    // wrap round when there are few backups: of 5 with keep 3, positions 0 and 1 go; of 2 with
    // keep 3, none.
    for (std::size_t i = 0; i + keep < backups.size(); ++i)
        prune.push_back(backups[i].path);
    return prune;
}

BackupManager::Outcome BackupManager::run(const fs::path& folder, const fs::path& library,
                                          std::optional<std::string> backupName, std::size_t keep) {
    Outcome outcome;
    std::error_code ec;
    if (backupName) {
        if (!fs::exists(library, ec)) {
            outcome.libraryMissing = true;
        } else if (const std::optional<std::string> text = readLibrary(library); !text) {
            outcome.log.push_back("the library document does not read as a library; no backup made");
        } else if (const auto target = plat::DataFolder::resolveIn(folder, *backupName); !target) {
            outcome.log.push_back("no backup can be named " + *backupName);
        } else if (!fs::exists(*target, ec)) {
            // Writes the text that was just checked rather than reading the file again, so what
            // was parsed is what is stored. When the target already exists this branch is skipped:
            // copied stays false and nothing is logged.
            outcome.copied = plat::DataFolder::writeFileAtomic(*target, *text);
            if (!outcome.copied)
                outcome.log.push_back("the backup " + *backupName + " could not be written");
        }
    }
    // Runs after the copy, so a new backup counts towards keep. It also runs when no backup was
    // made.
    for (const fs::path& old : toPrune(listBackups(folder), keep))
        fs::remove(old, ec); // one that cannot be deleted is left for the next day
    for (const auto& entry : listBackups(folder)) {
        Counts counts;
        // A file that does not read as a library gets no row, though it still took a place in the
        // pruning count.
        if (!readLibrary(entry.path, &counts))
            continue;
        const std::string name = entry.path.filename().string();
        outcome.rows.push_back({name, labelFor(name), counts.folders, counts.cards});
    }
    return outcome;
}

BackupManager::Restore BackupManager::restore(const fs::path& folder, std::string_view fileName,
                                              const fs::path& library) {
    const std::optional<fs::path> file = plat::DataFolder::resolveIn(folder, fileName);
    std::error_code ec;
    // The name test refuses a file that lies in the folder but is not named as a backup.
    if (!file || !isBackupName(fileName) || !fs::exists(*file, ec))
        return Restore::Missing;
    const std::optional<std::string> text = readLibrary(*file);
    if (!text)
        return Restore::Unreadable;
    return plat::DataFolder::writeFileAtomic(library, *text) ? Restore::Restored : Restore::WriteFailed;
}

} // namespace vendrel
