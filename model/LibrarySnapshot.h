// LibrarySnapshot: the stored fields of library records copied into flat buffers, so the document text can be
// written from them on other threads while the records go on changing in place.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/Folder.h"
#include "platform/store/PageBuffer.h"

namespace vendrel {

// Only what the document holds is copied: texts, numbers and list lengths, in the writer's order, as plain bytes
// (no trimming, escaping or checking), so a snapshot of a large library costs a small part of writing its text.
// The records are held in parts, each a run of whole root folders; a large library's parts are copied, and later
// written, on several threads.
class LibrarySnapshot {
public:
    // An empty snapshot with the room of one released earlier, so a big library does not map fresh memory.
    static LibrarySnapshot reusable();
    // Gives the snapshot's room back for the next reusable() (any thread).
    static void release(LibrarySnapshot&& snapshot);

    // The root folders, in runs of about the same number of cards; `sizeHint` is the room the whole may take.
    void addFolders(const FolderList& folders, std::size_t sizeHint = 0);
    // One folder or card as a part of its own.
    void addFolder(const Folder& folder);
    void addCard(const Card& card);

    std::size_t parts() const { return parts_.size(); }
    std::size_t cardCount() const;
    std::size_t recordCount() const;
    // All text bytes held, before the writer trims or escapes them.
    std::size_t textBytes() const;

    // Reads one part's records back in the order they were added.
    class Reader {
    public:
        Reader(const LibrarySnapshot& snapshot, std::size_t part) : at_(snapshot.parts_[part].bytes.data()) {}
        std::string_view text();
        std::int32_t number();
        std::uint32_t count();
        bool flag() { return *at_++ != 0; }

    private:
        const char* at_;
    };
    // Runs job(part) for parts 0 to parts - 1, each on a thread of its own (the first on the caller's), and returns
    // when all are done; running out of memory in any of them is thrown here.
    static void forEachPart(std::size_t parts, const std::function<void(std::size_t)>& job);
    // How many records of the top level (root folders, or the one folder or card) a part holds.
    std::size_t recordsIn(std::size_t part) const { return parts_[part].top; }

private:
    struct Part {
        plat::PageBuffer bytes;
        std::size_t size = 0, top = 0, cards = 0, folders = 0, textBytes = 0;

        void clear() { size = top = cards = folders = textBytes = 0; }
        void reserve(std::size_t more);
        // Where the next bytes go, with room for at least `more`; wrote() then says where they ended.
        char* room(std::size_t more);
        void wrote(const char* end) { size = std::size_t(end - bytes.data()); }
        void addFolder(const Folder& folder);
        void addCard(const Card& card);
        // The room the texts take with their lengths; counts them into textBytes.
        template <std::size_t N> std::size_t textsBytes(const std::array<const std::string*, N>& texts);
    };
    // A part after the others, with the room one of an earlier snapshot left where there is one.
    Part& nextPart();

    std::vector<Part> parts_;
    std::vector<Part> spare_; // room kept from an earlier snapshot, taken by nextPart
};

} // namespace vendrel
