// The reading of a web service answer on any bytes: its kind agrees with what the body holds, and nothing it keeps
// points outside the answer.
#include <cstddef>
#include <cstdint>
#include <string>

#include "cloud/CloudAnswer.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    const vendrel::CloudAnswer answer = vendrel::CloudAnswer::read(body);
    const plat::JsonValue root = answer.root();
    switch (answer.kind) {
    case vendrel::CloudAnswer::Kind::NoObject:
        fuzz::check(!answer.document && root.isMissing(), "no object keeps no document");
        fuzz::check(answer.status == 0, "no object has no status");
        break;
    case vendrel::CloudAnswer::Kind::NoStatus:
        fuzz::check(root.isObject() && root.size() > 0 && root["status"].isMissing(), "an object without status");
        break;
    case vendrel::CloudAnswer::Kind::Status:
        fuzz::check(root.isObject() && !root["status"].isMissing(), "an object with a status");
        fuzz::check(answer.status == root["status"].asInt(), "the status is the entry's integer view");
        break;
    }
    for (const plat::JsonValue value : root)
        (void)value.text(); // every member stays readable after the read returned
    return 0;
}
