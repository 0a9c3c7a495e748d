// SnapshotSearch: the search of the whole library over an immutable snapshot of it, on a thread of its own, so a
// large library is searched beside the frames.
#pragma once
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "library/TextMatcher.h"
#include "model/LibrarySnapshot.h"

namespace vendrel {

// The snapshot is read in the order the tree is shown, a folder's own cards before its sub-folders, as the search
// on the main thread reads the live records; a folder whose search switch is off gives none of its own cards.
class SnapshotSearch {
public:
    struct Hit {
        std::vector<std::uint32_t> path; // the folder: its index among the root folders, then among each sub-list
        std::uint32_t card = 0;          // the card's index in that folder
        int side = 0;                    // 0 front, 1 back, 2 memo
        std::string text;                // the side's text as the snapshot holds it
    };

    // `sides` says which of front, back and memo are compared; the search stops at `limit` hits.
    SnapshotSearch(std::shared_ptr<const LibrarySnapshot> snapshot, std::string_view term, bool caseSensitive,
                   std::array<bool, 3> sides, std::size_t limit);
    // A search still running is told to stop, and is waited for: it stops within a few hundred cards.
    ~SnapshotSearch();
    SnapshotSearch(const SnapshotSearch&) = delete;
    SnapshotSearch& operator=(const SnapshotSearch&) = delete;

    bool done() const { return done_.load(std::memory_order_acquire); }
    // The hits in tree order, once the search has ended (waiting for it); nullopt when it could not finish (out of
    // memory), so the caller searches another way.
    std::optional<std::vector<Hit>> take();

private:
    class Walk;
    void run();

    std::shared_ptr<const LibrarySnapshot> snapshot_;
    TextMatcher matcher_;
    std::array<bool, 3> sides_;
    std::size_t limit_;
    std::vector<Hit> hits_; // written by the search's thread only until done_
    bool failed_ = false;   // likewise
    std::atomic<bool> stop_ = false, done_ = false;
    std::thread thread_;
};

} // namespace vendrel
