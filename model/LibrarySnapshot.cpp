// LibrarySnapshot: fields as length-prefixed bytes and native-order numbers, one record after another.
#include "model/LibrarySnapshot.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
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

} // namespace

LibrarySnapshot LibrarySnapshot::reusable() {
    std::lock_guard lock(spare().mutex);
    LibrarySnapshot snapshot = std::exchange(spare().snapshot, LibrarySnapshot());
    snapshot.size_ = snapshot.cards_ = snapshot.folders_ = snapshot.textBytes_ = 0;
    snapshot.roots_.clear();
    return snapshot;
}

void LibrarySnapshot::release(LibrarySnapshot&& snapshot) {
    std::lock_guard lock(spare().mutex);
    if (snapshot.bytes_.capacity() > spare().snapshot.bytes_.capacity())
        spare().snapshot = std::move(snapshot);
}

void LibrarySnapshot::reserve(std::size_t bytes) {
    bytes_.grow(size_ + bytes, size_);
}

void LibrarySnapshot::grow(std::size_t bytes) {
    bytes_.grow(std::max(size_ + bytes, 2 * bytes_.capacity() + 4096), size_);
}

char* LibrarySnapshot::room(std::size_t bytes) {
    if (bytes > bytes_.capacity() - size_)
        grow(bytes);
    return bytes_.data() + size_;
}

void LibrarySnapshot::wrote(const char* end) {
    size_ = std::size_t(end - bytes_.data());
}

void LibrarySnapshot::addFolders(const FolderList& folders) {
    roots_.reserve(roots_.size() + folders.size());
    for (const FolderPtr& folder : folders) {
        const std::size_t offset = size_, before = cards_;
        addFolder(*folder);
        roots_.push_back({offset, cards_ - before});
    }
}

void LibrarySnapshot::addFolder(const Folder& folder) {
    ++folders_;
    const std::array<const std::string*, 6> texts = {&folder.name,      &folder.created, &folder.staticID,
                                                     &folder.shareCode, &folder.langF,   &folder.langB};
    char* at = room(textsBytes(texts) + 3 * fieldBytes); // two numbers and the number of cards
    for (const std::string* value : texts)
        at = putText(at, *value);
    at = putNumber(at, folder.colorID);
    at = putNumber(at, folder.isPublic);
    const CardList* cards = folder.cards.get();
    at = putCount(at, cards ? cards->size() : 0);
    wrote(at);
    if (cards)
        for (const CardPtr& card : *cards)
            addCard(*card);
    // Written after the cards, where the reader meets it.
    const FolderList* subfolders = folder.subfolders.get();
    wrote(putCount(room(fieldBytes), subfolders ? subfolders->size() : 0));
    if (subfolders)
        for (const FolderPtr& sub : *subfolders)
            addFolder(*sub);
}

void LibrarySnapshot::addCard(const Card& card) {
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

template <std::size_t N> std::size_t LibrarySnapshot::textsBytes(const std::array<const std::string*, N>& texts) {
    std::size_t bytes = N * textLengthBytes;
    for (const std::string* value : texts) {
        bytes += keptSize(*value);
        textBytes_ += value->size();
    }
    return bytes;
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
