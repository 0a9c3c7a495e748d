// SaveData: the single owner of the library tree, the working folder, the tree operations by id and the save.
#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "model/Folder.h"
#include "model/LibrarySnapshot.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/store/StoreError.h"
#include "platform/text/Json.h"

namespace vendrel {

class SaveData : public plat::Component {
public:
    static constexpr std::string_view LIBRARY_KEY = "userdata";
    // Where saves go while the built-in library text is in use, so it never replaces the user's library.
    static constexpr std::string_view DEV_LIBRARY_KEY = "userdata.dev";

    // What start-up did with a stored document that did not read as a library.
    enum class Recovery { None, RestoredFromBackup, StartedEmpty };

    // Built-in library text (a developer option); set by the scene builder before awake.
    std::optional<std::string> json;
    FolderList folders;            // the root folders in display order; this list object is never replaced
    FolderPtr currentFolderParent; // top-level ancestor of the folder found last; nothing reads it
    FolderPtr currentFolder;       // the working folder; null when none

    // Why a save did not write the library document.
    enum class SaveFailure {
        None,
        NoPermission,  // the data folder or the document may not be written
        DiskFull,      // no space left
        NotAFile,      // a folder, pipe or link stands where the document goes
        TooLarge,      // the document would be over the reader's size limit, so it is not written
        TooDeep,       // the folders nest deeper than the reader takes, so it is not written
        OpenElsewhere, // another instance holds the data folder
        LoadRefused,   // the stored document could not be read this run, so nothing may replace it
        Failed,        // any other input/output error
    };

    Recovery recovery = Recovery::None;
    std::string unreadableDocumentName; // where the unreadable document was moved, inside the data folder
    std::string restoredBackupName;     // the backup the library came from, with Recovery::RestoredFromBackup
    // Why the stored document could not be read (not why it did not parse): saving is refused for the run.
    plat::StoreError loadError = plat::StoreError::None;
    // A data folder that could not be written when the app started, checked before any save.
    plat::StoreError startupWriteError = plat::StoreError::None;
    SaveFailure lastSaveFailure = SaveFailure::None; // of the latest save; None after one that wrote
    int writtenSaves = 0; // saves that reached the disk in this run, so a failure after one is told anew

    static SaveData* instance;
    plat::Event<> ON_SAVE_COMPLETE; // after every save, written or not (the screens follow memory)
    plat::Event<> ON_SAVE_FAILED;   // after a save that did not write, with lastSaveFailure saying why; a write
                                    // that fails on the writer thread is told in a later frame

    // Whether this run may replace the stored document at all.
    bool saveRefused() const;

    // The save-store key of the library document in use.
    std::string_view libraryKey() const { return json ? DEV_LIBRARY_KEY : LIBRARY_KEY; }

    // Sets currentFolder to the folder with that run-time id, or to null.
    void getFolderByGUID(std::string_view searchFolderID);
    // A new root folder at index 0, then a save.
    void addFolder(std::string_view foldername);
    // Removes the folder and its branch; with the flag also its own per-folder preference keys. No save.
    bool deleteFolderByGUID(std::string_view searchFolderID, bool deleteStaticIDPrefs);
    // Puts a copy with a new id (sharing the card and sub-folder lists) after (0), into (1) or before (2)
    // the target, or at the end of the root list for an empty target id. Refuses a target that is the folder
    // itself or lies inside it. Returns whether it inserted; no save.
    bool insertFolderByGUID(std::string_view searchFolderID, const Folder& folderToAdd, int movePosition);
    // Appends a copy of the card to that folder's cards; returns whether it found the folder. No save.
    bool insertCardByGUID(std::string_view searchFolderID, const Card& cardToInsert);
    std::size_t getTotalCards() const;

    // Reads the stored library document again, without saving; false (tree unchanged) when it does not read.
    bool refreshLoadedData();
    // Copies the tree's stored fields and hands the copy to the writer thread, which makes the document from it and
    // writes it, then raises ON_SAVE_COMPLETE; false when it was refused at once (see SaveFailure). Reads of the
    // store see the new document from now on.
    bool saveData();
    // Marks a folder whose own fields, cards or sub-folder list changed since the last save, so that the save
    // copies only the runs of root folders that hold a marked folder. Records changed without a mark are saved
    // too, if late: after such a save, the runs it did not copy are compared with the records over the next frames.
    void changed(const Folder& folder);
    void changed(const FolderPtr& folder) {
        if (folder)
            changed(*folder);
    }
    // The save after an edit of the working folder's own fields or cards.
    bool saveWorkingFolder() {
        changed(currentFolder);
        return saveData();
    }
    int lateChanges = 0; // runs that held changes without a mark, found and saved by that comparison
    // Waits until the last document handed over is on disk and tells its outcome; true when it was written.
    bool finishSaving();
    // The snapshot the last save made (its parts are immutable, so any thread may read it). After the tree was read
    // anew it is null until its runs, copied ahead over the frames, hold the whole tree untouched since: a search
    // then reads those copies rather than making its own.
    const std::shared_ptr<const LibrarySnapshot>& latestSnapshot() const { return lastSnapshot_; }

    // Replaces the root folders with the folders of a parsed library document.
    void readData(const plat::JsonValue& data);
    // The root folders of a parsed library document, read on any thread; takeLibrary makes them the tree.
    struct ReadLibrary {
        FolderList folders;
        bool lackedStaticID = false;
        // The writer's copy of `folders`, made on the thread that read them (copyForSaving).
        std::shared_ptr<const LibrarySnapshot> snapshot;
        void copyForSaving();
    };
    static ReadLibrary readLibrary(const plat::JsonValue& data);
    void takeLibrary(ReadLibrary read) { takeFolders(std::move(read.folders), read.lackedStaticID); }
    // Takes the folders and saves them at once (as saveData does), from their copy when it was made, so a large
    // library is not copied on the main thread; returns the library it replaced, so that is not freed there either.
    ReadLibrary takeLibraryAndSave(ReadLibrary read);
    // Reads an array of folder objects into a new sub-folder list of fatherFolder.
    void findSubFolders(const plat::JsonValue& target, Folder& fatherFolder, bool ignoreShareCode);
    // A shared folder's content as a new folder, without share codes or public flags; the caller adds and saves.
    FolderPtr readDownloadedShareFolder(const plat::JsonValue& target);
    // Appends the folder object to the builder and returns the builder's whole text.
    std::string createSingleFolderJson(const Folder& folder, std::string& builder);
    std::string getSaveDataString() const;

protected:
    void awake() override;
    void update() override;    // tells the outcome of finished writes
    void onDestroy() override; // the last document handed over is written before the app goes

private:
    void loadStoredLibrary();
    // The stored document of `key` read as a library; nullopt with `error` set when it could not be read, with
    // `error` None when it does not read as a library.
    std::optional<FolderList> readStoredLibrary(std::string_view key, plat::StoreError& error, bool& lackedStaticID);
    // Makes the folders read the library's, and saves at once when some lacked a lasting id.
    void takeFolders(FolderList read, bool lackedStaticID);
    void recoverUnreadableDocument();
    bool restoreNewestBackup();
    bool readBackup(const std::filesystem::path& file);
    // Why no document may be written now (lock, load failure, nesting), or None.
    SaveFailure refusal() const;
    SaveFailure store(const std::string& document);
    // Hands a snapshot of the tree to the writer thread, which makes the text and writes it: `made`, a copy of the
    // tree as it is now, or else one made here.
    SaveFailure handOver(std::shared_ptr<const LibrarySnapshot> made);
    bool save(std::shared_ptr<const LibrarySnapshot> made);
    void onWritten(plat::StoreError error);

    bool searchSubFolders(const FolderList& list, std::string_view searchFolderID);
    bool deleteSearchSubFolders(FolderList& list, std::string_view searchFolderID, bool deleteStaticIDPrefs);
    bool insertSearchSubFolders(FolderList& list, std::string_view searchFolderID, const FolderPtr& folderToAdd,
                                int movePosition);
    bool insertCardSearchFolders(const FolderList& list, std::string_view searchFolderID, const Card& cardToInsert);
    static std::size_t countCardsInList(const FolderList& folderList);

    // The root folders that hold a marked folder.
    LibrarySnapshot::Changed changedRoots() const;
    // Compares up to about `budget` cards of the runs a marked save took unread with the records, and marks those
    // found changed, for a save: whether there were any. With `copyMissing` also copies, after a read, runs that
    // have no part yet.
    bool compareSince(std::size_t budget, bool copyMissing);
    // Makes the runs copied ahead after a read the latest snapshot, once they cover the tree and nothing was marked.
    void adoptCopiesAhead();
    // The copy a save hands over: of the marked folders' runs, the rest taken from the last save.
    std::shared_ptr<const LibrarySnapshot> copyForSave();
    // Drops the marks, the runs copied ahead and the comparisons due: they are of records no longer held.
    void forgetCopies();

    std::shared_ptr<const LibrarySnapshot> lastSnapshot_; // of the last save, whose unchanged parts the next takes
    std::vector<LibrarySnapshot::PartPtr> spare_;         // runs copied ahead of the first save after a read
    std::unordered_set<const Folder*> changed_;           // folders marked since the last save
    std::vector<std::unique_ptr<LibrarySnapshot::Part>> scratch_; // room for copying runs to compare them
    bool afterMarkedSave_ = false;                                // whether the last save took runs unread
    // The runs still to compare with the part a marked save took for them, or to copy (no part) after a read.
    struct Pending {
        LibrarySnapshot::Run run;
        LibrarySnapshot::PartPtr part;
    };
    std::vector<Pending> pending_;
    std::size_t pendingAt_ = 0;
};

} // namespace vendrel
