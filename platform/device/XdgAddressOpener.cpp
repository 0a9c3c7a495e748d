// XdgAddressOpener: the desktop's address opener, xdg-open spawned without a shell and not waited for.
#include "platform/device/XdgAddressOpener.h"

#include "platform/device/DetachedProcess.h"

namespace plat {

bool XdgAddressOpener::launch(const std::string& address) {
    return spawnDetached({"xdg-open", address});
}

} // namespace plat
