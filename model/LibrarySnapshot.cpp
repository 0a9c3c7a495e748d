// LibrarySnapshot: fields as length-prefixed bytes and native-order numbers, one record after another per part.
#include "model/LibrarySnapshot.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <thread>
#include <unordered_map>
#include <utility>

namespace vendrel {
namespace {

constexpr std::size_t fieldBytes = sizeof(std::uint32_t);
constexpr unsigned char longText = LibrarySnapshot::longText;
constexpr std::size_t textLengthBytes = 1 + fieldBytes; // room asked for: the most a length takes
// Below this many cards a copy or a text costs less than starting a thread for it.
constexpr std::size_t cardsPerThread = 10000;
// A run of root folders holds about this many cards (between half and all of it), and at most sixteen times as
// many.
constexpr std::size_t cardsPerPart = 1000;
constexpr std::size_t mostCardsPerPart = 16 * cardsPerPart;
// The room a card is expected to take before a snapshot of the library says better.
constexpr std::size_t bytesPerCardGuess = 160;

// A text too long for its length field is cut, so reading stays in bounds; textBytes() still counts it whole,
// which puts the document over the size limit, so a cut text is never saved.
std::size_t keptSize(const std::string& value) {
    return std::min<std::size_t>(value.size(), UINT32_MAX);
}

char* putCount(char* at, std::size_t value) {
    const auto count = std::uint32_t(value);
    std::memcpy(at, &count, sizeof count);
    return at + sizeof count;
}

char* putNumber(char* at, std::int32_t value) {
    std::memcpy(at, &value, sizeof value);
    return at + sizeof value;
}

char* putText(char* at, const std::string& value) {
    const std::size_t kept = keptSize(value);
    if (kept < longText) {
        *at++ = char(kept);
    } else {
        *at++ = char(longText);
        at = putCount(at, kept);
    }
    std::memcpy(at, value.data(), kept);
    return at + kept;
}

// A run ends after each folder that marks an end: one in 2^`rarity` folders, decided by each folder's record (its
// address) alone, not by counting from the start of its run, so an edit moves no bounds of the runs but its own and
// the runs around it stay the parts they were.
// Folders often lie at regular distances in memory, so the address is mixed through every bit (the finaliser of
// splitmix64): a plain multiply keeps a pattern for some distances, and then runs grew to thousands of cards.
bool marksEnd(const Folder* folder, unsigned rarity) {
    auto mixed = std::uint64_t(reinterpret_cast<std::uintptr_t>(folder));
    mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9ull;
    mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBull;
    mixed ^= mixed >> 31;
    return rarity == 0 || mixed >> (64 - rarity) == 0;
}

// How rare the ends are for runs of about cardsPerPart cards; it changes only when the cards per root folder
// double or halve.
unsigned rarityFor(std::size_t cards, std::size_t folders) {
    unsigned rarity = 0;
    while (rarity < 20 && (std::size_t(2) << rarity) * cards <= cardsPerPart * folders)
        ++rarity;
    return rarity;
}

std::size_t cardsBelow(const Folder& folder) {
    std::size_t count = folder.cards ? folder.cards->size() : 0;
    if (folder.subfolders)
        for (const FolderPtr& sub : *folder.subfolders)
            count += cardsBelow(*sub);
    return count;
}

} // namespace

std::size_t LibrarySnapshot::cardCount() const {
    std::size_t count = 0;
    for (const PartPtr& part : parts_)
        count += part->cards_;
    return count;
}

std::size_t LibrarySnapshot::recordCount() const {
    std::size_t count = 0;
    for (const PartPtr& part : parts_)
        count += part->cards_ + part->folders_;
    return count;
}

std::size_t LibrarySnapshot::textBytes() const {
    std::size_t count = 0;
    for (const PartPtr& part : parts_)
        count += part->textBytes_;
    return count;
}

std::size_t LibrarySnapshot::folderLevels() const {
    std::size_t levels = 0;
    for (const PartPtr& part : parts_)
        levels = std::max(levels, part->levels_);
    return levels;
}

std::size_t LibrarySnapshot::workersFor(std::size_t cards, std::size_t parts) {
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return std::max<std::size_t>(1, std::min<std::size_t>({cores, 8, cards / cardsPerThread, parts}));
}

std::vector<LibrarySnapshot::Run> LibrarySnapshot::runsOf(const FolderList& folders) {
    std::vector<std::size_t> cardsIn(folders.size());
    std::size_t total = 0;
    for (std::size_t i = 0; i < folders.size(); ++i)
        total += cardsIn[i] = cardsBelow(*folders[i]);
    const unsigned rarity = rarityFor(total, folders.size());
    std::vector<Run> runs;
    for (std::size_t i = 0, begin = 0, cards = 0; i < folders.size(); ++i) {
        cards += cardsIn[i];
        if (i + 1 == folders.size() || cards >= mostCardsPerPart || marksEnd(folders[i].get(), rarity)) {
            runs.push_back({begin, i + 1, cards});
            begin = i + 1;
            cards = 0;
        }
    }
    return runs;
}

void LibrarySnapshot::addFolders(const FolderList& folders, const LibrarySnapshot* previous) {
    static const std::vector<PartPtr> none;
    addFolders(folders, previous ? previous->parts_ : none, nullptr);
}

void LibrarySnapshot::addFolders(const FolderList& folders, const std::vector<PartPtr>& earlier,
                                 const Changed* changed) {
    std::unordered_map<const void*, const PartPtr*> byFirst; // the parts before, by their first root folder
    std::size_t bytesPerCard = bytesPerCardGuess, earlierCards = 0;
    {
        std::size_t bytes = 0;
        for (const PartPtr& part : earlier) {
            byFirst.emplace(part->first_, &part);
            bytes += part->size_;
            earlierCards += part->cards_;
        }
        if (earlierCards > 0)
            bytesPerCard = bytes / earlierCards + 1;
    }
    // With the changed root folders known, the part made from the run of unchanged root folders starting at `at`.
    auto takeOver = [&](std::size_t at) -> const PartPtr* {
        const auto found = byFirst.find(folders[at].get());
        if (found == byFirst.end() || !(*found->second)->madeFrom(folders, at))
            return nullptr;
        for (std::size_t i = at; i < at + (*found->second)->top_; ++i)
            if (changed->count(folders[i].get()))
                return nullptr;
        return found->second;
    };
    // The runs to copy, in order; taken-over parts stand between them. Without `changed` every run is copied, in
    // bounds decided afresh; with it, copied runs are bounded as the runs were and end where a taken-over part
    // begins, so only the changed root folders' records are read.
    std::vector<Run> runs;
    std::vector<const PartPtr*> taken; // per run of the snapshot: the part taken over, or null for the next copy
    if (!changed) {
        runs = runsOf(folders);
        taken.assign(runs.size(), nullptr);
    } else {
        const unsigned rarity = rarityFor(earlierCards, folders.size());
        for (std::size_t at = 0; at < folders.size();) {
            if (const PartPtr* part = takeOver(at)) {
                taken.push_back(part);
                at += (*part)->top_;
                continue;
            }
            Run run{at, at, 0};
            do {
                run.cards += cardsBelow(*folders[run.end]);
                ++run.end;
            } while (run.end < folders.size() && run.cards < mostCardsPerPart &&
                     !marksEnd(folders[run.end - 1].get(), rarity) && !takeOver(run.end));
            runs.push_back(run);
            taken.push_back(nullptr);
            at = run.end;
        }
    }
    std::size_t cardsToCopy = 0;
    for (const Run& run : runs)
        cardsToCopy += run.cards;

    const std::size_t first = parts_.size();
    parts_.resize(first + taken.size());
    std::vector<std::size_t> slotOf; // where each copied run goes in parts_
    for (std::size_t slot = 0; slot < taken.size(); ++slot) {
        if (taken[slot])
            parts_[first + slot] = *taken[slot];
        else
            slotOf.push_back(first + slot);
    }
    const std::size_t workers = workersFor(cardsToCopy, runs.size());
    // Each worker copies into its own room, which a run that equals an earlier part leaves for the next run.
    std::vector<std::unique_ptr<Part>> room(workers);
    auto copyRun = [&](std::size_t index, std::size_t worker) {
        const Run& run = runs[index];
        std::unique_ptr<Part>& part = room[worker];
        if (part)
            part->clear();
        else
            part = std::make_unique<Part>();
        part->reserve(run.cards * bytesPerCard + 4096);
        part->copyRun(folders, run);
        const auto found = byFirst.find(part->first_);
        if (found != byFirst.end() && (*found->second)->sameBytes(*part))
            parts_[slotOf[index]] = *found->second;
        else
            parts_[slotOf[index]] = std::move(part);
    };
    try {
        // The records are only read, and only while the caller waits here.
        forEach(runs.size(), workers, copyRun);
    } catch (...) {
        parts_.resize(first);
        throw;
    }
}

LibrarySnapshot::PartPtr LibrarySnapshot::copy(const FolderList& folders, const Run& run) {
    auto part = std::make_shared<Part>();
    part->reserve(run.cards * bytesPerCardGuess + 4096);
    part->copyRun(folders, run);
    return part;
}

void LibrarySnapshot::forEach(std::size_t count, std::size_t workers,
                              const std::function<void(std::size_t, std::size_t)>& job) {
    std::atomic<std::size_t> next = 0;
    std::atomic<bool> outOfMemory = false;
    auto work = [&](std::size_t worker) {
        for (std::size_t index; !outOfMemory && (index = next++) < count;) {
            try {
                job(index, worker);
            } catch (const std::bad_alloc&) {
                outOfMemory = true;
            }
        }
    };
    workers = std::clamp<std::size_t>(workers, 1, std::max<std::size_t>(count, 1));
    std::vector<std::thread> threads;
    for (std::size_t worker = 1; worker < workers; ++worker)
        threads.emplace_back(work, worker);
    work(0);
    for (std::thread& thread : threads)
        thread.join();
    if (outOfMemory)
        throw std::bad_alloc();
}

void LibrarySnapshot::addFolder(const Folder& folder) {
    auto part = std::make_unique<Part>();
    part->addFolder(folder);
    part->top_ = 1;
    parts_.push_back(std::move(part));
}

void LibrarySnapshot::addCard(const Card& card) {
    auto part = std::make_unique<Part>();
    part->addCard(card);
    part->top_ = 1;
    parts_.push_back(std::move(part));
}

void LibrarySnapshot::Part::copyRun(const FolderList& folders, const Run& run) {
    roots_.clear();
    for (std::size_t i = run.begin; i < run.end; ++i) {
        addFolder(*folders[i]);
        roots_.push_back(folders[i]);
    }
    top_ = run.end - run.begin;
    first_ = folders[run.begin].get();
}

bool LibrarySnapshot::Part::madeFrom(const FolderList& folders, std::size_t at) const {
    if (at + roots_.size() > folders.size())
        return false;
    for (std::size_t i = 0; i < roots_.size(); ++i) {
        const FolderPtr& folder = folders[at + i];
        // Owner order compares the records' control blocks, which a weak reference keeps from being reused.
        if (roots_[i].owner_before(folder) || folder.owner_before(roots_[i]))
            return false;
    }
    return true;
}

bool LibrarySnapshot::Part::sameAs(const FolderList& folders, const Run& run, Part& scratch) const {
    scratch.clear();
    scratch.copyRun(folders, run);
    return sameBytes(scratch);
}

bool LibrarySnapshot::Part::sameBytes(const Part& other) const {
    return size_ == other.size_ && top_ == other.top_ && std::memcmp(bytes_.data(), other.bytes_.data(), size_) == 0;
}

void LibrarySnapshot::Part::reserve(std::size_t more) {
    bytes_.grow(size_ + more, size_);
}

char* LibrarySnapshot::Part::room(std::size_t more) {
    if (more > bytes_.capacity() - size_)
        bytes_.grow(std::max(size_ + more, 2 * bytes_.capacity() + 4096), size_);
    return bytes_.data() + size_;
}

void LibrarySnapshot::Part::addFolder(const Folder& folder, std::size_t level) {
    ++folders_;
    levels_ = std::max(levels_, level);
    const std::array<const std::string*, 6> texts = {&folder.name,      &folder.created, &folder.staticID,
                                                     &folder.shareCode, &folder.langF,   &folder.langB};
    char* at = room(textsBytes(texts) + 3 * fieldBytes); // two numbers and the number of cards
    for (const std::string* value : texts)
        at = putText(at, *value);
    at = putNumber(at, folder.colorID);
    at = putNumber(at, folder.isPublic);
    const CardList* list = folder.cards.get();
    at = putCount(at, list ? list->size() : 0);
    wrote(at);
    if (list)
        for (const CardPtr& card : *list)
            addCard(*card);
    // Written after the cards, where the reader meets it.
    const FolderList* subfolders = folder.subfolders.get();
    wrote(putCount(room(fieldBytes), subfolders ? subfolders->size() : 0));
    if (subfolders)
        for (const FolderPtr& sub : *subfolders)
            addFolder(*sub, level + 1);
}

void LibrarySnapshot::Part::addCard(const Card& card) {
    ++cards_;
    // One size check per card, then plain stores.
    const std::array<const std::string*, 9> texts = {&card.front,     &card.back,       &card.memo,
                                                     &card.langF,     &card.langB,      &card.imageUriF,
                                                     &card.imageUriB, &card.recordingF, &card.recordingB};
    char* at = room(textsBytes(texts) + fieldBytes + 1); // the colour and the bookmark
    at = putText(at, card.front);
    at = putText(at, card.back);
    at = putText(at, card.memo);
    *at++ = card.bookmarked ? 1 : 0;
    at = putNumber(at, card.colorID);
    for (std::size_t i = 3; i < texts.size(); ++i)
        at = putText(at, *texts[i]);
    wrote(at);
}

template <std::size_t N> std::size_t LibrarySnapshot::Part::textsBytes(const std::array<const std::string*, N>& texts) {
    std::size_t more = N * textLengthBytes;
    for (const std::string* value : texts) {
        more += keptSize(*value);
        textBytes_ += value->size();
    }
    return more;
}

} // namespace vendrel
