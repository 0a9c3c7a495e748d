// AppTrackingAuth: the app-tracking authorisation status and the user's choice, as the platform reports them.
#include "ads/AppTrackingAuth.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"

namespace vendrel {

// Passes tracking status and choice from the bridge to event listeners and then to the subclass
// hooks. The object takes the fixed objectName because the native side addresses its answers by
// that name.
void AppTrackingAuth::awake() {
    gameObject().setName(objectName);
}

void AppTrackingAuth::getAppTrackingStatus() {
    if (_tracking)
        _tracking->GetTrackingStatus();
    else
        OnGetAppTrackingStatucCallback(unnecessary);
}

void AppTrackingAuth::openAppTrackingRequest() {
    if (_tracking)
        _tracking->OpenAppTrackingRequest();
}

void AppTrackingAuth::OnGetAppTrackingStatucCallback(const std::string& result) {
    plat::Log::info("att_result:" + result);
    ON_ALLOW_REQUEST.raise(result);
    // Runs after the event, because an override may destroy this object.
    onATTResult(result);
}

void AppTrackingAuth::OnAppTrackingCallback(const std::string& result) {
    plat::Log::info("att_choice:" + result);
    ON_COMPLETE.raise(result);
    onATTDecision(result);
}

} // namespace vendrel
