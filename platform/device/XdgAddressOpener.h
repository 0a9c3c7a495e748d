// XdgAddressOpener: the desktop's address opener, xdg-open spawned without a shell and not waited for.
#pragma once
#include <string>

#include "platform/device/AddressOpener.h"

namespace plat {

class XdgAddressOpener : public AddressOpener {
protected:
    bool launch(const std::string& address) override;
};

} // namespace plat
