// The library document on any bytes: read, write, read again and write again give the same document, and what the
// writer produces is valid UTF-8 JSON within the reader's limits.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/LibraryDocument.h"
#include "platform/text/Json.h"
#include "platform/text/Unicode.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

vendrel::FolderList read(const plat::JsonValue& root) {
    vendrel::LibraryDocument reader;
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto document = plat::JsonDocument::parse(std::string(reinterpret_cast<const char*>(data), size));
    if (!document || !vendrel::LibraryDocument::isLibrary(document->root()))
        return 0;
    vendrel::FolderList folders = read(document->root());
    std::string written = vendrel::LibraryDocument::write(folders);
    fuzz::check(plat::Unicode::isWellFormed(written), "the document is well-formed UTF-8");
    fuzz::check(!fuzz::hasControlByte(written), "the document holds no raw control character");
    fuzz::check(vendrel::LibraryDocument::fits(written, folders) == vendrel::LibraryDocument::Fit::Fits,
                "a document read within the limits is written within them");

    auto reread = plat::JsonDocument::parse(written);
    fuzz::check(reread && vendrel::LibraryDocument::isLibrary(reread->root()), "the written document reads back");
    vendrel::FolderList again = read(reread->root());
    fuzz::check(withoutEmptyNames(vendrel::LibraryDocument::write(again)) == withoutEmptyNames(written),
                "read, write, read again: the same library");
    return 0;
}
