// The JSON reader on any bytes: every value is walked through every accessor, out-of-range positions included, the
// app's text form written from it reads back the same (and the one-pass copy writes it alike), and the strict escape of
// each text reads back as that text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text/Json.h"
#include "platform/text/Unicode.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

void walk(const plat::JsonValue& value, int depth) {
    fuzz::check(depth <= int(plat::JsonLimits::maxDepth), "depth within the reader's limit");
    std::string_view text = value.text();
    fuzz::check(plat::Unicode::isWellFormed(text), "texts read as well-formed UTF-8");
    (void)value.asInt();
    (void)value.asBool();
    const std::size_t size = value.size();
    (void)value[value.keyAt(size)]; // an out-of-range key is empty with no data pointer
    fuzz::check(value.at(size).isMissing(), "an item past the end is missing");
    std::size_t position = 0;
    for (auto it = value.begin(); it != value.end(); ++it, ++position) {
        if (value.isObject()) {
            fuzz::check(it.key() == value.keyAt(position), "iterator and position give the same key");
            fuzz::check(!value[it.key()].isMissing(), "every key finds a member");
        }
        walk(*it, depth + 1);
    }
    fuzz::check(position == size, "iteration visits size() values");

    std::string quoted = "\"";
    plat::Json::appendEscapedStrict(quoted, text);
    quoted += '"';
    fuzz::check(!fuzz::hasControlByte(quoted) && plat::Unicode::isWellFormed(quoted), "strict escape is strict");
    auto again = plat::JsonDocument::parse(quoted);
    fuzz::check(again && again->root().text() == text, "a strictly escaped text reads back unchanged");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto document = plat::JsonDocument::parse(std::string(reinterpret_cast<const char*>(data), size));
    if (!document)
        return 0;
    walk(document->root(), 1);

    // The text form is stable after one trip: what it writes reads back and writes the same text again.
    std::string first = plat::Json::from(document->root()).dump();
    auto reread = plat::JsonDocument::parse(first);
    fuzz::check(reread.has_value(), "the text form reads back");
    fuzz::check(plat::Json::from(reread->root()).dump() == first, "the text form round-trips");
    fuzz::check(plat::Json::frozen(document->root()).dump() == first, "the one-pass copy writes the same text");
    return 0;
}
