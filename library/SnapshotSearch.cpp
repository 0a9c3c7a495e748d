// SnapshotSearch: reads each part's records in the order the snapshot put them, comparing the three sides of each
// card of a searched folder and skipping every other field.
#include "library/SnapshotSearch.h"

#include <new>

#include "library/SearchContent.h"

namespace vendrel {

// One part's folders, depth first, with the path to the folder being read.
class SnapshotSearch::Walk {
public:
    Walk(SnapshotSearch& search, const LibrarySnapshot::Part& part) : search_(search), in_(part) {}

    // Reads the folder record at the reader; false once the search has its hits or was told to stop.
    bool folder() {
        in_.text(); // name
        in_.text(); // created
        const std::string_view staticID = in_.text();
        for (int skipped = 0; skipped < 3; ++skipped) // share code and speech locales
            in_.text();
        in_.number(); // colour
        in_.number(); // public flag
        const std::uint32_t cards = in_.count();
        const bool searched = cards > 0 && SearchContent::isSearched(staticID);
        for (std::uint32_t i = 0; i < cards; ++i)
            if (!card(i, searched))
                return false;
        if (search_.stop_.load(std::memory_order_relaxed))
            return false;
        const std::uint32_t subfolders = in_.count();
        for (std::uint32_t i = 0; i < subfolders; ++i) {
            path_.push_back(i);
            if (!folder())
                return false;
            path_.pop_back();
        }
        return true;
    }

    std::vector<std::uint32_t> path_;

private:
    bool card(std::uint32_t index, bool searched) {
        const std::string_view sides[] = {in_.text(), in_.text(), in_.text()};
        in_.flag();   // bookmark
        in_.number(); // colour
        for (int skipped = 0; skipped < 6; ++skipped) // speech locales, photos and recordings
            in_.text();
        for (int side = 0; searched && side < 3; ++side) {
            if (!search_.sides_[side] || !search_.matcher_.matches(sides[side]))
                continue;
            search_.hits_.push_back({path_, index, side, std::string(sides[side])});
            if (search_.hits_.size() >= search_.limit_)
                return false;
        }
        return (index & 1023) != 1023 || !search_.stop_.load(std::memory_order_relaxed);
    }

    SnapshotSearch& search_;
    LibrarySnapshot::Reader in_;
};

SnapshotSearch::SnapshotSearch(std::shared_ptr<const LibrarySnapshot> snapshot, std::string_view term,
                               bool caseSensitive, std::array<bool, 3> sides, std::size_t limit)
    : snapshot_(std::move(snapshot)), matcher_(term, caseSensitive), sides_(sides), limit_(limit),
      thread_([this] { run(); }) {}

SnapshotSearch::~SnapshotSearch() {
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
}

void SnapshotSearch::run() {
    try {
        std::uint32_t root = 0;
        bool going = limit_ > 0 && !matcher_.empty();
        for (std::size_t p = 0; going && p < snapshot_->parts(); ++p) {
            const LibrarySnapshot::Part& part = snapshot_->part(p);
            Walk walk(*this, part);
            for (std::size_t r = 0; going && r < part.records(); ++r, ++root) {
                walk.path_ = {root};
                going = walk.folder();
            }
        }
    } catch (const std::bad_alloc&) {
        failed_ = true;
    }
    done_.store(true, std::memory_order_release);
}

std::optional<std::vector<SnapshotSearch::Hit>> SnapshotSearch::take() {
    if (thread_.joinable())
        thread_.join();
    if (failed_)
        return std::nullopt;
    return std::move(hits_);
}

} // namespace vendrel
