// AutoBackup: the daily check on the main thread; copying, pruning and listing on a worker, so a large library
// never holds a frame up.
#include "library/AutoBackup.h"

#include <chrono>

#include "library/FolderList.h"
#include "model/SaveData.h"
#include "platform/gui/Label.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/store/SaveStore.h"
#include "platform/text/Dates.h"
#include "ui/localisation/LocalisationData.h"
#include "ui/messages/Popup.h"
#include "ui/panels/PanelFade.h"

namespace vendrel {
namespace {

// Runs one job at a time on a worker thread, either a backup followed by a listing or a listing
// alone, and brings the result back to the main thread through a future that update polls. awake
// starts the first job, update starts another once a backup is due, and finishJob records the time
// and rebuilds the rows. A row's name holds the backup's label, and both a restore press and a
// change of language turn that label back into a file name. A restore runs on the main thread,
// after the confirmation, and ends by reading the library again.
void setLabel(const plat::GameObject& row, std::string_view path, std::string text) {
    if (const plat::GameObject* object = row.find(path))
        if (auto* label = object->get<plat::Label>())
            label->setText(std::move(text));
}

// A key without a path gives an empty path, so callers hand on a path in either case.
std::filesystem::path libraryFile(std::string_view key) {
    return plat::SaveStore::pathOf(key).value_or(std::filesystem::path());
}

} // namespace

// The local civil time is turned into a time point, so intervals are measured between wall-clock
// readings, the same kind of time the backup names and the stored time hold.
plat::SystemTime AutoBackup::localNow() {
    return plat::Clock::fromCivil(plat::Clock::current().localCivilNow());
}

void AutoBackup::awake() {
    // The listed times are written the app language's way, so they follow a change of language.
    if (LocalisationData::instance)
        LocalisationData::instance->ON_CHANGE.subscribe(this, [this] {
            for (const auto& row : list)
                if (row)
                    setLabel(*row, "Text datetime", shownDate(BackupManager::fileNameOfLabel(row->name())));
        });
    // Nothing stored means that no backup has been recorded yet, so the first job makes one.
    // Otherwise the first job just lists what is there, and update decides later whether a backup
    // is due.
    const std::optional<std::string> stored = plat::SaveStore::load(TIME_KEY);
    if (!stored) {
        startJob(true);
        return;
    }
    // A time that does not read counts as none: the first frame makes a backup and stores the time again.
    if (const auto time = plat::Dates::parse(plat::DateForm::BackupName, *stored))
        lastBackupTime = plat::Clock::fromCivil(*time);
    startJob(false);
}

void AutoBackup::onDestroy() {
    // Quitting does not wait for the work: a backup cut short is dropped whole, and the next start lists again.
    worker_.request_stop();
    if (worker_.joinable())
        worker_.join();
}

void AutoBackup::update() {
    // A running job blocks the checks below, so two jobs never overlap. get() leaves the future
    // invalid, which is also what makes busy() false again. This part comes before the pause test,
    // so a job that ends while the confirmation is open is still collected.
    if (job_.valid()) {
        if (job_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            finishJob(job_.get());
        return;
    }
    if (pauseCountDown)
        return;
    // With a last backup at 09:00, the test first passes at 09:00 the next day, 86400 seconds
    // later. retryAt_ starts at the epoch, so it holds nothing back until a library was found
    // missing.
    const plat::SystemTime now = localNow();
    if (now >= retryAt_ &&
        (!lastBackupTime || now - *lastBackupTime >= std::chrono::duration<double>(BackupInterval)))
        startJob(true);
}

// Must be called with no job running, because it replaces job_, worker_ and the pending time.
// Without makeBackup the name stays empty and pendingBackupTime_ stays unset, which is how
// finishJob tells a listing from a backup.
void AutoBackup::startJob(bool makeBackup) {
    std::optional<std::string> name;
    if (makeBackup) {
        pendingBackupTime_ = localNow();
        name = BackupManager::fileNameFor(plat::Clock::toCivil(*pendingBackupTime_));
    }
    std::promise<BackupManager::Outcome> outcome;
    // The future is taken before the promise moves into the worker's closure; afterwards the local
    // promise has no state left to give one.
    job_ = outcome.get_future();
    // The paths are worked out here and moved in by value, so the worker touches no member of the
    // component. Assigning to worker_ first joins the former thread, which has already delivered
    // its outcome by then. The closure is mutable because it sets the promise and moves the name
    // out.
    worker_ = std::jthread([outcome = std::move(outcome), folder = plat::DataFolder::path(),
                            library = libraryFile(SaveData::LIBRARY_KEY),
                            name = std::move(name)](std::stop_token stop) mutable {
        outcome.set_value(BackupManager::run(folder, library, std::move(name), MaxBackupsToKeep, std::move(stop)));
    });
}

// The log lines were gathered on the worker and are written here, on the main thread.
void AutoBackup::finishJob(BackupManager::Outcome outcome) {
    for (const std::string& line : outcome.log)
        plat::Log::warning(line);
    if (pendingBackupTime_) {
        if (outcome.libraryMissing) {
            // lastBackupTime stays as it was, so the backup is still due and is tried again after
            // 60 seconds instead of on the next frame.
            retryAt_ = localNow() + std::chrono::seconds(int(RetryWithoutLibrary));
        } else {
            // The time recorded is the one the file is named by, taken when the job started, not
            // when it ended. It is stored in the same form that awake parses.
            lastBackupTime = *pendingBackupTime_;
            plat::SaveStore::save(TIME_KEY, plat::Dates::format(plat::DateForm::BackupName,
                                                                plat::Clock::toCivil(*lastBackupTime)));
        }
        pendingBackupTime_.reset();
    }
    createList(outcome.rows);
}

std::string AutoBackup::shownDate(std::string_view fileName) {
    // A name without the prefix gives an empty stamp; whatever stamp does not parse falls through
    // to the plain label.
    const std::string_view stamp =
        fileName.starts_with(BackupManager::FILE_PREFIX) ? fileName.substr(BackupManager::FILE_PREFIX.size()) : "";
    if (const auto local = plat::Dates::parse(plat::DateForm::BackupName, stamp))
        return plat::Dates::formatForPeople(*local, LocalisationData::icuLocale());
    return BackupManager::labelFor(fileName);
}

void AutoBackup::createList(const std::vector<BackupManager::Row>& rows) {
    if (rows.empty()) {
        plat::Log::info("No backup files found.");
        return;
    }
    for (const auto& row : list)
        if (row)
            row->destroy();
    list.clear();
    if (!cloner.build || !rowParent)
        return;
    for (const BackupManager::Row& backup : rows) {
        plat::GameObject& row = gameObject().scene().instantiate(cloner, rowParent.get());
        // The label is the row's only link to its file: onRestoreBackUpPress and the language
        // handler derive the file name from it, so renaming a row breaks both.
        row.setName(backup.label);
        setLabel(row, "Text datetime", shownDate(backup.fileName));
        setLabel(row, "Text folder count", std::to_string(backup.folders));
        setLabel(row, "Text card count", std::to_string(backup.cards));
        list.emplace_back(&row);
    }
}

// The pause keeps a new backup from starting while the user decides. The file name is copied out
// of the row, so the choice outlives the row if a finishing job rebuilds the list meanwhile.
void AutoBackup::onRestoreBackUpPress(plat::GameObject& row) {
    pauseCountDown = true;
    restoreFile = BackupManager::fileNameOfLabel(row.name());
    if (restoreConfirmationInfo)
        restoreConfirmationInfo->setText(shownDate(restoreFile));
    if (restoreConfirmation)
        restoreConfirmation->show();
}

// The popup closes and the checks resume whether or not the restore succeeded. Clearing
// restoreFile makes a second confirm do nothing.
void AutoBackup::onRestoreConfirm() {
    if (!restoreFile.empty())
        restore(restoreFile);
    restoreFile.clear();
    pauseCountDown = false;
    if (restoreConfirmation)
        restoreConfirmation->close();
}

void AutoBackup::onRestoreCancel() {
    restoreFile.clear();
    pauseCountDown = false;
    if (restoreConfirmation)
        restoreConfirmation->close();
}

bool AutoBackup::restore(const std::string& fileName) {
    SaveData* saveData = SaveData::instance;
    if (!saveData)
        return false;
    using R = BackupManager::Restore;
    switch (BackupManager::restore(plat::DataFolder::path(), fileName, libraryFile(saveData->libraryKey()))) {
    case R::Missing:
        return false;
    case R::Unreadable:
        plat::Log::error("Error restoring backup: " + fileName + " does not read as a library");
        return false;
    case R::WriteFailed:
        plat::Log::error("Error restoring backup: the library document could not be written");
        return false;
    case R::Restored:
        break;
    }
    // Memory still holds the former library after the copy, so it is read again before the folder
    // list is refreshed from it.
    if (!saveData->refreshLoadedData()) {
        plat::Log::error("Error restoring backup: the restored document could not be read");
        return false;
    }
    if (library::FolderList::instance)
        library::FolderList::instance->refreshList();
    return true;
}

void AutoBackup::openPanel() {
    if (auto* fade = gameObject().get<PanelFade>())
        fade->open();
}

void AutoBackup::closePanel() {
    if (auto* fade = gameObject().get<PanelFade>())
        fade->close();
}

} // namespace vendrel
