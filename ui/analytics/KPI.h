// ui/analytics/KPI.h — records the app's usage events with the analytics service, and the app's own life-cycle events.
#pragma once
#include <string_view>

#include "platform/scene/Component.h"

namespace vendrel {

class KPI : public plat::Component {
public:
    // Sends the bare event "android_" + eventType, unchanged (blanks and colons included); without an analytics
    // service it does nothing, and it never reports a failure.
    static void log(std::string_view eventType);
    // Called when the app goes to the background (the window minimised, hidden or without focus) and comes back.
    void onApplicationPause(bool paused);

protected:
    void start() override;
    void onEnable() override;
};

} // namespace vendrel
