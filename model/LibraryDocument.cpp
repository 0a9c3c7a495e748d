// LibraryDocument: the writer appends fixed pieces to one growing text; the reader turns parsed values into records.
#include "model/LibraryDocument.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/text/Dates.h"
#include "platform/text/Guid.h"
#include "platform/text/Json.h"
#include "platform/text/Unicode.h"

namespace vendrel {
namespace {

// Card members in the order the writer puts them, which makes the key at a member's position the likely one.
constexpr std::array<std::string_view, 11> cardKeys = {"front",     "back",       "memo",      "bookmarked",
                                                       "colorID",   "langF",      "langB",     "imageUriF",
                                                       "imageUriB", "recordingF", "recordingB"};
constexpr int bookmarkedField = 3;
constexpr int colorField = 4;
constexpr std::array<std::string Card::*, 11> cardTexts = {
    &Card::front, &Card::back,      &Card::memo,      nullptr,           nullptr,          &Card::langF,
    &Card::langB, &Card::imageUriF, &Card::imageUriB, &Card::recordingF, &Card::recordingB};

int cardField(std::string_view key, std::size_t position) {
    if (position < cardKeys.size() && cardKeys[position] == key)
        return int(position);
    for (std::size_t i = 0; i < cardKeys.size(); ++i)
        if (cardKeys[i] == key)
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

void appendOptionalMember(std::string& out, std::string_view opening, const std::string& value) {
    if (!value.empty())
        appendMember(out, opening, value);
}

// The records of a list, each appended by `append`, joined by commas; a null list writes nothing.
template <class List, class Append> void appendJoined(std::string& out, const List* list, Append append) {
    if (!list)
        return;
    bool first = true;
    for (const auto& record : *list) {
        if (!first)
            out += ',';
        first = false;
        append(out, *record);
    }
}

} // namespace

void LibraryDocument::write(std::string& out, const FolderList& folders) {
    out += "{\"folders\":[ ";
    getFolderString(&folders, out);
    out += "]}";
}

std::string LibraryDocument::write(const FolderList& folders) {
    std::string out;
    write(out, folders);
    return out;
}

void LibraryDocument::getFolderString(const FolderList* folders, std::string& out) {
    appendJoined(out, folders, &LibraryDocument::appendFolder);
}

void LibraryDocument::appendFolder(std::string& out, const Folder& folder) {
    out += '{';
    // The name is tested before trimming, so a name of blanks is written as an empty "name".
    if (!folder.name.empty())
        appendMember(out, "\"name\":\"", plat::Unicode::trim(folder.name));
    appendOptionalMember(out, "\"created\":\"", folder.created);
    appendOptionalMember(out, "\"staticID\":\"", folder.staticID);
    appendOptionalMember(out, "\"shareCode\":\"", folder.shareCode);
    appendOptionalMember(out, "\"langF\":\"", folder.langF);
    appendOptionalMember(out, "\"langB\":\"", folder.langB);
    out += "\"colorID\":";
    appendInt(out, folder.colorID);
    out += ",\"isPublic\":";
    appendInt(out, folder.isPublic);
    out += ",\"cards\":[";
    appendJoined(out, folder.cards.get(), &LibraryDocument::appendCard);
    out += "],\"subfolders\":[";
    getFolderString(folder.subfolders.get(), out);
    out += "]}";
}

void LibraryDocument::appendCard(std::string& out, const Card& card) {
    out += "{\"front\":\"";
    plat::Json::appendEscapedStrict(out, plat::Unicode::trim(card.front));
    out += "\",\"back\":\"";
    plat::Json::appendEscapedStrict(out, plat::Unicode::trim(card.back));
    out += "\",\"memo\":\"";
    plat::Json::appendEscapedStrict(out, plat::Unicode::trim(card.memo));
    out += card.bookmarked ? "\",\"bookmarked\":\"True\",\"colorID\":" : "\",\"bookmarked\":\"False\",\"colorID\":";
    appendInt(out, card.colorID);
    out += ",\"langF\":\"";
    plat::Json::appendEscapedStrict(out, card.langF);
    out += "\",\"langB\":\"";
    plat::Json::appendEscapedStrict(out, card.langB);
    out += "\",\"imageUriF\":\"";
    plat::Json::appendEscapedStrict(out, card.imageUriF);
    out += "\",\"imageUriB\":\"";
    plat::Json::appendEscapedStrict(out, card.imageUriB);
    out += "\",\"recordingF\":\"";
    plat::Json::appendEscapedStrict(out, card.recordingF);
    out += "\",\"recordingB\":\"";
    plat::Json::appendEscapedStrict(out, card.recordingB);
    out += "\"}";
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
    FolderPtr folder = readFolderFields(value, ignoreShareCode);
    folder->cards = findCards(value["cards"]);
    folder->subfolders = findSubFolders(value["subfolders"], ignoreShareCode);
    return folder;
}

std::shared_ptr<FolderList> LibraryDocument::findSubFolders(const plat::JsonValue& target, bool ignoreShareCode) {
    auto list = std::make_shared<FolderList>();
    if (!target.isArray())
        return list;
    list->reserve(target.size());
    for (plat::JsonValue element : target) {
        FolderPtr folder = readFolderFields(element, ignoreShareCode);
        if (plat::JsonValue cards = element["cards"]; hasElements(cards))
            folder->cards = findCards(cards);
        if (plat::JsonValue subfolders = element["subfolders"]; hasElements(subfolders))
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
    for (plat::JsonValue element : target) {
        auto card = std::make_shared<Card>();
        // One pass over the members; assigning in order leaves a repeated key's last value.
        std::size_t position = 0;
        for (auto member = element.begin(); member != element.end(); ++member, ++position) {
            int field = cardField(member.key(), position);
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

FolderPtr LibraryDocument::readFolderFields(const plat::JsonValue& value, bool ignoreShareCode) {
    auto folder = std::make_shared<Folder>();
    folder->name = value["name"].text();
    folder->created = value["created"].text();
    if (folder->created.empty())
        folder->created = readTime();
    folder->id = createUniqueID();
    folder->staticID = value["staticID"].text();
    if (folder->staticID.empty()) {
        folder->staticID = createUniqueID();
        lackedStaticID_ = true;
    }
    if (!ignoreShareCode) {
        folder->shareCode = value["shareCode"].text();
        folder->isPublic = value["isPublic"].asInt();
    }
    folder->colorID = value["colorID"].asInt();
    folder->langF = value["langF"].text();
    folder->langB = value["langB"].text();
    return folder;
}

const std::string& LibraryDocument::readTime() {
    if (readTime_.empty())
        readTime_ = plat::Dates::utcNowText();
    return readTime_;
}

} // namespace vendrel
