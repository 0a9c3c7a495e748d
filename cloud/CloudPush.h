// CloudPush: the one client of the web service: the request routine, the account and the library sync.
#pragma once
#include <functional>
#include <string>

#include "platform/net/HttpRequest.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/text/Json.h"
#include "ui/Popup.h"

namespace vendrel {

class CloudPush : public plat::Component {
public:
    using Handler = std::function<void(const plat::HttpRequest&)>;

    static inline CloudPush* instance = nullptr;
    // The service's base address, ending in "/"; empty when none is set, and then every request fails as
    // unreachable.
    static inline std::string APP_URL;
    // Sets APP_URL, with a "/" added when missing; false (and APP_URL unchanged) for an address that may not be
    // asked: anything but https, or plain http to another machine.
    static bool setServiceAddress(std::string url);

    // Scene values.
    plat::Ref<Popup> connectingPopup; // shown while a request runs; each answer closes it
    bool showRequestLogs = false;     // logs each request's address and body, secrets masked

    // Sends `json` in the app's JSON text form as the form field "json" of a POST to `url` (with a fresh "?t="
    // query). When the request ends, `onError` runs if the service could not be reached at all, `onSuccess` in
    // every other case (an HTTP error status included); exactly one of them, once, on the main thread. Start the
    // routine on the component whose life it should share.
    plat::Routine sendPostRequest(std::string url, plat::Json json, Handler onSuccess, Handler onError);
    // What the request log shows of a body: the secrets' values replaced.
    static std::string maskedForLog(const plat::Json& json);

protected:
    void awake() override;
    void onDestroy() override;
};

} // namespace vendrel
