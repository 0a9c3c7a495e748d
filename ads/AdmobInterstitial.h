// AdmobInterstitial: keeps one full-screen interstitial advertisement loaded once advertising has started and
// shows it when asked; a failed load is tried again after 5 s, and a shown or failed ad is replaced by a new load.
// The ad's events are recorded as analytics events.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/MethodTable.h"
#include "platform/sdk/AdsSdk.h"

namespace vendrel {

class AdmobInterstitial : public plat::Component {
public:
    static inline AdmobInterstitial* instance = nullptr;
    static constexpr double retryDelay = 5.0;

    std::shared_ptr<plat::InterstitialAd> interstitialAd;
    std::string interstitialID;  // set at creation
    plat::Event<> ON_AD_SUCCESS; // the ad's full-screen content opened
    plat::Event<> ON_AD_FAILED;  // the ad failed to open
    int consecutiveLoadFailures = 0;

    // Shows the loaded ad, or starts a load when none can show.
    void showInterstitialAd();
    void loadInterstitialAd();
    bool hasHighFailureRate() const { return consecutiveLoadFailures > 2; }
    bool isAdReady() const { return interstitialAd && interstitialAd->canShow(); }

    static void methods(plat::MethodTable<AdmobInterstitial>& t) {
        t.add("loadInterstitialAd", &AdmobInterstitial::loadInterstitialAd);
    }

protected:
    void awake() override;
    void onDestroy() override;

private:
    void onLoaded(int load, std::shared_ptr<plat::InterstitialAd> ad, const std::optional<plat::AdError>& error);
    void subscribeEvents(plat::InterstitialAd& ad);
    void destroyAd();

    int lastLoad_ = 0; // numbers the loads, so only the newest one's answer is kept
};

} // namespace vendrel
