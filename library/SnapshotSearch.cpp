// SnapshotSearch: reads each part's records in the order the snapshot put them, comparing the three sides of each
// card of a searched folder and skipping every other field.
#include "library/SnapshotSearch.h"

#include <mutex>
#include <new>

#include "library/SearchContent.h"

namespace vendrel {

// One part's folders, depth first, with the path to the folder being read.
class SnapshotSearch::Walk {
public:
    Walk(const SnapshotSearch& search, const LibrarySnapshot::Part& part, std::vector<Hit>& hits)
        : search_(search), in_(part), roots_(part.records()), hits_(hits) {}

    // Reads the part's root folders, the first of them root folder `firstRoot` of the library.
    void read(std::uint32_t firstRoot) {
        for (std::size_t r = 0; r < roots_; ++r) {
            path_ = {firstRoot + std::uint32_t(r)};
            if (!folder())
                return;
        }
    }

private:
    // A folder's search switch, read from the preferences at its first match only: most folders have none.
    struct Switch {
        std::string_view staticID;
        enum class State { Unread, On, Off } state = State::Unread;
        bool on() {
            if (state == State::Unread)
                state = SearchContent::isSearched(staticID) ? State::On : State::Off;
            return state == State::On;
        }
    };

    // Reads the folder record at the reader; false once the search has its hits or was told to stop.
    bool folder() {
        in_.text(); // name
        in_.text(); // created
        Switch searched{in_.text()};
        for (int skipped = 0; skipped < 3; ++skipped) // share code and speech locales
            in_.text();
        in_.number(); // colour
        in_.number(); // public flag
        const std::uint32_t cards = in_.count();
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

    bool card(std::uint32_t index, Switch& searched) {
        const std::string_view sides[] = {in_.text(), in_.text(), in_.text()};
        in_.flag();   // bookmark
        in_.number(); // colour
        for (int skipped = 0; skipped < 6; ++skipped) // speech locales, photos and recordings
            in_.text();
        for (int side = 0; side < 3 && searched.state != Switch::State::Off; ++side) {
            if (!search_.sides_[side] || !search_.matcher_.matches(sides[side]) || !searched.on())
                continue;
            hits_.push_back({path_, index, side, std::string(sides[side])});
            if (hits_.size() >= search_.limit_)
                return false;
        }
        return (index & 1023) != 1023 || !search_.stop_.load(std::memory_order_relaxed);
    }

    const SnapshotSearch& search_;
    LibrarySnapshot::Reader in_;
    std::size_t roots_;
    std::vector<Hit>& hits_;
    std::vector<std::uint32_t> path_;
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

// The parts are read on several threads, each part's hits kept apart and joined in order at the end. Once the parts
// read so far from the first on hold enough hits, the parts after them are left unread.
void SnapshotSearch::run() {
    try {
        const std::size_t parts = matcher_.empty() ? 0 : snapshot_->parts();
        std::vector<std::uint32_t> firstRoot(parts);
        for (std::size_t p = 1; p < parts; ++p)
            firstRoot[p] = firstRoot[p - 1] + std::uint32_t(snapshot_->part(p - 1).records());
        std::vector<std::vector<Hit>> found(parts);
        std::vector<bool> read(parts);
        std::mutex guard; // over `read`, `readFromFirst` and `hitsFromFirst`
        std::size_t readFromFirst = 0, hitsFromFirst = 0;
        std::atomic<std::size_t> enoughBefore = parts;
        const auto readPart = [&](std::size_t p, std::size_t) {
            if (p >= enoughBefore.load(std::memory_order_relaxed) || stop_.load(std::memory_order_relaxed))
                return;
            Walk(*this, snapshot_->part(p), found[p]).read(firstRoot[p]);
            const std::lock_guard lock(guard);
            read[p] = true;
            for (; readFromFirst < parts && read[readFromFirst] && hitsFromFirst < limit_; ++readFromFirst)
                hitsFromFirst += found[readFromFirst].size();
            if (hitsFromFirst >= limit_)
                enoughBefore = readFromFirst;
        };
        LibrarySnapshot::forEach(parts, LibrarySnapshot::workersFor(snapshot_->cardCount(), parts), readPart);
        for (std::vector<Hit>& hits : found)
            for (Hit& hit : hits)
                if (hits_.size() < limit_)
                    hits_.push_back(std::move(hit));
    } catch (const std::bad_alloc&) {
        failed_ = true;
    }
    snapshot_.reset(); // a copy made for this search is freed here, not in a frame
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
