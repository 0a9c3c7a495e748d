// AddressOpener: hands a web or mail address to the desktop's browser, refusing anything else.
#include "platform/device/AddressOpener.h"

#include <algorithm>
#include <cctype>

#include "platform/device/XdgAddressOpener.h"
#include "platform/scene/Log.h"

namespace plat {

namespace {

AddressOpener* installed = nullptr;

// The scheme is compared without regard to case; `prefix` is lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
               return std::tolower(static_cast<unsigned char>(t)) == static_cast<unsigned char>(p);
           });
}

} // namespace

bool AddressOpener::acceptable(std::string_view address) {
    if (address.empty() || address.front() == '-')
        return false;
    // Bytes of 0x80 and above belong to UTF-8 sequences and are allowed; DEL and the C0 set are not.
    for (const char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f)
            return false;
    }
    for (const std::string_view scheme : {"http://", "https://", "mailto:"})
        if (startsWithNoCase(address, scheme))
            return address.size() > scheme.size();
    return false;
}

bool AddressOpener::open(std::string_view address) {
    if (!acceptable(address)) {
        Log::warning("Refused to open an address that is not http, https or mailto");
        return false;
    }
    return current().launch(std::string(address));
}

AddressOpener& AddressOpener::current() {
    static XdgAddressOpener desktop;
    return installed ? *installed : desktop;
}

void AddressOpener::install(AddressOpener* opener) {
    installed = opener;
}

} // namespace plat
