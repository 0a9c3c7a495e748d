// LibrarySnapshot: the stored fields of library records copied into one flat buffer, so the document text can be
// written from it on another thread while the records go on changing in place.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/Folder.h"
#include "platform/store/PageBuffer.h"

namespace vendrel {

// Only what the document holds is copied: texts, numbers and list lengths, in the writer's order. Copying is a
// plain byte copy per field (no trimming, escaping or checking), so taking a snapshot of a large library costs a
// small part of writing its text.
class LibrarySnapshot {
public:
    // An empty snapshot with the room of one released earlier, so a big library does not map fresh memory.
    static LibrarySnapshot reusable();
    // Gives the snapshot's room back for the next reusable() (any thread).
    static void release(LibrarySnapshot&& snapshot);

    // Room for this many bytes of records before the buffer grows.
    void reserve(std::size_t bytes);
    std::size_t size() const { return size_; }

    // Each adds one record (with everything below it) after those added before.
    void addFolders(const FolderList& folders); // root folders: their runs can be written on several threads
    void addFolder(const Folder& folder);
    void addCard(const Card& card);

    std::size_t cardCount() const { return cards_; }
    std::size_t recordCount() const { return cards_ + folders_; }
    // All text bytes held, before the writer trims or escapes them.
    std::size_t textBytes() const { return textBytes_; }

    // Where each root folder added by addFolders starts, with the number of cards below it.
    struct Root {
        std::size_t offset;
        std::size_t cards;
    };
    const std::vector<Root>& roots() const { return roots_; }

    // Reads the records back in the order they were added, starting at an offset.
    class Reader {
    public:
        Reader(const LibrarySnapshot& snapshot, std::size_t offset = 0) : at_(snapshot.bytes_.data() + offset) {}
        std::string_view text();
        std::int32_t number();
        std::uint32_t count();
        bool flag() { return *at_++ != 0; }

    private:
        const char* at_;
    };

private:
    // Where the next bytes go, with room for at least `bytes`; wrote() then says where they ended.
    char* room(std::size_t bytes);
    void wrote(const char* end);
    void grow(std::size_t bytes);
    // The room the texts take with their lengths; counts them into textBytes().
    template <std::size_t N> std::size_t textsBytes(const std::array<const std::string*, N>& texts);

    plat::PageBuffer bytes_;
    std::size_t size_ = 0;
    std::vector<Root> roots_;
    std::size_t cards_ = 0, folders_ = 0, textBytes_ = 0;
};

} // namespace vendrel
