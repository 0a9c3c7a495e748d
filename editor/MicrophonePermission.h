// MicrophonePermission: asks the system for the recording permission and answers once per check whether it is
// granted.
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"

namespace vendrel {

class MicrophonePermission : public plat::Component {
public:
    using EventHandler = plat::Event<bool>;
    // A request the system answers without a dialog (refused for good) is over this soon; one it shows a
    // rationale for gets longer.
    static constexpr double requestLimit = 0.1, rationaleLimit = 5.0;

    EventHandler ON_PERMISSION_EVENT; // isGranted

    // Ends a check that still waits (without an answer) and starts a new one; an already granted permission is
    // answered before this returns.
    void checkPermissions();

private:
    plat::Routine requestMicPermission();
};

} // namespace vendrel
