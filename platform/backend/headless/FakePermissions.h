// FakePermissions: runtime permissions for tests: granted or not, a rationale advised or not, and what the user
// answers to a request (at once, or later when the test says so).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/RuntimePermissions.h"

namespace plat {

class FakePermissions : public RuntimePermissions {
public:
    bool granted = false;
    bool rationale = false;
    bool grantOnRequest = false; // the user allows in the dialog at once
    std::vector<std::string> requests;

    bool hasUserAuthorizedPermission(std::string_view) override { return granted; }
    bool shouldShowRequestPermissionRationale(std::string_view) override { return rationale; }
    void requestPermission(std::string_view permission) override {
        requests.emplace_back(permission);
        if (grantOnRequest)
            granted = true;
    }
};

} // namespace plat
