// LibrarySnapshot: the stored fields of library records copied into flat buffers, so the document text can be
// written from them on other threads while the records go on changing in place.
#pragma once
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "model/Folder.h"
#include "platform/store/PageBuffer.h"

namespace vendrel {

// Only what the document holds is copied: texts, numbers and list lengths, in the writer's order, as plain bytes
// (no trimming, escaping or checking), so a snapshot of a large library costs a small part of writing its text.
// The records are held in parts, each a run of whole root folders, copied and later written on several threads.
// A part is never changed once made, and it keeps the text written from it: a snapshot made beside the one before
// takes over each part whose bytes did not change, so an edit writes anew only the text of its own part.
class LibrarySnapshot {
public:
    class Part;
    using PartPtr = std::shared_ptr<const Part>;
    // A text's length takes one byte below this, else this byte and four more: most card texts are short.
    static constexpr unsigned char longText = 0xff;

    // A run of root folders [begin, end) holding `cards` cards at every depth.
    struct Run {
        std::size_t begin, end, cards;
    };
    // The runs the root folders are held in: up to about a thousand cards each (or one root folder holding more),
    // bounded by the folders' records themselves, so an edit inside one run leaves the others' bounds alone.
    static std::vector<Run> runsOf(const FolderList& folders);

    // The root folders in runs; each run whose bytes equal a part of `previous` shares that part.
    void addFolders(const FolderList& folders, const LibrarySnapshot* previous = nullptr);
    // The same, except that with `changed` given, only root folders of `changed`, and those no part of `earlier`
    // was made from, are read and copied: each part made from other root folders is taken over unread, so the
    // cost follows the changed runs and the number of root folders, not the library's size.
    using Changed = std::unordered_set<const Folder*>;
    void addFolders(const FolderList& folders, const std::vector<PartPtr>& earlier, const Changed* changed);
    // One run as a part of its own.
    static PartPtr copy(const FolderList& folders, const Run& run);
    const std::vector<PartPtr>& sharedParts() const { return parts_; }
    // One folder or card as a part of its own.
    void addFolder(const Folder& folder);
    void addCard(const Card& card);

    std::size_t parts() const { return parts_.size(); }
    const Part& part(std::size_t index) const { return *parts_[index]; }
    const PartPtr& sharedPart(std::size_t index) const { return parts_[index]; }
    std::size_t cardCount() const;
    std::size_t recordCount() const;
    // All text bytes held, before the writer trims or escapes them.
    std::size_t textBytes() const;
    // How many levels of folders the deepest branch has; 0 without folders.
    std::size_t folderLevels() const;

    class Part {
    public:
        // How many records of the top level (root folders, or the one folder or card) the part holds.
        std::size_t records() const { return top_; }
        std::size_t cards() const { return cards_; }
        // The text written from this part by `write(out, part)`, made by the first caller and kept while the part
        // lives; the part's bytes alone decide it. Running out of memory leaves it to be made again later.
        template <class Write> const std::string& text(Write write) const {
            std::call_once(textMade_, [&] {
                text_.clear();
                write(text_, *this);
                hasText_.store(true, std::memory_order_release);
            });
            return text_;
        }
        bool hasText() const { return hasText_.load(std::memory_order_acquire); }
        // Whether the part was copied from the very root folders (not others since made at their addresses) that
        // stand from `at` on.
        bool madeFrom(const FolderList& folders, std::size_t at) const;
        // Whether the run's records still hold the part's bytes; `scratch` is room for copying them.
        bool sameAs(const FolderList& folders, const Run& run, Part& scratch) const;
        const void* firstFolder() const { return first_; }

    private:
        friend class LibrarySnapshot;
        bool sameBytes(const Part& other) const;
        void copyRun(const FolderList& folders, const Run& run);
        void clear() { size_ = top_ = cards_ = folders_ = textBytes_ = levels_ = 0; }
        void reserve(std::size_t more);
        // Where the next bytes go, with room for at least `more`; wrote() then says where they ended.
        char* room(std::size_t more);
        void wrote(const char* end) { size_ = std::size_t(end - bytes_.data()); }
        void addFolder(const Folder& folder, std::size_t level = 1);
        void addCard(const Card& card);
        // The room the texts take with their lengths; counts them into textBytes_.
        template <std::size_t N> std::size_t textsBytes(const std::array<const std::string*, N>& texts);

        plat::PageBuffer bytes_;
        std::size_t size_ = 0, top_ = 0, cards_ = 0, folders_ = 0, textBytes_ = 0;
        std::size_t levels_ = 0;      // of folders, the top level being 1
        const void* first_ = nullptr; // the run's first root folder, by which a later snapshot finds this part
        // The run's root folders; weak, so a folder made later at a freed one's address is told apart.
        std::vector<std::weak_ptr<const Folder>> roots_;
        mutable std::once_flag textMade_;
        mutable std::string text_;
        mutable std::atomic<bool> hasText_ = false;
    };

    // Reads one part's records back in the order they were added. Inline, as the writer and the search read every
    // field of every card through it.
    class Reader {
    public:
        explicit Reader(const Part& part) : at_(part.bytes_.data()) {}
        std::string_view text() {
            const auto first = static_cast<unsigned char>(*at_++);
            const std::uint32_t size = first < longText ? first : count();
            const std::string_view value(at_, size);
            at_ += size;
            return value;
        }
        std::int32_t number() { return read<std::int32_t>(); }
        std::uint32_t count() { return read<std::uint32_t>(); }
        bool flag() { return *at_++ != 0; }

    private:
        template <class T> T read() {
            T value;
            std::memcpy(&value, at_, sizeof value);
            at_ += sizeof value;
            return value;
        }
        const char* at_;
    };
    // Runs job(index, worker) for indexes 0 to count - 1 on up to `workers` threads (the first is the caller's),
    // and returns when all are done; running out of memory in any of them is thrown here.
    static void forEach(std::size_t count, std::size_t workers,
                        const std::function<void(std::size_t index, std::size_t worker)>& job);
    // How many threads are worth starting for `cards` cards in `parts` parts.
    static std::size_t workersFor(std::size_t cards, std::size_t parts);

private:
    std::vector<PartPtr> parts_;
};

} // namespace vendrel
