// MicrophonePermission: the game clock stands still while the system's dialog covers the app, so a verdict that
// has not come within the short limit means no dialog was shown.
#include "editor/MicrophonePermission.h"

#include "editor/VoiceRecorder.h"
#include "platform/device/RuntimePermissions.h"
#include "platform/scene/Time.h"

namespace vendrel {

void MicrophonePermission::checkPermissions() {
    stopAllRoutines();
    startRoutine(requestMicPermission());
}

plat::Routine MicrophonePermission::requestMicPermission() {
    constexpr std::string_view permission = VoiceRecorder::RECORDING_PERMISSION;
    // Looked up at each use: the routine outlives frames.
    const auto permissions = []() -> plat::RuntimePermissions& { return plat::RuntimePermissions::current(); };
    if (permissions().hasUserAuthorizedPermission(permission)) {
        ON_PERMISSION_EVENT.raise(true);
        co_return;
    }
    const double limit = permissions().shouldShowRequestPermissionRationale(permission) ? rationaleLimit : requestLimit;
    permissions().requestPermission(permission);
    const double askedAt = plat::Time::time;
    while (!permissions().hasUserAuthorizedPermission(permission) && plat::Time::time - askedAt < limit)
        co_await plat::nextFrame();
    ON_PERMISSION_EVENT.raise(permissions().hasUserAuthorizedPermission(permission));
}

} // namespace vendrel
