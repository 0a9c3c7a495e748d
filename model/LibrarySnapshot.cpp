// LibrarySnapshot: fields as length-prefixed bytes and native-order numbers, one record after another per part.
#include "model/LibrarySnapshot.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>
#include <utility>

namespace vendrel {
namespace {

// What the snapshot released last leaves for the next one.
struct Spare {
    std::mutex mutex;
    LibrarySnapshot snapshot;
};

Spare& spare() {
    static Spare kept;
    return kept;
}

constexpr std::size_t fieldBytes = sizeof(std::uint32_t);
// A text's length takes one byte below this, else this byte and four more: most card texts are short.
constexpr unsigned char longText = 0xff;
constexpr std::size_t textLengthBytes = 1 + fieldBytes; // room asked for: the most a length takes
// Below this many cards a part's copy costs less than starting a thread for it.
constexpr std::size_t cardsPerThread = 10000;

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

std::size_t cardsBelow(const Folder& folder) {
    std::size_t count = folder.cards ? folder.cards->size() : 0;
    if (folder.subfolders)
        for (const FolderPtr& sub : *folder.subfolders)
            count += cardsBelow(*sub);
    return count;
}

} // namespace

LibrarySnapshot LibrarySnapshot::reusable() {
    std::lock_guard lock(spare().mutex);
    LibrarySnapshot snapshot = std::exchange(spare().snapshot, LibrarySnapshot());
    for (Part& part : snapshot.parts_)
        snapshot.spare_.push_back(std::move(part));
    snapshot.parts_.clear();
    return snapshot;
}

void LibrarySnapshot::release(LibrarySnapshot&& snapshot) {
    std::lock_guard lock(spare().mutex);
    spare().snapshot = std::move(snapshot);
}

LibrarySnapshot::Part& LibrarySnapshot::nextPart() {
    if (spare_.empty()) {
        parts_.emplace_back();
    } else {
        parts_.push_back(std::move(spare_.back()));
        spare_.pop_back();
        parts_.back().clear();
    }
    return parts_.back();
}

std::size_t LibrarySnapshot::cardCount() const {
    std::size_t count = 0;
    for (const Part& part : parts_)
        count += part.cards;
    return count;
}

std::size_t LibrarySnapshot::recordCount() const {
    std::size_t count = 0;
    for (const Part& part : parts_)
        count += part.cards + part.folders;
    return count;
}

std::size_t LibrarySnapshot::textBytes() const {
    std::size_t count = 0;
    for (const Part& part : parts_)
        count += part.textBytes;
    return count;
}

void LibrarySnapshot::addFolders(const FolderList& folders, std::size_t sizeHint) {
    // Runs of root folders of about the same number of cards, each copied into its part on a thread of its own.
    std::vector<std::size_t> cards(folders.size());
    std::size_t total = 0;
    for (std::size_t i = 0; i < folders.size(); ++i)
        total += cards[i] = cardsBelow(*folders[i]);
    const std::size_t threads =
        std::max<std::size_t>(1, std::min<std::size_t>({std::max(1u, std::thread::hardware_concurrency()), 8,
                                                        total / cardsPerThread, folders.size()}));
    std::vector<std::size_t> starts{0};
    for (std::size_t i = 0, done = 0; i < folders.size() && starts.size() < threads; ++i) {
        done += cards[i];
        if (done * threads >= total * starts.size() && i + 1 < folders.size())
            starts.push_back(i + 1);
    }
    starts.push_back(folders.size());
    const std::size_t first = parts_.size(), runs = starts.size() - 1;
    for (std::size_t run = 0; run < runs; ++run)
        nextPart();
    auto copyRun = [&](std::size_t run) {
        Part& part = parts_[first + run];
        part.reserve(sizeHint / runs);
        for (std::size_t i = starts[run]; i < starts[run + 1]; ++i)
            part.addFolder(*folders[i]);
        part.top = starts[run + 1] - starts[run];
    };
    // The records are only read, and only while the caller waits here.
    forEachPart(runs, copyRun);
}

void LibrarySnapshot::forEachPart(std::size_t parts, const std::function<void(std::size_t)>& job) {
    std::atomic<bool> outOfMemory = false;
    auto guarded = [&](std::size_t part) {
        try {
            job(part);
        } catch (const std::bad_alloc&) {
            outOfMemory = true;
        }
    };
    std::vector<std::thread> workers;
    for (std::size_t part = 1; part < parts; ++part)
        workers.emplace_back(guarded, part);
    if (parts > 0)
        guarded(0);
    for (std::thread& worker : workers)
        worker.join();
    if (outOfMemory)
        throw std::bad_alloc();
}

void LibrarySnapshot::addFolder(const Folder& folder) {
    Part& part = nextPart();
    part.addFolder(folder);
    part.top = 1;
}

void LibrarySnapshot::addCard(const Card& card) {
    Part& part = nextPart();
    part.addCard(card);
    part.top = 1;
}

void LibrarySnapshot::Part::reserve(std::size_t more) {
    bytes.grow(size + more, size);
}

char* LibrarySnapshot::Part::room(std::size_t more) {
    if (more > bytes.capacity() - size)
        bytes.grow(std::max(size + more, 2 * bytes.capacity() + 4096), size);
    return bytes.data() + size;
}

void LibrarySnapshot::Part::addFolder(const Folder& folder) {
    ++folders;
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
            addFolder(*sub);
}

void LibrarySnapshot::Part::addCard(const Card& card) {
    ++cards;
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
        textBytes += value->size();
    }
    return more;
}

std::string_view LibrarySnapshot::Reader::text() {
    const auto first = static_cast<unsigned char>(*at_++);
    const std::uint32_t size = first < longText ? first : count();
    std::string_view value(at_, size);
    at_ += size;
    return value;
}

std::int32_t LibrarySnapshot::Reader::number() {
    std::int32_t value;
    std::memcpy(&value, at_, sizeof value);
    at_ += sizeof value;
    return value;
}

std::uint32_t LibrarySnapshot::Reader::count() {
    std::uint32_t value;
    std::memcpy(&value, at_, sizeof value);
    at_ += sizeof value;
    return value;
}

} // namespace vendrel
