// AddressOpener: hands a web or mail address to the desktop's browser, refusing anything else.
#pragma once
#include <string>
#include <string_view>

namespace plat {

class AddressOpener {
public:
    virtual ~AddressOpener() = default;

    // Only http, https and mailto addresses, with something after the scheme and without spaces, control
    // characters or a leading "-" (which a program would read as an option).
    static bool acceptable(std::string_view address);

    // Refused addresses are logged and never reach the opener; false then, or when the opener failed.
    static bool open(std::string_view address);

    // The installed opener; the desktop one (xdg-open) until another is installed (nullptr restores it).
    static AddressOpener& current();
    static void install(AddressOpener* opener);

protected:
    virtual bool launch(const std::string& address) = 0;
};

} // namespace plat
