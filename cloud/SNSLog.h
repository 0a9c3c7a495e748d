// SNSLog: a one-line record of a social post (the install's anonymous key and two platform codes), sent to the
// web service's post log.
#pragma once
#include <functional>
#include <string>

#include "platform/net/HttpRequest.h"
#include "platform/scene/Component.h"
#include "platform/scene/MethodTable.h"
#include "platform/scene/Routine.h"
#include "platform/text/Json.h"

namespace vendrel {

class SNSLog : public plat::Component {
public:
    enum class SNSPlatform { None = 0, Twitter = 1, Facebook = 2 };
    enum class MobilePlatform { None = 0, Android = 1, iOS = 2 };
    using Handler = std::function<void(const plat::HttpRequest&)>;

    static constexpr const char* SNS_KEY = "snsKey";
    static inline SNSLog* instance = nullptr;

    // Scene values.
    bool showRequestLogs = true;
    SNSPlatform snsPlatform = SNSPlatform::None;
    MobilePlatform mobilePlatform = MobilePlatform::None;

    std::string snsGuid; // the install's key: made once, kept in the preferences for good

    void sendLog();
    // As CloudPush's request routine, without the "?t=" query, logging the body (secrets masked).
    plat::Routine sendPostRequest(std::string url, plat::Json json, Handler onSuccess, Handler onError);
    static std::string getURLStart();

    static void methods(plat::MethodTable<SNSLog>& t) { t.add("sendLog", &SNSLog::sendLog); }

protected:
    void awake() override;
    void onDestroy() override;
};

} // namespace vendrel
