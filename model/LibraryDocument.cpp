// LibraryDocument: the writer appends fixed pieces to one growing text; the reader turns parsed values into records.
#include "model/LibraryDocument.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "model/LibrarySnapshot.h"
#include "platform/text/Dates.h"
#include "platform/text/Guid.h"
#include "platform/text/Json.h"
#include "platform/text/JsonWalk.h"
#include "platform/text/Unicode.h"

namespace vendrel {
namespace {

// Card members in the order the writer puts them, which makes the key after the last one found the likely next.
constexpr std::array<std::string_view, 11> cardKeys = {"front",     "back",       "memo",      "bookmarked",
                                                       "colorID",   "langF",      "langB",     "imageUriF",
                                                       "imageUriB", "recordingF", "recordingB"};
const plat::JsonStream::MemberKeys& cardMembers() {
    static const plat::JsonStream::MemberKeys keys(cardKeys);
    return keys;
}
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

// The first and the last words of two texts of one length at least that long are the same.
template <class Word> bool sameEnds(const char* a, const char* b, std::size_t length) {
    Word a0, a1, b0, b1;
    std::memcpy(&a0, a, sizeof a0);
    std::memcpy(&b0, b, sizeof b0);
    std::memcpy(&a1, a + length - sizeof a1, sizeof a1);
    std::memcpy(&b1, b + length - sizeof b1, sizeof b1);
    return ((a0 ^ b0) | (a1 ^ b1)) == 0;
}

// Keys are a few bytes long: told apart by length first, then by two words that overlap in the middle, which
// costs neither a call nor a branch per byte.
bool sameKey(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    if (n != b.size())
        return false;
    if (n >= 8 && n <= 16)
        return sameEnds<std::uint64_t>(a.data(), b.data(), n);
    if (n >= 4 && n < 8)
        return sameEnds<std::uint32_t>(a.data(), b.data(), n);
    return a == b;
}

// The index of `key` in `keys`, tried first at `likely`; -1 for a key the records do not hold.
template <std::size_t N>
int fieldOf(const std::array<std::string_view, N>& keys, std::string_view key, std::size_t likely) {
    if (likely < N && sameKey(keys[likely], key))
        return int(likely);
    for (std::size_t i = 0; i < N; ++i)
        if (sameKey(keys[i], key))
            return int(i);
    return -1;
}

// Most cards leave several texts empty; those cost no call into the string. A field read for the first time is
// empty, and appending to an empty string is cheaper than replacing its text.
void setText(std::string& field, std::string_view text) {
    if (!field.empty())
        field.assign(text.data(), text.size());
    else if (!text.empty())
        field.append(text.data(), text.size());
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

// The top-level records of one part of a snapshot, each written by `write`, joined by commas.
template <class Write> void writePart(std::string& out, const LibrarySnapshot::Part& part, Write write) {
    LibrarySnapshot::Reader in(part);
    for (std::size_t i = 0, n = part.records(); i < n; ++i) {
        if (i > 0)
            out += ',';
        write(out, in);
    }
}

void writeFolders(std::string& out, const LibrarySnapshot::Part& part) {
    writePart(out, part, writeFolder);
}

} // namespace

void LibraryDocument::write(std::string& out, const FolderList& folders) {
    LibrarySnapshot snapshot;
    snapshot.addFolders(folders);
    write(out, snapshot);
}

void LibraryDocument::write(std::string& out, const LibrarySnapshot& snapshot) {
    plat::FileWriter::Pieces pieces;
    writePieces(pieces, snapshot);
    std::size_t size = out.size();
    for (const plat::FileWriter::Piece& piece : pieces)
        size += piece->size();
    out.reserve(size);
    for (const plat::FileWriter::Piece& piece : pieces)
        out += *piece;
}

void LibraryDocument::writePieces(plat::FileWriter::Pieces& pieces, const LibrarySnapshot& snapshot) {
    std::vector<std::size_t> unwritten; // parts that an earlier save did not leave with their text
    std::size_t cards = 0;
    for (std::size_t part = 0; part < snapshot.parts(); ++part)
        if (!snapshot.part(part).hasText()) {
            unwritten.push_back(part);
            cards += snapshot.part(part).cards();
        }
    LibrarySnapshot::forEach(
        unwritten.size(), LibrarySnapshot::workersFor(cards, unwritten.size()),
        [&](std::size_t index, std::size_t) { snapshot.part(unwritten[index]).text(writeFolders); });

    static const auto opening = std::make_shared<const std::string>(R"({"folders":[ )");
    static const auto comma = std::make_shared<const std::string>(",");
    static const auto closing = std::make_shared<const std::string>("]}");
    pieces.clear();
    pieces.reserve(2 * snapshot.parts() + 1);
    pieces.push_back(opening);
    for (std::size_t part = 0; part < snapshot.parts(); ++part) {
        if (part > 0)
            pieces.push_back(comma);
        const LibrarySnapshot::PartPtr& shared = snapshot.sharedPart(part);
        pieces.emplace_back(shared, &shared->text(writeFolders)); // lives as long as its part
    }
    pieces.push_back(closing);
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
        writeFolders(out, snapshot.part(part));
    }
}

void LibraryDocument::appendFolder(std::string& out, const Folder& folder) {
    LibrarySnapshot snapshot;
    snapshot.addFolder(folder);
    writeFolders(out, snapshot.part(0));
}

void LibraryDocument::appendCard(std::string& out, const Card& card) {
    LibrarySnapshot snapshot;
    snapshot.addCard(card);
    writePart(out, snapshot.part(0), writeCard);
}

namespace {

// The document object and its "folders" array, then per folder level its object and its arrays, whose card objects
// are one level deeper still.
int depthOfLevels(int levels) {
    return levels == 0 ? 2 : 2 * levels + 3;
}

} // namespace

int LibraryDocument::nestingDepth(const FolderList& folders) {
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
    return depthOfLevels(deepest);
}

int LibraryDocument::nestingDepth(const LibrarySnapshot& snapshot) {
    return depthOfLevels(int(snapshot.folderLevels()));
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

// One pass over the tokens; assigning members in order leaves a repeated key's last value. A member whose value
// is an object or an array reads as empty text. Once the tokens fail, reading stops and `failed` stays set.
template <class Tokens> class LibraryDocument::Reader {
public:
    using Token = plat::JsonStream::Token;

    Reader(Tokens& tokens, LibraryDocument& document, bool ignoreShareCode)
        : tokens_(tokens), document_(document), ignoreShareCode_(ignoreShareCode) {}

    bool failed = false;

    // The root object's last "folders" array, its folders with both lists made.
    std::optional<FolderList> library() {
        std::shared_ptr<FolderList> folders;
        if (tokens_.next() != Token::Object)
            return std::nullopt;
        for (Token token; member(token = tokens_.next());) {
            const bool isFolders = tokens_.key() == "folders";
            if (isFolders && token == Token::Array) {
                folders = folderList(true);
                continue;
            }
            if (isFolders)
                folders = nullptr;
            skipIfContainer(token);
        }
        if (failed || tokens_.next() != Token::Done || !folders)
            return std::nullopt;
        return std::move(*folders);
    }

    // The folder whose token came last. `withLists` makes both lists whatever its arrays hold; otherwise a list
    // is made only for an array with elements.
    FolderPtr folder(Token token, bool withLists) {
        auto folder = std::make_shared<Folder>();
        std::shared_ptr<CardList> cards;
        std::shared_ptr<FolderList> subfolders;
        std::size_t likely = 0;
        for (bool object = token == Token::Object; object && member(token = tokens_.next());) {
            const int field = fieldOf(folderKeys, tokens_.key(), likely);
            if (field < 0 || (ignoreShareCode_ && (field == ShareCodeField || field == IsPublicField))) {
                skipIfContainer(token);
                continue;
            }
            likely = std::size_t(field) + 1;
            const bool array = token == Token::Array;
            if (field == CardsField)
                cards = array ? cardList() : nullptr;
            else if (field == SubfoldersField)
                subfolders = array ? folderList(false) : nullptr;
            else if (field == FolderColorField)
                folder->colorID = plat::JsonStream::intOf(scalar(token));
            else if (field == IsPublicField)
                folder->isPublic = plat::JsonStream::intOf(scalar(token));
            else
                setText((*folder).*folderTexts[std::size_t(field)], scalar(token));
            if (!array || (field != CardsField && field != SubfoldersField)) // those arrays were read to their end
                skipIfContainer(token);
        }
        skipIfContainer(token == Token::Array ? token : Token::End);
        document_.finishFolder(*folder);
        if (withLists) {
            folder->cards = cards ? std::move(cards) : std::make_shared<CardList>();
            folder->subfolders = subfolders ? std::move(subfolders) : std::make_shared<FolderList>();
        } else {
            if (cards && !cards->empty())
                folder->cards = std::move(cards);
            if (subfolders && !subfolders->empty())
                folder->subfolders = std::move(subfolders);
        }
        return folder;
    }

    // The items of the array whose token came last, as folders.
    std::shared_ptr<FolderList> folderList(bool withLists) {
        auto list = std::make_shared<FolderList>();
        for (Token token; member(token = tokens_.next());)
            list->push_back(folder(token, withLists));
        return list;
    }

    // The items of the array whose token came last, as cards, read into one block that each card's pointer shares,
    // so a list costs one allocation rather than one per card; a card held anywhere keeps the block. The block is
    // sized by the list before it (folders of one library tend to be alike), and one that guessed far too big is
    // moved into a block of its size.
    std::shared_ptr<CardList> cardList() {
        auto block = std::make_shared<std::vector<Card>>();
        block->reserve(std::min<std::size_t>(lastCardCount_, 4096));
        for (Token token; member(token = tokens_.next());)
            read(token, block->emplace_back());
        if (block->capacity() > block->size() + block->size() / 4 + 8)
            *block = std::vector<Card>(std::make_move_iterator(block->begin()), std::make_move_iterator(block->end()));
        lastCardCount_ = block->size();
        auto list = std::make_shared<CardList>();
        list->reserve(block->size());
        for (Card& card : *block)
            list->push_back(CardPtr(block, &card));
        return list;
    }

private:
    void read(Token token, Card& card) {
        std::size_t position = 0;
        if (token == Token::Object) {
            // A card as the writer puts it is taken whole at once; whatever follows in another form, member by member.
            std::array<std::string_view, cardKeys.size()> values;
            position = tokens_.plainMembers(cardMembers(), values.data());
            // Unrolled, so each field's kind is known where it is set.
            [&]<std::size_t... Field>(std::index_sequence<Field...>) {
                ((Field < position ? setField(card, int(Field), values[Field]) : void()), ...);
            }(std::make_index_sequence<cardKeys.size()>());
        }
        for (bool object = token == Token::Object; object && member(token = tokens_.next()); ++position) {
            setField(card, fieldOf(cardKeys, tokens_.key(), position), scalar(token));
            skipIfContainer(token);
        }
        skipIfContainer(token == Token::Array ? token : Token::End);
    }

    [[gnu::always_inline]] static void setField(Card& card, int field, std::string_view text) {
        if (field == bookmarkedField)
            card.bookmarked = plat::JsonStream::flagOf(text);
        else if (field == colorField)
            card.colorID = plat::JsonStream::intOf(text);
        else if (field >= 0)
            setText(card.*cardTexts[std::size_t(field)], text);
    }

    // Whether the token is one more member or item of the open container; false at its end and once failed.
    bool member(Token token) {
        if (token == Token::Failed || token == Token::Done)
            failed = true;
        return !failed && token != Token::End;
    }
    std::string_view scalar(Token token) const {
        return token == Token::Object || token == Token::Array ? std::string_view() : tokens_.text();
    }
    void skipIfContainer(Token token) {
        if (!failed && (token == Token::Object || token == Token::Array) && !tokens_.skipContainer())
            failed = true;
    }

    Tokens& tokens_;
    LibraryDocument& document_;
    bool ignoreShareCode_;
    std::size_t lastCardCount_ = 0; // cards in the list read last
};

std::optional<FolderList> LibraryDocument::readLibrary(plat::JsonStream& stream) {
    return Reader<plat::JsonStream>(stream, *this, false).library();
}

FolderPtr LibraryDocument::readRootFolder(const plat::JsonValue& value) {
    plat::JsonWalk walk(value);
    return Reader<plat::JsonWalk>(walk, *this, false).folder(walk.next(), true);
}

FolderPtr LibraryDocument::readSharedFolder(const plat::JsonValue& value) {
    plat::JsonWalk walk(value);
    return Reader<plat::JsonWalk>(walk, *this, true).folder(walk.next(), true);
}

std::shared_ptr<FolderList> LibraryDocument::findSubFolders(const plat::JsonValue& target, bool ignoreShareCode) {
    plat::JsonWalk walk(target);
    if (walk.next() != plat::JsonStream::Token::Array)
        return std::make_shared<FolderList>();
    return Reader<plat::JsonWalk>(walk, *this, ignoreShareCode).folderList(false);
}

std::shared_ptr<CardList> LibraryDocument::findCards(const plat::JsonValue& target) {
    plat::JsonWalk walk(target);
    if (walk.next() != plat::JsonStream::Token::Array)
        return std::make_shared<CardList>();
    return Reader<plat::JsonWalk>(walk, *this, false).cardList();
}

void LibraryDocument::finishFolder(Folder& folder) {
    if (folder.created.empty())
        folder.created = readTime();
    folder.id = createUniqueID();
    if (folder.staticID.empty()) {
        folder.staticID = createUniqueID();
        lackedStaticID_ = true;
    }
}

const std::string& LibraryDocument::readTime() {
    if (readTime_.empty())
        readTime_ = plat::Dates::utcNowText();
    return readTime_;
}

} // namespace vendrel
