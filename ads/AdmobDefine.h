// AdmobDefine: the advertising settings (unit ids, test and log switches) and the flag that says advertising has
// started, which every other advertising component consults.
#pragma once
#include <string>
#include <string_view>

#include "platform/scene/Component.h"

namespace vendrel {

class AdmobDefine : public plat::Component {
public:
    static inline AdmobDefine* instance = nullptr;

    static inline bool SHOW_LOGS = false; // diagnostic lines of the advertising classes
    static inline bool TEST_ADS = false;  // the SDK's published sample units instead of the production ones
    // The publisher's production units, settings of the build (VENDREL_BANNER_ID, VENDREL_INTERSTITIAL_ID).
    static const std::string BANNER_ID;
    static const std::string INTERSTITIAL_ID;
    static constexpr const char* TEST_BANNER_ID = "ca-app-pub-3940256099942544/6300978111";
    static constexpr const char* TEST_INTERSTITIAL_ID = "ca-app-pub-3940256099942544/1033173712";

    bool didInit = false; // consent allows ads and the SDK is initialised; only ever turns true

    static const std::string& bannerUnitId();
    static const std::string& interstitialUnitId();
    // True once the instance exists and advertising has started.
    static bool started() { return instance && instance->didInit; }
    // A diagnostic line, written only while SHOW_LOGS is on.
    static void log(std::string_view line);

    // Marks advertising as started and asks the banner and the interstitial for their first ads.
    void onUMPProcessingComplete();

protected:
    void awake() override;
    void onDestroy() override;
};

} // namespace vendrel
