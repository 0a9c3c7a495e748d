// AdmobDefine: the advertising settings and the started flag.
#include "ads/AdmobDefine.h"

#include "ads/AdmobBanner.h"
#include "ads/AdmobInterstitial.h"
#include "platform/scene/Log.h"

namespace vendrel {

// Supplies the ad unit ids and opens the gate that the banner and interstitial check through
// started(), which needs both a registered instance and didInit.
const std::string AdmobDefine::BANNER_ID = VENDREL_BANNER_ID;
const std::string AdmobDefine::INTERSTITIAL_ID = VENDREL_INTERSTITIAL_ID;

void AdmobDefine::awake() {
    instance = this;
}

void AdmobDefine::onDestroy() {
    // An older component that goes away later must not unregister a newer one.
    if (instance == this)
        instance = nullptr;
}

const std::string& AdmobDefine::bannerUnitId() {
    // Static because the function returns a reference, which has to outlive the call.
    static const std::string test = TEST_BANNER_ID;
    return TEST_ADS ? test : BANNER_ID;
}

const std::string& AdmobDefine::interstitialUnitId() {
    static const std::string test = TEST_INTERSTITIAL_ID;
    return TEST_ADS ? test : INTERSTITIAL_ID;
}

void AdmobDefine::log(std::string_view line) {
    if (SHOW_LOGS)
        plat::Log::info(line);
}

void AdmobDefine::onUMPProcessingComplete() {
    // Set before the two calls, since both return at once while started() is false.
    didInit = true;
    if (AdmobBanner::instance)
        AdmobBanner::instance->requestBanner();
    if (AdmobInterstitial::instance)
        AdmobInterstitial::instance->loadInterstitialAd();
}

} // namespace vendrel
