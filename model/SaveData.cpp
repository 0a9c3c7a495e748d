// SaveData: start-up with recovery of an unreadable document, depth-first tree operations by id, and the save.
#include "model/SaveData.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "model/LibraryDocument.h"
#include "model/LibrarySnapshot.h"
#include "platform/scene/Log.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Time.h"
#include "platform/store/DataFolder.h"
#include "platform/store/FileWriter.h"
#include "platform/store/Preferences.h"
#include "platform/store/SaveStore.h"
#include "platform/text/Dates.h"
#include "platform/text/JsonStream.h"

namespace vendrel {
namespace fs = std::filesystem;

SaveData* SaveData::instance = nullptr;

namespace {

constexpr std::string_view backupPrefix = "backup_data_";
// After a save that copied only marked runs, this many cards of the others are compared with the records per frame.
constexpr std::size_t cardsComparedPerFrame = 4000;
constexpr std::string_view unreadablePrefix = "userdata.unreadable-";
constexpr std::array<std::string_view, 6> folderPreferenceSuffixes = {"_search",     "_shuffle",   "_bookmarks",
                                                                      "_backsfirst", "_fliporder", "_alphabetical"};

bool containsFolder(const FolderList& list, std::string_view id) {
    for (const FolderPtr& folder : list)
        if (folder->id == id || (folder->subfolders && containsFolder(*folder->subfolders, id)))
            return true;
    return false;
}

SaveData::SaveFailure failureOf(plat::StoreError error) {
    switch (error) {
    case plat::StoreError::None:
        return SaveData::SaveFailure::None;
    case plat::StoreError::NoPermission:
        return SaveData::SaveFailure::NoPermission;
    case plat::StoreError::DiskFull:
        return SaveData::SaveFailure::DiskFull;
    case plat::StoreError::NotAFile:
        return SaveData::SaveFailure::NotAFile;
    case plat::StoreError::TooLarge:
        return SaveData::SaveFailure::TooLarge;
    case plat::StoreError::Locked:
        return SaveData::SaveFailure::OpenElsewhere;
    case plat::StoreError::NotFound:
    case plat::StoreError::Failed:
        break;
    }
    return SaveData::SaveFailure::Failed;
}

bool hasSubfolders(const Folder& folder) {
    return folder.subfolders && !folder.subfolders->empty();
}

// Backup files of the data folder that the reader could take, newest first by the time in their names; names that
// hold no time come last, newest first by the file's creation time. Links, folders and files over the reader's
// limit are left out without being opened.
std::vector<fs::path> backupsNewestFirst() {
    struct Backup {
        fs::path path;
        bool named;
        plat::SystemTime taken;
    };
    std::vector<Backup> backups;
    for (const plat::DataFolder::Entry& entry : plat::DataFolder::list(plat::DataFolder::path())) {
        std::string name = entry.path.filename().string();
        if (!name.starts_with(backupPrefix) || entry.size > plat::JsonLimits::maxBytes)
            continue;
        auto named = plat::Dates::parse(plat::DateForm::BackupName, std::string_view(name).substr(backupPrefix.size()));
        backups.push_back({entry.path, named.has_value(), named ? plat::Clock::fromCivil(*named) : entry.created});
    }
    std::stable_sort(backups.begin(), backups.end(),
                     [](const Backup& a, const Backup& b) { return a.named != b.named ? a.named : a.taken > b.taken; });
    std::vector<fs::path> paths;
    for (Backup& backup : backups)
        paths.push_back(std::move(backup.path));
    return paths;
}

// A name beside the stored document that no backup rule lists or prunes; a second failure in the
// same second gets a counter rather than replacing the first.
fs::path unreadableName(const fs::path& folder) {
    std::string base = std::string(unreadablePrefix) + plat::Dates::nowText(plat::DateForm::FileStamp);
    fs::path candidate = folder / base;
    std::error_code ec;
    for (int n = 2; fs::exists(candidate, ec); ++n)
        candidate = folder / (base + "-" + std::to_string(n));
    return candidate;
}

} // namespace

void SaveData::awake() {
    plat::Time::targetFrameRate = 60;
    instance = this;
    if (json) {
        auto document = plat::JsonDocument::parse(*json);
        if (document && LibraryDocument::isLibrary(document->root()))
            readData(document->root());
        else
            plat::Log::error("the built-in library text does not read as a library; starting empty");
        return;
    }
    if (plat::DataFolder::lockState() != plat::DataFolder::LockState::HeldElsewhere)
        startupWriteError = plat::DataFolder::probeWritable();
    try {
        loadStoredLibrary();
    } catch (const std::bad_alloc&) {
        // A library too large for this machine's memory: whatever was read so far is dropped, and the stored
        // document must survive this run untouched.
        folders.clear();
        loadError = plat::StoreError::TooLarge;
        plat::Log::error("not enough memory to read the library; it will not be saved in this run");
    } catch (const std::exception& e) {
        folders.clear();
        loadError = plat::StoreError::Failed;
        plat::Log::error(std::string("the library could not be read (") + e.what() + "); it will not be saved");
    }
}

void SaveData::update() {
    plat::FileWriter::deliver();
    if (compareSince(cardsComparedPerFrame, true))
        saveData();
}

void SaveData::onDestroy() {
    // Unmarked changes that the comparison after the last save has not reached yet are not left behind; the
    // screens going with the app are told nothing.
    if (compareSince(SIZE_MAX, false) && refusal() == SaveFailure::None)
        handOver(nullptr);
    finishSaving();
    if (instance == this)
        instance = nullptr;
}

bool SaveData::finishSaving() {
    plat::FileWriter::flush();
    plat::FileWriter::deliver();
    return lastSaveFailure == SaveFailure::None;
}

bool SaveData::saveRefused() const {
    return loadError != plat::StoreError::None ||
           plat::DataFolder::lockState() == plat::DataFolder::LockState::HeldElsewhere;
}

std::optional<FolderList> SaveData::readStoredLibrary(std::string_view key, plat::StoreError& error,
                                                      bool& lackedStaticID) {
    error = plat::StoreError::None;
    std::optional<plat::DataFolder::Reader> file = plat::SaveStore::openToRead(key, plat::JsonLimits::maxBytes, &error);
    if (!file)
        return std::nullopt;
    // Read in pieces straight into records: neither the whole text nor a tree of it is ever held.
    plat::JsonStream stream([&file](char* into, std::size_t room) { return file->read(into, room); });
    LibraryDocument reader;
    std::optional<FolderList> read = reader.readLibrary(stream);
    if (!read && stream.readFailed())
        error = file->error(); // a read error is no sign of corruption
    lackedStaticID = reader.lackedStaticID();
    return read;
}

void SaveData::loadStoredLibrary() {
    plat::StoreError error = plat::StoreError::None;
    bool lackedStaticID = false;
    if (std::optional<FolderList> read = readStoredLibrary(LIBRARY_KEY, error, lackedStaticID)) {
        takeFolders(std::move(*read), lackedStaticID);
        return;
    }
    if (error == plat::StoreError::None) {
        recoverUnreadableDocument(); // read whole and does not parse: only then is it corrupt
        return;
    }
    if (error == plat::StoreError::NotFound || error == plat::StoreError::NotAFile) {
        // Nothing readable where the library goes (missing, a link, a folder or a pipe): the newest backup that
        // reads is the library, before anything is saved.
        if (restoreNewestBackup())
            return;
        saveData(); // the empty library, so the next start finds one; a folder or pipe in the way fails visibly
        return;
    }
    // A read error or a document over the limit is no sign of corruption: the document is kept as it is, and
    // this run must not replace it with the empty library it holds.
    loadError = error;
    plat::Log::error("the library document could not be read (" + std::string(plat::describe(error)) +
                     "); it will not be saved in this run");
}

void SaveData::recoverUnreadableDocument() {
    // The document is moved, never overwritten, so whatever it holds can still be rescued by hand.
    std::optional<fs::path> stored = plat::SaveStore::pathOf(LIBRARY_KEY);
    fs::path aside = unreadableName(plat::DataFolder::path());
    std::error_code ec;
    fs::rename(*stored, aside, ec);
    if (ec) {
        // Where it cannot be moved it must not be replaced either: this run keeps the library in memory only.
        loadError = plat::storeErrorOf(ec.value());
        plat::Log::error("the library document does not read as a library and cannot be moved aside (" + ec.message() +
                         "); the library will not be saved");
    } else {
        unreadableDocumentName = aside.filename().string();
        plat::Log::warning("the library document does not read as a library; moved to " + aside.string());
    }
    if (restoreNewestBackup())
        return;
    recovery = Recovery::StartedEmpty;
    plat::Log::warning("no backup reads as a library; starting with an empty library");
    folders.clear();
    saveData();
}

bool SaveData::restoreNewestBackup() {
    for (const fs::path& backup : backupsNewestFirst()) {
        if (readBackup(backup)) {
            recovery = Recovery::RestoredFromBackup;
            restoredBackupName = backup.filename().string();
            plat::Log::warning("the library was restored from " + restoredBackupName);
            return true;
        }
    }
    return false;
}

bool SaveData::readBackup(const fs::path& file) {
    std::optional<std::string> text = plat::DataFolder::readFile(file, plat::JsonLimits::maxBytes);
    if (!text)
        return false;
    // Parsed from a copy: the bytes of the backup become the stored document unchanged.
    auto document = plat::JsonDocument::parse(*text);
    if (!document || !LibraryDocument::isLibrary(document->root()))
        return false;
    readData(document->root());
    if (SaveFailure failure = store(*text); failure != SaveFailure::None) {
        lastSaveFailure = failure;
        plat::Log::error("the restored backup could not be stored as the library document");
    }
    return true;
}

void SaveData::getFolderByGUID(std::string_view searchFolderID) {
    currentFolder = nullptr;
    currentFolderParent = nullptr;
    searchSubFolders(folders, searchFolderID);
}

bool SaveData::searchSubFolders(const FolderList& list, std::string_view searchFolderID) {
    for (const FolderPtr& folder : list) {
        if (folder->id == searchFolderID) {
            currentFolder = folder;
            if (!folder->cards)
                folder->cards = std::make_shared<CardList>();
            return true;
        }
        // Each level on the way back up overwrites the parent, leaving the top-level ancestor.
        if (hasSubfolders(*folder) && searchSubFolders(*folder->subfolders, searchFolderID)) {
            currentFolderParent = folder;
            return true;
        }
    }
    return false;
}

void SaveData::addFolder(std::string_view foldername) {
    auto folder = std::make_shared<Folder>();
    folder->name = foldername;
    folder->created = plat::Dates::utcNowText();
    folder->cards = std::make_shared<CardList>();
    folder->id = LibraryDocument::createUniqueID();
    folder->staticID = LibraryDocument::createUniqueID();
    changed(*folder);
    folders.insert(folders.begin(), std::move(folder));
    saveData();
}

bool SaveData::deleteFolderByGUID(std::string_view searchFolderID, bool deleteStaticIDPrefs) {
    currentFolder = nullptr;
    currentFolderParent = nullptr;
    return deleteSearchSubFolders(folders, searchFolderID, deleteStaticIDPrefs);
}

bool SaveData::deleteSearchSubFolders(FolderList& list, std::string_view searchFolderID, bool deleteStaticIDPrefs) {
    for (auto it = list.begin(); it != list.end(); ++it) {
        const Folder& folder = **it;
        if (folder.id == searchFolderID) {
            if (deleteStaticIDPrefs)
                for (std::string_view suffix : folderPreferenceSuffixes)
                    plat::Preferences::deleteKey(folder.staticID + std::string(suffix));
            list.erase(it);
            return true;
        }
        if (hasSubfolders(folder) && deleteSearchSubFolders(*folder.subfolders, searchFolderID, deleteStaticIDPrefs)) {
            changed(folder);
            return true;
        }
    }
    return false;
}

bool SaveData::insertFolderByGUID(std::string_view searchFolderID, const Folder& folderToAdd, int movePosition) {
    currentFolder = nullptr;
    currentFolderParent = nullptr;
    if (!searchFolderID.empty()) {
        // The copy shares the folder's sub-folder list, so a target inside it would make the tree a cycle.
        if (searchFolderID == folderToAdd.id ||
            (folderToAdd.subfolders && containsFolder(*folderToAdd.subfolders, searchFolderID))) {
            plat::Log::warning("a folder cannot be moved next to or into itself");
            return false;
        }
        if (movePosition < 0 || movePosition > 2)
            return false;
    }
    auto copy = std::make_shared<Folder>(folderToAdd);
    copy->id = LibraryDocument::createUniqueID();
    changed(*copy);
    if (searchFolderID.empty()) {
        folders.push_back(std::move(copy));
        return true;
    }
    return insertSearchSubFolders(folders, searchFolderID, copy, movePosition);
}

bool SaveData::insertSearchSubFolders(FolderList& list, std::string_view searchFolderID, const FolderPtr& folderToAdd,
                                      int movePosition) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        Folder& folder = *list[i];
        if (folder.id == searchFolderID) {
            auto at = list.begin() + static_cast<std::ptrdiff_t>(i);
            if (movePosition == 2) {
                list.insert(at, folderToAdd);
            } else if (movePosition == 1) {
                if (!folder.subfolders)
                    folder.subfolders = std::make_shared<FolderList>();
                folder.subfolders->push_back(folderToAdd);
            } else {
                list.insert(at + 1, folderToAdd);
            }
            return true;
        }
        if (hasSubfolders(folder) &&
            insertSearchSubFolders(*folder.subfolders, searchFolderID, folderToAdd, movePosition))
            return true;
    }
    return false;
}

bool SaveData::insertCardByGUID(std::string_view searchFolderID, const Card& cardToInsert) {
    return insertCardSearchFolders(folders, searchFolderID, cardToInsert);
}

bool SaveData::insertCardSearchFolders(const FolderList& list, std::string_view searchFolderID,
                                       const Card& cardToInsert) {
    for (const FolderPtr& folder : list) {
        if (folder->id == searchFolderID) {
            if (!folder->cards)
                folder->cards = std::make_shared<CardList>();
            folder->cards->push_back(std::make_shared<Card>(cardToInsert));
            changed(*folder);
            return true;
        }
        if (hasSubfolders(*folder) && insertCardSearchFolders(*folder->subfolders, searchFolderID, cardToInsert))
            return true;
    }
    return false;
}

std::size_t SaveData::getTotalCards() const {
    return countCardsInList(folders);
}

std::size_t SaveData::countCardsInList(const FolderList& folderList) {
    std::size_t count = 0;
    for (const FolderPtr& folder : folderList) {
        if (folder->cards)
            count += folder->cards->size();
        if (folder->subfolders)
            count += countCardsInList(*folder->subfolders);
    }
    return count;
}

bool SaveData::refreshLoadedData() {
    plat::StoreError error = plat::StoreError::None;
    bool lackedStaticID = false;
    std::optional<FolderList> read = readStoredLibrary(libraryKey(), error, lackedStaticID);
    if (!read) {
        plat::Log::error(error == plat::StoreError::None
                             ? "the stored library document does not read as a library; the library is unchanged"
                             : "the library document could not be loaded again");
        return false;
    }
    takeFolders(std::move(*read), lackedStaticID);
    return true;
}

SaveData::SaveFailure SaveData::refusal() const {
    if (plat::DataFolder::lockState() == plat::DataFolder::LockState::HeldElsewhere)
        return SaveFailure::OpenElsewhere;
    if (loadError != plat::StoreError::None)
        return SaveFailure::LoadRefused;
    return SaveFailure::None;
}

SaveData::SaveFailure SaveData::store(const std::string& document) {
    if (SaveFailure refused = refusal(); refused != SaveFailure::None)
        return refused;
    // What the reader would refuse is never written: it would be moved aside as unreadable at the next start.
    if (std::size_t(LibraryDocument::nestingDepth(folders)) > plat::JsonLimits::maxDepth)
        return SaveFailure::TooDeep;
    if (document.size() > plat::JsonLimits::maxBytes)
        return SaveFailure::TooLarge;
    plat::StoreError error = plat::StoreError::None;
    return plat::SaveStore::save(libraryKey(), document, &error) ? SaveFailure::None : failureOf(error);
}

void SaveData::changed(const Folder& folder) {
    changed_.insert(&folder);
}

namespace {

// Takes out of `sought` each folder that lies in the branch of `folder`, itself included; whether there was one.
bool takeFound(const Folder& folder, std::vector<const Folder*>& sought) {
    const auto before = sought.size();
    std::erase(sought, &folder);
    if (folder.subfolders)
        for (const FolderPtr& sub : *folder.subfolders) {
            if (sought.empty())
                break;
            takeFound(*sub, sought);
        }
    return sought.size() != before;
}

} // namespace

LibrarySnapshot::Changed SaveData::changedRoots() const {
    auto isRoot = [this](const Folder* folder) {
        return std::any_of(folders.begin(), folders.end(),
                           [folder](const FolderPtr& root) { return root.get() == folder; });
    };
    LibrarySnapshot::Changed roots;
    std::vector<const Folder*> inner;
    for (const Folder* folder : changed_) {
        if (isRoot(folder))
            roots.insert(folder);
        else
            inner.push_back(folder);
    }
    // Most edits are of the working folder, whose top-level ancestor the last lookup left; the tree is walked only
    // for folders found elsewhere.
    if (!inner.empty() && currentFolderParent && isRoot(currentFolderParent.get()) &&
        takeFound(*currentFolderParent, inner))
        roots.insert(currentFolderParent.get());
    for (std::size_t i = 0; i < folders.size() && !inner.empty(); ++i)
        if (takeFound(*folders[i], inner))
            roots.insert(folders[i].get());
    return roots;
}

bool SaveData::compareSince(std::size_t budget, bool copyMissing) {
    if (pendingAt_ == pending_.size() || (!copyMissing && !afterMarkedSave_))
        return false;
    std::vector<std::size_t> batch; // this call's share of the round
    std::size_t cards = 0;
    for (std::size_t spent = 0; pendingAt_ < pending_.size() && spent < budget; ++pendingAt_) {
        const Pending& next = pending_[pendingAt_];
        // A tree changed since is the next save's to copy; runs to copy wait for frames.
        if (next.run.end > folders.size() || (!next.part && !copyMissing))
            continue;
        batch.push_back(pendingAt_);
        spent += next.run.cards + (next.run.end - next.run.begin);
        cards += next.run.cards;
    }
    const std::size_t workers = LibrarySnapshot::workersFor(cards, batch.size());
    if (scratch_.size() < workers)
        scratch_.resize(workers);
    std::vector<LibrarySnapshot::PartPtr> made(batch.size());
    std::vector<char> stale(batch.size(), 0);
    LibrarySnapshot::forEach(batch.size(), workers, [&](std::size_t index, std::size_t worker) {
        const auto& [run, part] = pending_[batch[index]];
        if (!part) {
            // Copied now, a frame's share at a time, so the next marked save finds the run's part ready.
            made[index] = LibrarySnapshot::copy(folders, run);
            return;
        }
        if (!scratch_[worker])
            scratch_[worker] = std::make_unique<LibrarySnapshot::Part>();
        stale[index] = part->madeFrom(folders, run.begin) && !part->sameAs(folders, run, *scratch_[worker]);
    });
    int late = 0;
    for (std::size_t index = 0; index < batch.size(); ++index) {
        if (made[index])
            spare_.push_back(std::move(made[index]));
        if (stale[index]) {
            const LibrarySnapshot::Run& run = pending_[batch[index]].run;
            for (std::size_t i = run.begin; i < run.end; ++i)
                changed(*folders[i]);
            ++late;
        }
    }
    if (pendingAt_ == pending_.size()) {
        pending_.clear();
        pendingAt_ = 0;
        adoptCopiesAhead();
    }
    if (late == 0)
        return false;
    lateChanges += late;
    plat::Log::warning("a change made without its folder marked is saved now");
    return true;
}

void SaveData::adoptCopiesAhead() {
    if (lastSnapshot_ || spare_.empty() || !changed_.empty())
        return;
    std::size_t covered = 0;
    for (const LibrarySnapshot::PartPtr& part : spare_)
        covered += part->records();
    if (covered != folders.size())
        return; // the tree changed while its runs were copied: the next save copies it
    auto snapshot = std::make_shared<LibrarySnapshot>();
    const LibrarySnapshot::Changed none;
    snapshot->addFolders(folders, spare_, &none);
    lastSnapshot_ = std::move(snapshot);
    spare_.clear();
}

std::shared_ptr<const LibrarySnapshot> SaveData::copyForSave() {
    // The records are copied, not written, here: the writer thread makes the text from the copy while screens go on
    // changing cards in place. The parts an edit did not touch are those of the last save, with their text. With
    // the changed folders marked, only their runs are copied; the others are compared over the next frames.
    auto snapshot = std::make_shared<LibrarySnapshot>();
    // The parts it may take: the last save's, or those copied ahead while there was none since a read.
    const std::shared_ptr<const LibrarySnapshot> previous = std::move(lastSnapshot_);
    const std::vector<LibrarySnapshot::PartPtr> spare = std::move(spare_);
    const std::vector<LibrarySnapshot::PartPtr>& earlier = previous ? previous->sharedParts() : spare;
    afterMarkedSave_ = !changed_.empty() && !earlier.empty();
    if (afterMarkedSave_) {
        const LibrarySnapshot::Changed roots = changedRoots();
        snapshot->addFolders(folders, earlier, &roots);
    } else {
        snapshot->addFolders(folders, earlier, nullptr);
    }
    changed_.clear();
    spare_.clear();
    // Saves that come faster than a round of comparisons still get every run compared: the new round starts where
    // the last one stopped.
    const std::size_t resumeAt = pendingAt_ < pending_.size() ? pending_[pendingAt_].run.begin : 0;
    pending_.clear();
    pendingAt_ = 0;
    if (afterMarkedSave_) {
        std::vector<const LibrarySnapshot::Part*> before;
        before.reserve(earlier.size());
        for (const LibrarySnapshot::PartPtr& part : earlier)
            before.push_back(part.get());
        std::sort(before.begin(), before.end());
        std::size_t at = 0;
        for (const LibrarySnapshot::PartPtr& part : snapshot->sharedParts()) {
            if (std::binary_search(before.begin(), before.end(), part.get()))
                pending_.push_back({{at, at + part->records(), part->cards()}, part});
            at += part->records();
        }
        const auto resume = std::find_if(pending_.begin(), pending_.end(),
                                         [&](const Pending& next) { return next.run.begin >= resumeAt; });
        std::rotate(pending_.begin(), resume, pending_.end());
    }
    return snapshot;
}

SaveData::SaveFailure SaveData::handOver(std::shared_ptr<const LibrarySnapshot> made) {
    const std::shared_ptr<const LibrarySnapshot> snapshot = made ? std::move(made) : copyForSave();
    lastSnapshot_ = snapshot;
    if (std::size_t(LibraryDocument::nestingDepth(*snapshot)) > plat::JsonLimits::maxDepth)
        return SaveFailure::TooDeep;
    plat::FileWriter::Maker make = [snapshot] {
        plat::FileWriter::Pieces pieces;
        LibraryDocument::writePieces(pieces, *snapshot);
        return pieces;
    };
    if (LibraryDocument::largestSize(*snapshot) > plat::JsonLimits::maxBytes) {
        // Escaping might take it over the reader's limit: the text is made now, so one too large is refused at once.
        plat::FileWriter::Pieces pieces = make();
        std::size_t size = 0;
        for (const plat::FileWriter::Piece& piece : pieces)
            size += piece->size();
        if (size > plat::JsonLimits::maxBytes)
            return SaveFailure::TooLarge;
        make = [pieces = std::move(pieces)]() mutable { return std::move(pieces); };
    }
    plat::Ref<SaveData> self = this;
    auto done = [self](plat::StoreError result) {
        if (self)
            self->onWritten(result);
    };
    plat::StoreError error = plat::StoreError::None;
    return plat::SaveStore::saveLater(libraryKey(), std::move(make), done, &error) ? SaveFailure::None
                                                                                   : failureOf(error);
}

bool SaveData::saveData() {
    return save(nullptr);
}

SaveData::ReadLibrary SaveData::takeLibraryAndSave(ReadLibrary read) {
    ReadLibrary replaced;
    replaced.folders = std::exchange(folders, std::move(read.folders));
    replaced.snapshot = std::exchange(lastSnapshot_, nullptr); // of records no longer held
    forgetCopies();
    save(std::move(read.snapshot));
    return replaced;
}

void SaveData::ReadLibrary::copyForSaving() {
    auto copy = std::make_shared<LibrarySnapshot>();
    copy->addFolders(folders);
    snapshot = std::move(copy);
}

bool SaveData::save(std::shared_ptr<const LibrarySnapshot> made) {
    SaveFailure refused = refusal();
    if (refused == SaveFailure::None)
        refused = handOver(std::move(made));
    if (refused != SaveFailure::None) {
        lastSaveFailure = refused;
        plat::Log::error("the library was not saved; the stored document is unchanged");
    }
    if (ON_SAVE_COMPLETE.hasListeners())
        ON_SAVE_COMPLETE.raise();
    if (refused != SaveFailure::None && ON_SAVE_FAILED.hasListeners())
        ON_SAVE_FAILED.raise();
    return refused == SaveFailure::None;
}

void SaveData::onWritten(plat::StoreError error) {
    lastSaveFailure = failureOf(error);
    if (lastSaveFailure == SaveFailure::None) {
        ++writtenSaves;
        return;
    }
    plat::Log::error("the library was not saved; the stored document is unchanged");
    if (ON_SAVE_FAILED.hasListeners())
        ON_SAVE_FAILED.raise();
}

void SaveData::readData(const plat::JsonValue& data) {
    takeLibrary(readLibrary(data));
}

SaveData::ReadLibrary SaveData::readLibrary(const plat::JsonValue& data) {
    LibraryDocument reader;
    ReadLibrary read;
    if (plat::JsonValue list = data["folders"]; list.isArray()) {
        read.folders.reserve(list.size());
        for (plat::JsonValue folder : list)
            read.folders.push_back(reader.readRootFolder(folder));
    }
    read.lackedStaticID = reader.lackedStaticID();
    return read;
}

void SaveData::forgetCopies() {
    spare_.clear();
    changed_.clear();
    afterMarkedSave_ = false;
    pending_.clear();
    pendingAt_ = 0;
}

void SaveData::takeFolders(FolderList read, bool lackedStaticID) {
    folders = std::move(read);
    // Of records no longer held; the new records' runs are copied over the next frames, ready for the first save.
    lastSnapshot_.reset();
    forgetCopies();
    for (const LibrarySnapshot::Run& run : LibrarySnapshot::runsOf(folders))
        pending_.push_back({run, nullptr});
    if (lackedStaticID) {
        plat::Log::info("save for null static id");
        saveData();
    }
}

void SaveData::findSubFolders(const plat::JsonValue& target, Folder& fatherFolder, bool ignoreShareCode) {
    LibraryDocument reader;
    fatherFolder.subfolders = reader.findSubFolders(target, ignoreShareCode);
}

FolderPtr SaveData::readDownloadedShareFolder(const plat::JsonValue& target) {
    LibraryDocument reader;
    return reader.readSharedFolder(target);
}

std::string SaveData::createSingleFolderJson(const Folder& folder, std::string& builder) {
    LibraryDocument::appendFolder(builder, folder);
    return builder;
}

std::string SaveData::getSaveDataString() const {
    std::string text; // sized once by the writer
    LibraryDocument::write(text, folders);
    return text;
}

} // namespace vendrel
