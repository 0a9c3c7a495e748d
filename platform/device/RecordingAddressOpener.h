// RecordingAddressOpener: an address opener for tests that records what would have been opened.
#pragma once
#include <string>
#include <vector>

#include "platform/device/AddressOpener.h"

namespace plat {

class RecordingAddressOpener : public AddressOpener {
public:
    std::vector<std::string> opened;

protected:
    bool launch(const std::string& address) override {
        opened.push_back(address);
        return true;
    }
};

} // namespace plat
