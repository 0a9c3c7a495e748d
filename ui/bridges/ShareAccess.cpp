// ShareAccess: forwards to the share implementation.
#include "ui/bridges/ShareAccess.h"

#include "ui/bridges/AndroidShare.h"

namespace vendrel {

// Relays both directions of a share: the app's request to open the sheet, and the plug-in's
// answers arriving by method name. Each path goes through this accessor, so an answer that comes
// before any request still finds an implementation.
IShare& ShareAccess::share() {
    if (!_share)
        _share = std::make_unique<AndroidShare>();
    return *_share;
}

void ShareAccess::openShareView(const std::string& subject, const std::string& message, const std::string& link,
                                const std::string& image) {
    share().OpenShareView(subject, message, link, image);
}

void ShareAccess::OnShareCompleteCallback() {
    share().OnShareCompleteCallback();
}

void ShareAccess::OnShareCancelCallback() {
    share().OnShareCancelCallback();
}

void ShareAccess::OnShareErrorCallback(const std::string& errorMessage) {
    share().OnShareErrorCallback(errorMessage);
}

} // namespace vendrel
