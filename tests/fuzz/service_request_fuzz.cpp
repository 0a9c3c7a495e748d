// The test service's reading of a cloud request on any bytes: the form body's "json" field, decoded, then read as
// the app's JSON text form. A value that is percent-encoded decodes back to itself, and the reader either refuses a
// text or gives an object whose scalar entries read as texts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tests/fuzz/FuzzCheck.h"
#include "tools/cloud-server/FormBody.h"
#include "tools/cloud-server/RequestJson.h"

namespace {

std::string percentEncoded(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : text) {
        out += '%';
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using vendrel::cloudserver::FormBody;
    using vendrel::cloudserver::RequestJson;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const std::string field = FormBody::field(bytes, "json").value_or("");
    fuzz::check(FormBody::field("json=" + percentEncoded(bytes), "json") == std::string(bytes),
                "an encoded value decodes to itself");

    for (const std::string& text : {field, std::string(bytes)}) {
        const auto object = RequestJson::parseObject(text);
        if (!object)
            continue;
        fuzz::check(object->is_object(), "the reader gives only objects");
        for (const auto& [key, value] : object->items())
            if (value.is_primitive())
                (void)RequestJson::text(*object, key.c_str());
        (void)RequestJson::write(*object);
    }
    return 0;
}
