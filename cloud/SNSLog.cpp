// SNSLog: the post record and its request.
#include "cloud/SNSLog.h"

#include "cloud/CloudPush.h"
#include "platform/net/HttpClient.h"
#include "platform/scene/Guard.h"
#include "platform/scene/Log.h"
#include "platform/store/Preferences.h"
#include "platform/text/Guid.h"

namespace vendrel {

// Sends a small form post that identifies the install by a key made on the first awake and read
// back from the preferences afterwards. sendLog() relies on awake() having filled that key, builds
// the JSON body and starts sendPostRequest() as a routine, which waits for the answer and picks a
// handler.
void SNSLog::awake() {
    instance = this;
    snsGuid = plat::Preferences::getString(SNS_KEY);
    if (snsGuid.empty()) {
        snsGuid = plat::Guid::make();
        plat::Preferences::setString(SNS_KEY, snsGuid);
        plat::Preferences::flush();
    }
}

void SNSLog::onDestroy() {
    if (instance == this)
        instance = nullptr;
}

std::string SNSLog::getURLStart() {
    return CloudPush::APP_URL;
}

void SNSLog::sendLog() {
    plat::Json body = plat::Json::object();
    body.set("snsGuid", snsGuid);
    body.set("mplat", int(mobilePlatform));
    body.set("splat", int(snsPlatform));
    // Nothing is done with the answer; a failure is only logged.
    startRoutine(
        sendPostRequest(getURLStart() + "cloudpush/Vendrel/snsPostLog.php", std::move(body), {},
                        [](const plat::HttpRequest& r) { plat::Log::warning("post log failed: " + r.error()); }));
}

// The url, body and handlers are taken by value because they must outlive the caller while the
// routine waits.
plat::Routine SNSLog::sendPostRequest(std::string url, plat::Json json, Handler onSuccess, Handler onError) {
    if (showRequestLogs)
        plat::Log::info("post log " + CloudPush::maskedForLog(json));
    const auto request = plat::HttpClient::postForm(url, {{"json", json.dump()}});
    co_await *request;
    // Each result other than ConnectionError goes to onSuccess, so that handler may also see error
    // answers.
    const Handler& handler = request->result() == plat::HttpRequest::Result::ConnectionError ? onError : onSuccess;
    // Either handler may be left empty, as sendLog() does; calling an empty std::function would
    // throw.
    if (handler)
        plat::guarded(this, "a post log answer", [&] { handler(*request); });
}

} // namespace vendrel
