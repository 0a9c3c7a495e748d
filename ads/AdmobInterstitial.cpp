// AdmobInterstitial: the interstitial advertisement, its loads and its analytics events.
#include "ads/AdmobInterstitial.h"

#include <algorithm>
#include <cctype>

#include "ads/AdmobDefine.h"
#include "platform/scene/Ref.h"
#include "ui/analytics/KPI.h"

namespace vendrel {
namespace {

// Keeps at most one interstitial in interstitialAd and turns its events into analytics lines.
// loadInterstitialAd drops the held ad and asks the SDK for another; the answer reaches onLoaded,
// which either stores and subscribes to the ad or schedules a retry. Closing an ad, or its failing
// to open, starts the next load. Loads and shows do nothing until AdmobDefine::started() is true.
std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

} // namespace

void AdmobInterstitial::awake() {
    instance = this;
    // Read once: every later load uses this copy of the unit id.
    interstitialID = AdmobDefine::interstitialUnitId();
}

void AdmobInterstitial::onDestroy() {
    // Clears the pointer only if it is still ours, so a newer instance stays registered.
    if (instance == this)
        instance = nullptr;
    destroyAd();
}

void AdmobInterstitial::loadInterstitialAd() {
    if (!AdmobDefine::started())
        return;
    destroyAd();
    const int load = ++lastLoad_;
    // The answer may come after this component is gone; the Ref then tests false, and the ad,
    // which nobody would hold, is destroyed.
    plat::AdsSdk::current().loadInterstitial(
        interstitialID, [self = plat::Ref<AdmobInterstitial>(this), load](std::shared_ptr<plat::InterstitialAd> ad,
                                                                          std::optional<plat::AdError> error) {
            if (self)
                self->onLoaded(load, std::move(ad), error);
            else if (ad)
                ad->destroy();
        });
}

// With load 1 pending, a second request makes lastLoad_ 2; answer 1 then differs and changes
// neither the held ad nor the failure count.
void AdmobInterstitial::onLoaded(int load, std::shared_ptr<plat::InterstitialAd> ad,
                                 const std::optional<plat::AdError>& error) {
    if (load != lastLoad_) {
        // A newer load has started since; its answer is the one kept.
        if (ad)
            ad->destroy();
        return;
    }
    if (!ad || error) {
        ++consecutiveLoadFailures;
        AdmobDefine::log("Interstitial failed to load: " + (error ? error->message : std::string("no ad")));
        // Cancelling first leaves one pending retry, however many failures arrive.
        cancelInvoke("loadInterstitialAd");
        invoke("loadInterstitialAd", retryDelay);
        if (ad)
            ad->destroy();
        return;
    }
    interstitialAd = std::move(ad);
    consecutiveLoadFailures = 0;
    subscribeEvents(*interstitialAd);
}

// When no ad is ready this only starts a load; onLoaded does not show the result, so the caller
// must ask again.
void AdmobInterstitial::showInterstitialAd() {
    if (!AdmobDefine::started())
        return;
    if (isAdReady())
        interstitialAd->show();
    else
        loadInterstitialAd();
}

void AdmobInterstitial::subscribeEvents(plat::InterstitialAd& ad) {
    // A value of 12500 micros in "USD" is logged as "interstitial_ad_paid_v12500_c_usd".
    ad.onPaid.subscribe(this, [](const plat::AdValue& value) {
        KPI::log("interstitial_ad_paid_v" + std::to_string(value.valueMicros) + "_c_" + lowerCase(value.currencyCode));
    });
    ad.onImpression.subscribe(this, [] { KPI::log("interstitial_impression_recorded"); });
    ad.onClicked.subscribe(this, [] { KPI::log("interstitial_clicked"); });
    ad.onOpened.subscribe(this, [this] {
        KPI::log("interstitial_fscreen_opened");
        ON_AD_SUCCESS.raise();
    });
    ad.onClosed.subscribe(this, [this] {
        KPI::log("interstitial_fscreen_closed");
        loadInterstitialAd();
    });
    ad.onFailedToOpen.subscribe(this, [this](const plat::AdError& error) {
        KPI::log("interstitial_fscreen_failed");
        AdmobDefine::log("Interstitial failed to open: " + error.message);
        // The replacement is requested before ON_AD_FAILED is raised, so listeners run after the
        // failed ad has been dropped.
        loadInterstitialAd();
        ON_AD_FAILED.raise();
    });
}

void AdmobInterstitial::destroyAd() {
    if (interstitialAd)
        interstitialAd->destroy();
    interstitialAd.reset();
}

} // namespace vendrel
