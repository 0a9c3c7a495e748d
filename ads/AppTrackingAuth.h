// AppTrackingAuth: asks the platform for the app-tracking authorisation status and reports it. Where the platform
// has no such authorisation (this one), the status is "unnecessary" at once.
#pragma once
#include <string>

#include "ads/IAppTracking.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/MethodTable.h"

namespace vendrel {

class AppTrackingAuth : public plat::Component {
public:
    using EventHandler = plat::Event<std::string>;
    static constexpr const char* objectName = "AppTrackingAuth"; // where the native answers are sent
    static constexpr const char* unnecessary = "unnecessary";
    static constexpr const char* notDetermined = "notDetermined";

    EventHandler ON_COMPLETE;          // the user's choice
    EventHandler ON_ALLOW_REQUEST;     // the status
    IAppTracking* _tracking = nullptr; // the native bridge; none where the platform has no tracking authorisation

    void getAppTrackingStatus();
    void openAppTrackingRequest();
    void OnGetAppTrackingStatucCallback(const std::string& result);
    void OnAppTrackingCallback(const std::string& result);

    template <class T> static void methods(plat::MethodTable<T>& t) {
        t.add("OnGetAppTrackingStatucCallback", &AppTrackingAuth::OnGetAppTrackingStatucCallback);
        t.add("OnAppTrackingCallback", &AppTrackingAuth::OnAppTrackingCallback);
    }

protected:
    void awake() override;
    virtual void onATTResult(const std::string&) {}
    virtual void onATTDecision(const std::string&) {}
};

} // namespace vendrel
