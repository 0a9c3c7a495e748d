// BackupManager: the file work of the daily backups: copying the library document, pruning, listing, restoring.
#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Clock.h"
#include "platform/store/DataFolder.h"
#include "platform/text/JsonStream.h"

namespace vendrel {

// Every operation takes its folders and files as arguments and touches no scene state, so a backup can run on a
// worker thread while frames go on.
class BackupManager {
public:
    static constexpr std::string_view FILE_PREFIX = "backup_data_";
    static constexpr std::string_view LABEL_PREFIX = "Back up ";
    // The counts of the listed backups, kept beside them so that a start need not read them again: one line per
    // backup, "size modified-ns folders cards name". A backup whose size or modification time differs is counted
    // again.
    static constexpr std::string_view COUNTS_FILE = "backup_counts.txt";

    struct Row {
        std::string fileName; // "backup_data_24-05-01 09-30-00"
        std::string label;    // "Back up 24-05-01 09-30-00"
        int folders = 0, cards = 0;
    };
    struct Outcome {
        bool libraryMissing = false; // there was no library document to copy
        bool copied = false;
        std::vector<Row> rows;        // every backup that reads as a library, in name order
        std::vector<std::string> log; // for the main thread to write
    };
    enum class Restore { Restored, Missing, Unreadable, WriteFailed };

    static std::string fileNameFor(const plat::CivilTime& local);
    static std::string labelFor(std::string_view fileName);
    static std::string fileNameOfLabel(std::string_view label);
    static bool isBackupName(std::string_view fileName) { return fileName.starts_with(FILE_PREFIX); }

    // Folders and cards of a library document at every depth, counted as its tokens pass, without a tree of it;
    // nullopt when it is no library (an object with a "folders" array) or the stream fails.
    struct Counts {
        int folders = 0, cards = 0;
    };
    static std::optional<Counts> count(plat::JsonStream& stream);
    // The same for a file, read in pieces; each piece also goes to `copyTo` when one is given. Nullopt also when
    // the file cannot be read, the copy fails or a stop is requested.
    static std::optional<Counts> countFile(const std::filesystem::path& file, std::stop_token stop,
                                           const plat::DataFolder::Sink* copyTo = nullptr);

    // The backups to delete so that the `keep` newest by creation time remain, oldest first.
    static std::vector<std::filesystem::path> toPrune(std::vector<plat::DataFolder::Entry> backups, std::size_t keep);

    // With a name: copies `library` to that backup in `folder` when it reads as a library and no file of that
    // name exists. Then prunes to `keep` and lists what is left. A stop request ends it within one piece of a
    // file; a backup cut short that way is never left in place, and the listing is then incomplete.
    static Outcome run(const std::filesystem::path& folder, const std::filesystem::path& library,
                       std::optional<std::string> backupName, std::size_t keep, std::stop_token stop = {});

    // Writes the backup over `library` (atomically), only when it reads as a library.
    static Restore restore(const std::filesystem::path& folder, std::string_view fileName,
                           const std::filesystem::path& library);
};

} // namespace vendrel
