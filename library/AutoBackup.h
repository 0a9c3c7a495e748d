// AutoBackup: once a day a copy of the library document, the newest five kept, listed on the backups panel, from
// which one can be restored after a confirmation.
#pragma once
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "model/BackupManager.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/MethodTable.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Template.h"

namespace plat {
class Label;
}

namespace vendrel {

class Popup;

class AutoBackup : public plat::Component {
public:
    static constexpr double BackupInterval = 86400.0;
    static constexpr int MaxBackupsToKeep = 5;
    static constexpr double RetryWithoutLibrary = 60.0; // seconds until a missing library document is looked for again
    static constexpr std::string_view TIME_KEY = "LastBackupTime.txt";

    // Scene values.
    plat::Template cloner; // a row with "Text datetime", "Text folder count", "Text card count" and a restore button
    plat::Ref<plat::GameObject> rowParent;
    plat::Ref<Popup> restoreConfirmation;
    plat::Ref<plat::Label> restoreConfirmationInfo;

    // Run-time state. Times are local wall-clock times.
    std::optional<plat::SystemTime> lastBackupTime; // none until a backup time is known: the next check makes one
    bool pauseCountDown = false;               // while the restore confirmation is open
    std::vector<plat::Ref<plat::GameObject>> list;
    std::string restoreFile;                   // the backup the open confirmation would restore

    void onRestoreBackUpPress(plat::GameObject& row);
    void onRestoreConfirm();
    void onRestoreCancel();
    void openPanel();
    void closePanel();
    // Copies the backup over the library document and reads the library again; false (logged) when the backup is
    // missing or does not read, and then the library is unchanged.
    bool restore(const std::string& fileName);
    // Whether a backup or a listing is running on its worker.
    bool busy() const { return job_.valid(); }

    static void methods(plat::MethodTable<AutoBackup>& t) {
        t.add("onRestoreConfirm", &AutoBackup::onRestoreConfirm);
        t.add("onRestoreCancel", &AutoBackup::onRestoreCancel);
        t.add("openPanel", &AutoBackup::openPanel);
        t.add("closePanel", &AutoBackup::closePanel);
    }

protected:
    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    static plat::SystemTime localNow();
    void startJob(bool makeBackup);
    void finishJob(BackupManager::Outcome outcome);
    void createList(const std::vector<BackupManager::Row>& rows);
    // A backup's time as the app language writes dates; the stored label when the name holds no time.
    static std::string shownDate(std::string_view fileName);

    std::future<BackupManager::Outcome> job_;
    std::jthread worker_; // stopped and joined when the component goes, within one piece of a file
    std::optional<plat::SystemTime> pendingBackupTime_; // the time the running job's backup is named by
    plat::SystemTime retryAt_{};                         // no check before this time
};

} // namespace vendrel
