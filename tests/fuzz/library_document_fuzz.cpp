// The library document on any bytes: read, write, read again and write again give the same document, what the
// writer produces is valid UTF-8 JSON within the reader's limits, and the same bytes read in pieces of any size
// straight into records give the same library as the parsed document.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/LibraryDocument.h"
#include "platform/text/Json.h"
#include "platform/text/JsonStream.h"
#include "platform/text/Unicode.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

vendrel::FolderList read(const plat::JsonValue& root, vendrel::LibraryDocument& reader) {
    vendrel::FolderList folders;
    for (plat::JsonValue folder : root["folders"])
        folders.push_back(reader.readRootFolder(folder));
    return folders;
}

// A name of blanks is written as an empty "name", which the next write leaves out: the one change a trip may make.
std::string withoutEmptyNames(std::string text) {
    for (std::size_t at; (at = text.find("{\"name\":\"\",")) != std::string::npos;)
        text.erase(at + 1, 10);
    return text;
}

// The folders' records side by side; the ids made afresh at every read are left out.
bool sameCards(const vendrel::CardList* a, const vendrel::CardList* b) {
    if (!a || !b)
        return a == b;
    if (a->size() != b->size())
        return false;
    for (std::size_t i = 0; i < a->size(); ++i) {
        const vendrel::Card &x = *(*a)[i], &y = *(*b)[i];
        if (x.front != y.front || x.back != y.back || x.memo != y.memo || x.bookmarked != y.bookmarked ||
            x.colorID != y.colorID || x.langF != y.langF || x.langB != y.langB || x.imageUriF != y.imageUriF ||
            x.imageUriB != y.imageUriB || x.recordingF != y.recordingF || x.recordingB != y.recordingB)
            return false;
    }
    return true;
}

bool sameFolders(const vendrel::FolderList* a, const vendrel::FolderList* b, bool madeIds) {
    if (!a || !b)
        return a == b;
    if (a->size() != b->size())
        return false;
    for (std::size_t i = 0; i < a->size(); ++i) {
        const vendrel::Folder &x = *(*a)[i], &y = *(*b)[i];
        if (x.name != y.name || x.created != y.created || (!madeIds && x.staticID != y.staticID) ||
            x.shareCode != y.shareCode || x.isPublic != y.isPublic || x.colorID != y.colorID || x.langF != y.langF ||
            x.langB != y.langB || !sameCards(x.cards.get(), y.cards.get()) ||
            !sameFolders(x.subfolders.get(), y.subfolders.get(), madeIds))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    auto document = plat::JsonDocument::parse(bytes);
    const bool isLibrary = document && vendrel::LibraryDocument::isLibrary(document->root());

    // The pieces' size comes from the input, so the fuzzer moves the cuts too.
    const std::size_t step = size == 0 ? 1 : 1 + data[size - 1] % 23;
    plat::JsonStream stream(
        [&, at = std::size_t(0)](char* into, std::size_t room) mutable {
            const std::size_t n = std::min({step, room, bytes.size() - at});
            bytes.copy(into, n, at);
            at += n;
            return std::ptrdiff_t(n);
        },
        16);
    vendrel::LibraryDocument reader;
    std::optional<vendrel::FolderList> streamed = reader.readLibrary(stream);
    fuzz::check(streamed.has_value() == isLibrary, "read in pieces, the same bytes are a library or not alike");
    // Whole, and in pieces large enough that most members lie whole in the buffer and are taken at once.
    plat::JsonStream whole(bytes);
    std::optional<vendrel::FolderList> wholeRead = reader.readLibrary(whole);
    fuzz::check(wholeRead.has_value() == isLibrary, "read whole, the same bytes are a library or not alike");
    plat::JsonStream large(
        [&, at = std::size_t(0)](char* into, std::size_t room) mutable {
            const std::size_t n = std::min({room, bytes.size() - at});
            bytes.copy(into, n, at);
            at += n;
            return std::ptrdiff_t(n);
        },
        48 + step * 5);
    std::optional<vendrel::FolderList> largeRead = reader.readLibrary(large);
    fuzz::check(largeRead.has_value() == isLibrary, "read in large pieces, the same bytes are a library or not alike");
    if (!isLibrary)
        return 0;
    vendrel::FolderList folders = read(document->root(), reader);
    fuzz::check(sameFolders(&folders, &*streamed, reader.lackedStaticID()), "read in pieces, the same library");
    fuzz::check(sameFolders(&folders, &*wholeRead, reader.lackedStaticID()), "read whole, the same library");
    fuzz::check(sameFolders(&folders, &*largeRead, reader.lackedStaticID()), "read in large pieces, the same library");
    std::string written = vendrel::LibraryDocument::write(folders);
    fuzz::check(plat::Unicode::isWellFormed(written), "the document is well-formed UTF-8");
    fuzz::check(!fuzz::hasControlByte(written), "the document holds no raw control character");
    fuzz::check(vendrel::LibraryDocument::fits(written, folders) == vendrel::LibraryDocument::Fit::Fits,
                "a document read within the limits is written within them");

    auto reread = plat::JsonDocument::parse(written);
    fuzz::check(reread && vendrel::LibraryDocument::isLibrary(reread->root()), "the written document reads back");
    vendrel::LibraryDocument rereader;
    vendrel::FolderList again = read(reread->root(), rereader);
    fuzz::check(withoutEmptyNames(vendrel::LibraryDocument::write(again)) == withoutEmptyNames(written),
                "read, write, read again: the same library");
    return 0;
}
