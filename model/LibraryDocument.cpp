// LibraryDocument: the writer appends fixed pieces to one growing text; the reader turns parsed values into records.
#include "model/LibraryDocument.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <vector>

#include "model/LibrarySnapshot.h"
#include "platform/text/Dates.h"
#include "platform/text/Guid.h"
#include "platform/text/Json.h"
#include "platform/text/Unicode.h"

namespace vendrel {
namespace {

// Card members in the order the writer puts them, which makes the key after the last one found the likely next.
constexpr std::array<std::string_view, 11> cardKeys = {"front",     "back",       "memo",      "bookmarked",
                                                       "colorID",   "langF",      "langB",     "imageUriF",
                                                       "imageUriB", "recordingF", "recordingB"};
constexpr int bookmarkedField = 3;
constexpr int colorField = 4;
constexpr std::array<std::string Card::*, 11> cardTexts = {
    &Card::front, &Card::back,      &Card::memo,      nullptr,           nullptr,          &Card::langF,
    &Card::langB, &Card::imageUriF, &Card::imageUriB, &Card::recordingF, &Card::recordingB};

// Folder members in the writer's order; the texts come first, and empty ones are left out of the document.
constexpr std::array<std::string_view, 10> folderKeys = {"name",  "created", "staticID", "shareCode", "langF",
                                                         "langB", "colorID", "isPublic", "cards",     "subfolders"};
enum FolderField { ShareCodeField = 3, FolderColorField = 6, IsPublicField, CardsField, SubfoldersField };
constexpr std::array<std::string Folder::*, 6> folderTexts = {&Folder::name,      &Folder::created, &Folder::staticID,
                                                              &Folder::shareCode, &Folder::langF,   &Folder::langB};

// The index of `key` in `keys`, tried first at `likely`; -1 for a key the records do not hold.
template <std::size_t N>
int fieldOf(const std::array<std::string_view, N>& keys, std::string_view key, std::size_t likely) {
    if (likely < N && keys[likely] == key)
        return int(likely);
    for (std::size_t i = 0; i < N; ++i)
        if (keys[i] == key)
            return int(i);
    return -1;
}

bool hasElements(const plat::JsonValue& array) {
    return array.isArray() && array.size() > 0;
}

void appendInt(std::string& out, int value) {
    char digits[12];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, std::size_t(end - digits));
}

// A member written as `"key":"` (the opening), the escaped value and `",`.
void appendMember(std::string& out, std::string_view opening, std::string_view value) {
    out += opening;
    plat::Json::appendEscapedStrict(out, value);
    out += "\",";
}

void appendOptionalMember(std::string& out, std::string_view opening, std::string_view value) {
    if (!value.empty())
        appendMember(out, opening, value);
}

// One card object, read from the snapshot in the order addCard put its fields.
void writeCard(std::string& out, LibrarySnapshot::Reader& in) {
    out += "{\"front\":\"";
    plat::Json::appendEscapedStrict(out, plat::Unicode::trim(in.text()));
    out += "\",\"back\":\"";
    plat::Json::appendEscapedStrict(out, plat::Unicode::trim(in.text()));
    out += "\",\"memo\":\"";
    plat::Json::appendEscapedStrict(out, plat::Unicode::trim(in.text()));
    out += in.flag() ? "\",\"bookmarked\":\"True\",\"colorID\":" : "\",\"bookmarked\":\"False\",\"colorID\":";
    appendInt(out, in.number());
    out += ",\"langF\":\"";
    plat::Json::appendEscapedStrict(out, in.text());
    for (std::string_view opening : {"\",\"langB\":\"", "\",\"imageUriF\":\"", "\",\"imageUriB\":\"",
                                     "\",\"recordingF\":\"", "\",\"recordingB\":\""}) {
        out += opening;
        plat::Json::appendEscapedStrict(out, in.text());
    }
    out += "\"}";
}

// One folder object with all its cards and sub-folders, in the order addFolder put them.
void writeFolder(std::string& out, LibrarySnapshot::Reader& in) {
    out += '{';
    // The name is tested before trimming, so a name of blanks is written as an empty "name".
    if (std::string_view name = in.text(); !name.empty())
        appendMember(out, "\"name\":\"", plat::Unicode::trim(name));
    appendOptionalMember(out, "\"created\":\"", in.text());
    appendOptionalMember(out, "\"staticID\":\"", in.text());
    appendOptionalMember(out, "\"shareCode\":\"", in.text());
    appendOptionalMember(out, "\"langF\":\"", in.text());
    appendOptionalMember(out, "\"langB\":\"", in.text());
    out += "\"colorID\":";
    appendInt(out, in.number());
    out += ",\"isPublic\":";
    appendInt(out, in.number());
    out += ",\"cards\":[";
    for (std::uint32_t i = 0, n = in.count(); i < n; ++i) {
        if (i > 0)
            out += ',';
        writeCard(out, in);
    }
    out += "],\"subfolders\":[";
    for (std::uint32_t i = 0, n = in.count(); i < n; ++i) {
        if (i > 0)
            out += ',';
        writeFolder(out, in);
    }
    out += "]}";
}

// The top-level records of one part of the snapshot, each written by `write`, joined by commas.
template <class Write>
void writePart(std::string& out, const LibrarySnapshot& snapshot, std::size_t part, Write write) {
    LibrarySnapshot::Reader in(snapshot, part);
    for (std::size_t i = 0, n = snapshot.recordsIn(part); i < n; ++i) {
        if (i > 0)
            out += ',';
        write(out, in);
    }
}

} // namespace

void LibraryDocument::write(std::string& out, const FolderList& folders) {
    LibrarySnapshot snapshot;
    snapshot.addFolders(folders);
    write(out, snapshot);
}

void LibraryDocument::write(std::string& out, const LibrarySnapshot& snapshot) {
    std::vector<std::string> pieces;
    writePieces(pieces, snapshot);
    for (const std::string& piece : pieces)
        out += piece;
}

void LibraryDocument::writePieces(std::vector<std::string>& pieces, const LibrarySnapshot& snapshot) {
    const std::size_t parts = snapshot.parts();
    pieces.resize(std::max<std::size_t>(parts, 1));
    for (std::string& piece : pieces)
        piece.clear();
    pieces.front() = "{\"folders\":[ ";
    // Each part's root folders on a thread of their own, into the room its piece kept from an earlier save.
    LibrarySnapshot::forEachPart(parts, [&](std::size_t part) {
        if (part > 0)
            pieces[part] += ',';
        writePart(pieces[part], snapshot, part, writeFolder);
    });
    pieces.back() += "]}";
}

std::string LibraryDocument::write(const FolderList& folders) {
    std::string out;
    write(out, folders);
    return out;
}

void LibraryDocument::getFolderString(const FolderList* folders, std::string& out) {
    if (!folders)
        return;
    LibrarySnapshot snapshot;
    snapshot.addFolders(*folders);
    for (std::size_t part = 0; part < snapshot.parts(); ++part) {
        if (part > 0)
            out += ',';
        writePart(out, snapshot, part, writeFolder);
    }
}

void LibraryDocument::appendFolder(std::string& out, const Folder& folder) {
    LibrarySnapshot snapshot;
    snapshot.addFolder(folder);
    writePart(out, snapshot, 0, writeFolder);
}

void LibraryDocument::appendCard(std::string& out, const Card& card) {
    LibrarySnapshot snapshot;
    snapshot.addCard(card);
    writePart(out, snapshot, 0, writeCard);
}

int LibraryDocument::nestingDepth(const FolderList& folders) {
    // The document object and its "folders" array, then per folder level its object and its arrays, whose card
    // objects are one level deeper still.
    int deepest = 0;
    struct Level {
        const FolderList* list;
        int level;
    };
    std::vector<Level> pending{{&folders, 1}};
    while (!pending.empty()) {
        Level at = pending.back();
        pending.pop_back();
        for (const FolderPtr& folder : *at.list) {
            deepest = std::max(deepest, at.level);
            if (folder->subfolders && !folder->subfolders->empty())
                pending.push_back({folder->subfolders.get(), at.level + 1});
        }
    }
    return deepest == 0 ? 2 : 2 * deepest + 3;
}

LibraryDocument::Fit LibraryDocument::fits(std::string_view document, const FolderList& folders) {
    if (document.size() > plat::JsonLimits::maxBytes)
        return Fit::TooLarge;
    if (std::size_t(nestingDepth(folders)) > plat::JsonLimits::maxDepth)
        return Fit::TooDeep;
    return Fit::Fits;
}

std::size_t LibraryDocument::largestSize(const LibrarySnapshot& snapshot) {
    // An escaped byte takes at most six ("\u00XX"); a record's names, numbers and punctuation stay under 256.
    return 6 * snapshot.textBytes() + 256 * snapshot.recordCount() + 64;
}

bool LibraryDocument::isLibrary(const plat::JsonValue& root) {
    return root.isObject() && root["folders"].isArray();
}

std::string LibraryDocument::createUniqueID() {
    return plat::Guid::make();
}

FolderPtr LibraryDocument::readRootFolder(const plat::JsonValue& value) {
    return readFolderWithLists(value, false);
}

FolderPtr LibraryDocument::readSharedFolder(const plat::JsonValue& value) {
    return readFolderWithLists(value, true);
}

FolderPtr LibraryDocument::readFolderWithLists(const plat::JsonValue& value, bool ignoreShareCode) {
    plat::JsonValue cards, subfolders;
    FolderPtr folder = readFolderFields(value, ignoreShareCode, cards, subfolders);
    folder->cards = findCards(cards);
    folder->subfolders = findSubFolders(subfolders, ignoreShareCode);
    return folder;
}

std::shared_ptr<FolderList> LibraryDocument::findSubFolders(const plat::JsonValue& target, bool ignoreShareCode) {
    auto list = std::make_shared<FolderList>();
    if (!target.isArray())
        return list;
    list->reserve(target.size());
    for (plat::JsonValue element : target) {
        plat::JsonValue cards, subfolders;
        FolderPtr folder = readFolderFields(element, ignoreShareCode, cards, subfolders);
        if (hasElements(cards))
            folder->cards = findCards(cards);
        if (hasElements(subfolders))
            folder->subfolders = findSubFolders(subfolders, ignoreShareCode);
        list->push_back(std::move(folder));
    }
    return list;
}

std::shared_ptr<CardList> LibraryDocument::findCards(const plat::JsonValue& target) {
    auto list = std::make_shared<CardList>();
    if (!target.isArray())
        return list;
    list->reserve(target.size());
    // The cards of one list are made in one block that each card's pointer shares, so a read costs one
    // allocation per list rather than per card; a card held anywhere keeps the block.
    auto block = std::make_shared<std::vector<Card>>(target.size());
    std::size_t next = 0;
    for (plat::JsonValue element : target) {
        CardPtr card(block, &(*block)[next++]);
        // One pass over the members; assigning in order leaves a repeated key's last value.
        std::size_t position = 0;
        for (auto member = element.begin(); member != element.end(); ++member, ++position) {
            int field = fieldOf(cardKeys, member.key(), position);
            if (field == bookmarkedField)
                card->bookmarked = (*member).asBool();
            else if (field == colorField)
                card->colorID = (*member).asInt();
            else if (field >= 0)
                (*card).*cardTexts[std::size_t(field)] = (*member).text();
        }
        list->push_back(std::move(card));
    }
    return list;
}

FolderPtr LibraryDocument::readFolderFields(const plat::JsonValue& value, bool ignoreShareCode, plat::JsonValue& cards,
                                            plat::JsonValue& subfolders) {
    auto folder = std::make_shared<Folder>();
    // One pass over the members; assigning in order leaves a repeated key's last value.
    std::size_t likely = 0;
    for (auto member = value.begin(); member != value.end(); ++member) {
        const int field = fieldOf(folderKeys, member.key(), likely);
        if (field < 0)
            continue;
        likely = std::size_t(field) + 1;
        if (ignoreShareCode && (field == ShareCodeField || field == IsPublicField))
            continue;
        if (field == CardsField)
            cards = *member;
        else if (field == SubfoldersField)
            subfolders = *member;
        else if (field == FolderColorField)
            folder->colorID = (*member).asInt();
        else if (field == IsPublicField)
            folder->isPublic = (*member).asInt();
        else
            (*folder).*folderTexts[std::size_t(field)] = (*member).text();
    }
    if (folder->created.empty())
        folder->created = readTime();
    folder->id = createUniqueID();
    if (folder->staticID.empty()) {
        folder->staticID = createUniqueID();
        lackedStaticID_ = true;
    }
    return folder;
}

const std::string& LibraryDocument::readTime() {
    if (readTime_.empty())
        readTime_ = plat::Dates::utcNowText();
    return readTime_;
}

} // namespace vendrel
