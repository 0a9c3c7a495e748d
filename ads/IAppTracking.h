// IAppTracking: the native bridge to a platform's app-tracking authorisation. Its answers come back as calls of
// "OnGetAppTrackingStatucCallback" and "OnAppTrackingCallback" on the object named "AppTrackingAuth".
#pragma once

namespace vendrel {

class IAppTracking {
public:
    virtual ~IAppTracking() = default;
    virtual void OpenAppTrackingRequest() = 0; // the system's request; answers OnAppTrackingCallback
    virtual void GetTrackingStatus() = 0;      // answers OnGetAppTrackingStatucCallback
};

} // namespace vendrel
