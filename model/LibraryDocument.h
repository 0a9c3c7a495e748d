// LibraryDocument: the exact text of the library document and the reading of parsed documents into records.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/Folder.h"
#include "model/LibrarySnapshot.h"
#include "platform/store/FileWriter.h"
#include "platform/text/Json.h"
#include "platform/text/JsonStream.h"

namespace vendrel {

// Writing is stateless; reading uses one LibraryDocument per read, which remembers the read's
// creation-time text and whether some folder came without a lasting id.
class LibraryDocument {
public:
    // Appends {"folders":[ ... ]} of the root folders.
    static void write(std::string& out, const FolderList& folders);
    static std::string write(const FolderList& folders);
    // The same text from a snapshot of the root folders (LibrarySnapshot::addFolders), on any thread.
    static void write(std::string& out, const LibrarySnapshot& snapshot);
    // That text in pieces: each part's own text (written on several threads where a part has none yet) with the
    // punctuation between them; joined in order they are write's text.
    static void writePieces(plat::FileWriter::Pieces& pieces, const LibrarySnapshot& snapshot);
    // One folder object with all its cards and sub-folders.
    static void appendFolder(std::string& out, const Folder& folder);
    // The folder objects of a list joined by commas; a null list writes nothing.
    static void getFolderString(const FolderList* folders, std::string& out);
    static void appendCard(std::string& out, const Card& card);

    // Whether a written document can be read back: within the reader's size and nesting limits.
    enum class Fit { Fits, TooLarge, TooDeep };
    static Fit fits(std::string_view document, const FolderList& folders);
    // The most bytes write can make of the snapshot, whatever its texts need escaped; it fits when this does.
    static std::size_t largestSize(const LibrarySnapshot& snapshot);
    // How many arrays and objects the document of these root folders opens at its deepest point.
    static int nestingDepth(const FolderList& folders);
    static int nestingDepth(const LibrarySnapshot& snapshot);

    // A parsed document the library can be read from: an object with a "folders" array.
    static bool isLibrary(const plat::JsonValue& root);
    static std::string createUniqueID();

    // A whole document read token by token: its root folders, or nullopt when it is no library (an object with a
    // "folders" array) or the stream failed (the stream tells whether from its source).
    std::optional<FolderList> readLibrary(plat::JsonStream& stream);
    // A root folder: both lists are always made.
    FolderPtr readRootFolder(const plat::JsonValue& value);
    // A shared folder's content: like a root folder, without share codes or public flags at any depth.
    FolderPtr readSharedFolder(const plat::JsonValue& value);
    // An array of folder objects as a new list; below it, a folder gets a card or sub-folder list
    // only when its array has elements.
    std::shared_ptr<FolderList> findSubFolders(const plat::JsonValue& target, bool ignoreShareCode);
    // An array of card objects as a new list.
    std::shared_ptr<CardList> findCards(const plat::JsonValue& target);

    bool lackedStaticID() const { return lackedStaticID_; }

private:
    // Turns tokens (of a JsonStream or a JsonWalk) into records.
    template <class Tokens> class Reader;

    // The ids and creation time a folder gets once its members are read.
    void finishFolder(Folder& folder);
    const std::string& readTime();

    std::string readTime_; // taken once per read, for every folder read without a creation time
    bool lackedStaticID_ = false;
};

} // namespace vendrel
