// DesktopAds: the ads SDK and consent module of the desktop, which shows no advertisements and asks no server
// for consent: no form is ever needed, start-up completes, and every ad load answers that there is no ad.
#pragma once
#include "platform/sdk/AdsSdk.h"
#include "platform/sdk/ConsentInformation.h"

namespace plat {

class DesktopAds : public AdsSdk, public ConsentInformation {
public:
    static constexpr int noFill = 3; // the SDK's code for "no ad to show"

    void setRaiseEventsOnMainThread(bool) override {}
    void initialize(std::function<void()> done) override;
    int deviceSafeWidth() const override;
    AdSize currentOrientationAnchoredAdaptiveBannerSize(int width) const override;
    std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size, AdPosition position) override;
    void loadInterstitial(const std::string& unitId, InterstitialLoaded done) override;

    void update(const ConsentRequestParameters& parameters, Done done) override;
    void loadAndShowConsentFormIfRequired(Done done) override;
    bool canRequestAds() const override { return true; }

    static AdError noAd();
};

} // namespace plat
