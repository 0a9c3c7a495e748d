// AdsSdk: the advertising SDK as the app uses it: start-up, adaptive banner sizes, bottom banners and
// interstitials. Every callback and event reaches the app on the main thread, in the first phase of a frame.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/scene/Event.h"

namespace plat {

struct AdError {
    int code = 0;
    std::string message;
};

// What an ad earned, as the SDK reports it.
struct AdValue {
    long long valueMicros = 0;
    std::string currencyCode;
};

// Sizes are screen pixels.
struct AdSize {
    int width = 0, height = 0;
};

enum class AdPosition { Bottom };

// A banner at a fixed place of the screen, drawn by the SDK over the app.
class BannerView {
public:
    virtual ~BannerView() = default;

    // Loads with an empty ad request; the answer is onLoaded or onLoadFailed.
    virtual void load() = 0;
    virtual void hide() = 0;
    // Takes the banner off the screen for good; no event is raised after it.
    virtual void destroy() = 0;
    virtual int heightInPixels() const = 0;

    Event<> onLoaded;
    Event<AdError> onLoadFailed;
    Event<AdValue> onPaid;
    Event<> onImpression, onClicked, onOpened, onClosed;
};

// A loaded full-screen ad.
class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;

    virtual bool canShow() const = 0;
    virtual void show() = 0;
    virtual void destroy() = 0;

    Event<AdValue> onPaid;
    Event<> onImpression, onClicked, onOpened, onClosed;
    Event<AdError> onFailedToOpen;
};

class AdsSdk {
public:
    using InterstitialLoaded = std::function<void(std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error)>;

    virtual ~AdsSdk() = default;

    // The SDK's switch to raise its events on the main thread; the app turns it on before anything else.
    virtual void setRaiseEventsOnMainThread(bool on) = 0;
    virtual void initialize(std::function<void()> done) = 0;
    // The width that no cut-out or rounded corner covers.
    virtual int deviceSafeWidth() const = 0;
    virtual AdSize currentOrientationAnchoredAdaptiveBannerSize(int width) const = 0;
    virtual std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size, AdPosition position) = 0;
    // Loads with an empty ad request; `done` gets the ad, or none and the error.
    virtual void loadInterstitial(const std::string& unitId, InterstitialLoaded done) = 0;

    // The installed SDK; the desktop stand-in until another is installed (nullptr restores it).
    static AdsSdk& current();
    static void install(AdsSdk* sdk);
};

} // namespace plat
