// BackupManager: the file work of the daily backups: copying the library document, pruning, listing, restoring.
#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Clock.h"
#include "platform/store/DataFolder.h"
#include "platform/text/Json.h"

namespace vendrel {

// Every operation takes its folders and files as arguments and touches no scene state, so a backup can run on a
// worker thread while frames go on.
class BackupManager {
public:
    static constexpr std::string_view FILE_PREFIX = "backup_data_";
    static constexpr std::string_view LABEL_PREFIX = "Back up ";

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

    // Folders and cards of a library document at every depth; nullopt when it has no "folders" array.
    struct Counts {
        int folders = 0, cards = 0;
    };
    static std::optional<Counts> count(const plat::JsonValue& root);

    // The backups to delete so that the `keep` newest by creation time remain, oldest first.
    static std::vector<std::filesystem::path> toPrune(std::vector<plat::DataFolder::Entry> backups, std::size_t keep);

    // With a name: copies `library` to that backup in `folder` when it reads as a library and no file of that
    // name exists. Then prunes to `keep` and lists what is left.
    static Outcome run(const std::filesystem::path& folder, const std::filesystem::path& library,
                       std::optional<std::string> backupName, std::size_t keep);

    // Writes the backup over `library` (atomically), only when it reads as a library.
    static Restore restore(const std::filesystem::path& folder, std::string_view fileName,
                           const std::filesystem::path& library);
};

} // namespace vendrel
