// RuntimePermissions: the desktop asks nobody; a program that runs is allowed what it asks for.
#include "platform/device/RuntimePermissions.h"

namespace plat {
namespace {

class DesktopPermissions : public RuntimePermissions {
public:
    bool hasUserAuthorizedPermission(std::string_view) override { return true; }
    bool shouldShowRequestPermissionRationale(std::string_view) override { return false; }
    void requestPermission(std::string_view) override {}
};

} // namespace

RuntimePermissions& RuntimePermissions::current() {
    static DesktopPermissions desktop;
    return installed_ ? *installed_ : desktop;
}

} // namespace plat
