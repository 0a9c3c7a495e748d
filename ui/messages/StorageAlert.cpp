// ui/messages/StorageAlert.cpp — the texts of the storage messages, put together from localised sentences and reasons.
#include "ui/messages/StorageAlert.h"

#include "platform/store/DataFolder.h"
#include "ui/localisation/LocalisationData.h"
#include "ui/messages/ErrorMessageUI.h"

namespace vendrel {
namespace {

using Failure = SaveData::SaveFailure;

// Builds the storage texts by looking up a localised sentence and putting a reason or a name into
// its placeholder, then hands them to the message box. At start-up one message gathers all that
// SaveData found while loading. After that, the save-failed event leads to a message only when the
// failure is news to the user. SaveData holds the facts, while shown_ and writtenWhenShown_ hold
// what the user has already been told.
std::string withPlaceholder(std::string_view key, std::string_view placeholder, std::string_view value) {
    std::string text = LocalisationData::get(key);
    // Only the first occurrence is replaced. A translation that lacks the placeholder comes back
    // unchanged, without the value.
    if (std::size_t at = text.find(placeholder); at != std::string::npos)
        text.replace(at, placeholder.size(), value);
    return text;
}

std::string reason(plat::StoreError error) {
    switch (error) {
    case plat::StoreError::NoPermission:
        return LocalisationData::get("storageReasonNoPermission");
    case plat::StoreError::DiskFull:
        return LocalisationData::get("storageReasonDiskFull");
    case plat::StoreError::NotAFile:
    case plat::StoreError::NotFound:
        return LocalisationData::get("storageReasonNotAFile");
    case plat::StoreError::TooLarge:
        return LocalisationData::get("storageReasonTooLarge");
    // These values have no sentence of their own and leave the switch for the general reason
    // below.
    case plat::StoreError::None:
    case plat::StoreError::Locked:
    case plat::StoreError::Failed:
        break;
    }
    return LocalisationData::get("storageReasonFailed");
}

// Save failures are mapped onto store errors so that both kinds share one set of sentences.
// TooDeep has no matching store error here and gets its own text.
std::string reason(Failure failure) {
    switch (failure) {
    case Failure::NoPermission:
        return reason(plat::StoreError::NoPermission);
    case Failure::DiskFull:
        return reason(plat::StoreError::DiskFull);
    case Failure::NotAFile:
        return reason(plat::StoreError::NotAFile);
    case Failure::TooLarge:
        return reason(plat::StoreError::TooLarge);
    case Failure::TooDeep:
        return LocalisationData::get("storageReasonTooDeep");
    // OpenElsewhere and LoadRefused would also end here, but saveFailedMessage answers both before
    // it asks for a reason.
    default:
        return reason(plat::StoreError::Failed);
    }
}

void append(std::string& message, const std::string& sentence) {
    // The line break goes only between sentences, so a message never starts with an empty line.
    if (!message.empty())
        message += "\n";
    message += sentence;
}

} // namespace

std::string StorageAlert::startupMessage(const SaveData& data) {
    // A second instance gets this sentence alone, whatever else SaveData reports.
    if (plat::DataFolder::lockState() == plat::DataFolder::LockState::HeldElsewhere)
        return LocalisationData::get("libraryAlreadyOpen");
    std::string message;
    if (data.loadError != plat::StoreError::None)
        append(message, withPlaceholder("libraryNotRead", "<reason>", reason(data.loadError)));
    else if (!data.unreadableDocumentName.empty())
        append(message, withPlaceholder("libraryUnreadable", "<name>", data.unreadableDocumentName));
    // The "missing" wording is for a backup loaded with no read error and no unreadable document.
    // With an unreadable document the text is libraryUnreadable, a line break, then
    // libraryBackupLoaded.
    if (data.recovery == SaveData::Recovery::RestoredFromBackup)
        append(message, withPlaceholder(data.unreadableDocumentName.empty() && data.loadError == plat::StoreError::None
                                            ? "libraryMissingBackupLoaded"
                                            : "libraryBackupLoaded",
                                        "<name>", data.restoredBackupName));
    else if (data.recovery == SaveData::Recovery::StartedEmpty)
        append(message, LocalisationData::get("libraryNoBackup"));
    if (data.loadError != plat::StoreError::None)
        return message; // nothing is saved this run, which the first sentence says
    // A failed save comes before the start-up write error, so at most one of the two is added.
    if (data.lastSaveFailure != Failure::None)
        append(message, saveFailedMessage(data.lastSaveFailure));
    else if (data.startupWriteError != plat::StoreError::None)
        append(message, withPlaceholder("dataFolderNotWritable", "<reason>", reason(data.startupWriteError)));
    return message;
}

std::string StorageAlert::saveFailedMessage(Failure failure) {
    if (failure == Failure::OpenElsewhere)
        return LocalisationData::get("libraryAlreadyOpen");
    // A SaveFailure carries no store error, so the general reason stands in; startupMessage gives
    // the precise one from loadError.
    if (failure == Failure::LoadRefused)
        return withPlaceholder("libraryNotRead", "<reason>", reason(Failure::Failed));
    return withPlaceholder("saveFailed", "<reason>", reason(failure));
}

void StorageAlert::start() {
    SaveData* data = SaveData::instance;
    if (!data)
        return;
    data->ON_SAVE_FAILED.subscribe(this, &StorageAlert::onSaveFailed);
    // startupMessage covers this failure, so it counts as shown, and the same failure stays quiet
    // while no save has written.
    shown_ = data->lastSaveFailure;
    if (std::string message = startupMessage(*data); !message.empty())
        show(message);
}

void StorageAlert::onSaveFailed() {
    const Failure failure = SaveData::instance->lastSaveFailure;
    const int written = SaveData::instance->writtenSaves;
    // Say DiskFull was shown at 3 written saves: another DiskFull at 3 is silent, but at 4 it is
    // shown again. A different failure is shown at any count.
    if (failure == shown_ && written == writtenWhenShown_)
        return;
    shown_ = failure;
    writtenWhenShown_ = written;
    // Refusals for the whole run were told at start; each is told again only after a save that wrote.
    show(saveFailedMessage(failure));
}

void StorageAlert::show(const std::string& message) {
    if (ErrorMessageUI::instance)
        ErrorMessageUI::instance->show(message, "");
}

} // namespace vendrel
