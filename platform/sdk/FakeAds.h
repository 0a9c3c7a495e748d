// FakeAds: a scriptable ads SDK and consent module for tests. Consent and start-up answer as set up front; banner
// and interstitial loads wait until the test answers them. Every answer and event reaches the app in the next
// frame's first phase, as the real SDK's do.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/AdsSdk.h"
#include "platform/sdk/ConsentInformation.h"
#include "platform/sdk/PostedCall.h"

namespace plat {

class FakeBannerView : public BannerView, public std::enable_shared_from_this<FakeBannerView> {
public:
    FakeBannerView(std::string unit, AdSize adSize) : unitId(std::move(unit)), size(adSize) {}

    std::string unitId;
    AdSize size;
    int loads = 0;
    bool hidden = false, destroyed = false;

    void load() override { ++loads; }
    void hide() override { hidden = true; }
    void destroy() override { destroyed = true; }
    int heightInPixels() const override { return size.height; }

    // The test's side; a banner destroyed before the answer arrives raises nothing.
    void answerLoaded() {
        later([](FakeBannerView& view) { view.onLoaded.raise(); });
    }
    void answerLoadFailed() {
        later([](FakeBannerView& view) { view.onLoadFailed.raise({3, "No fill"}); });
    }

private:
    template <class F> void later(F raise) {
        postWhileAlive(shared_from_this(), [raise](FakeBannerView& view) {
            if (!view.destroyed)
                raise(view);
        });
    }
};

class FakeInterstitialAd : public InterstitialAd, public std::enable_shared_from_this<FakeInterstitialAd> {
public:
    bool showable = true;
    int shows = 0;
    bool destroyed = false;

    bool canShow() const override { return showable && !destroyed; }
    void show() override { ++shows; }
    void destroy() override { destroyed = true; }

    // The test's side: an event of the shown ad, in the next frame.
    template <class F> void later(F raise) {
        postWhileAlive(shared_from_this(), [raise](FakeInterstitialAd& ad) {
            if (!ad.destroyed)
                raise(ad);
        });
    }
};

class FakeAds : public AdsSdk, public ConsentInformation {
public:
    // Consent and start-up, answered by themselves.
    std::optional<FormError> updateError, formError;
    bool formRequired = false;
    bool adsAllowed = true;
    int updates = 0, formsShown = 0, initialisations = 0;
    std::optional<ConsentRequestParameters> lastParameters;
    bool mainThreadEvents = false;

    // Banners.
    int safeWidth = 1080, bannerHeight = 150;
    std::vector<std::shared_ptr<FakeBannerView>> banners; // in the order they were made

    // Interstitial loads still waiting for an answer, oldest first, and every ad handed out.
    struct PendingLoad {
        std::string unitId;
        InterstitialLoaded done;
    };
    std::vector<PendingLoad> interstitialLoads;
    int interstitialLoadCount = 0;
    std::vector<std::shared_ptr<FakeInterstitialAd>> interstitials;

    FakeAds() {
        AdsSdk::install(this);
        ConsentInformation::install(this);
    }
    ~FakeAds() override {
        AdsSdk::install(nullptr);
        ConsentInformation::install(nullptr);
    }
    FakeAds(const FakeAds&) = delete;
    FakeAds& operator=(const FakeAds&) = delete;

    void setRaiseEventsOnMainThread(bool on) override { mainThreadEvents = on; }
    void initialize(std::function<void()> done) override {
        ++initialisations;
        post(std::move(done));
    }
    int deviceSafeWidth() const override { return safeWidth; }
    AdSize currentOrientationAnchoredAdaptiveBannerSize(int width) const override { return {width, bannerHeight}; }
    std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size, AdPosition) override {
        banners.push_back(std::make_shared<FakeBannerView>(unitId, size));
        return banners.back();
    }
    void loadInterstitial(const std::string& unitId, InterstitialLoaded done) override {
        ++interstitialLoadCount;
        interstitialLoads.push_back({unitId, std::move(done)});
    }

    void update(const ConsentRequestParameters& parameters, Done done) override {
        ++updates;
        lastParameters = parameters;
        post([done = std::move(done), error = updateError] { done(error); });
    }
    void loadAndShowConsentFormIfRequired(Done done) override {
        if (formRequired)
            ++formsShown;
        post([done = std::move(done), error = formError] { done(error); });
    }
    bool canRequestAds() const override { return adsAllowed; }

    // Answers the oldest waiting interstitial load, in the next frame; the new ad on success.
    std::shared_ptr<FakeInterstitialAd> answerInterstitialLoad(bool success) {
        if (interstitialLoads.empty())
            return nullptr;
        PendingLoad load = std::move(interstitialLoads.front());
        interstitialLoads.erase(interstitialLoads.begin());
        std::shared_ptr<FakeInterstitialAd> ad;
        if (success)
            interstitials.push_back(ad = std::make_shared<FakeInterstitialAd>());
        post([done = std::move(load.done), ad] {
            if (ad)
                done(ad, std::nullopt);
            else
                done(nullptr, AdError{3, "No fill"});
        });
        return ad;
    }

private:
    static void post(std::function<void()> call) {
        if (Scene* scene = Scene::current())
            scene->post(std::move(call));
    }
};

} // namespace plat
