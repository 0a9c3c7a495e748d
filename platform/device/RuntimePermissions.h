// RuntimePermissions: the system's runtime permissions (granted, rationale advised, request). The desktop grants
// everything; tests install a fake that can refuse.
#pragma once
#include <string_view>

namespace plat {

class RuntimePermissions {
public:
    virtual ~RuntimePermissions() = default;
    virtual bool hasUserAuthorizedPermission(std::string_view permission) = 0;
    // The user refused before and may be asked again with an explanation.
    virtual bool shouldShowRequestPermissionRationale(std::string_view permission) = 0;
    // Shows the system's request; its answer shows later in hasUserAuthorizedPermission.
    virtual void requestPermission(std::string_view permission) = 0;

    // The installed permissions; the desktop's, which grant everything, until one is installed.
    static RuntimePermissions& current();
    static void install(RuntimePermissions* permissions) { installed_ = permissions; }

private:
    static inline RuntimePermissions* installed_ = nullptr;
};

} // namespace plat
