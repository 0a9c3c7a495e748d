// DesktopAds: the ads SDK and consent module of the desktop, which shows no advertisements.
#include "platform/sdk/DesktopAds.h"

#include <algorithm>

#include "platform/input/Screen.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/PostedCall.h"

namespace plat {
namespace {

// Queues even an answer that is known at once, so the callback runs in a later frame phase and not
// inside the caller's own call. Without a current scene the call is dropped and its callback never
// runs.
void later(std::function<void()> call) {
    if (Scene* scene = Scene::current())
        scene->post(std::move(call));
}

// A banner that never gets an ad.
class DesktopBannerView : public BannerView, public std::enable_shared_from_this<DesktopBannerView> {
public:
    explicit DesktopBannerView(AdSize size) : size_(size) {}

    void load() override {
        // shared_from_this needs a shared_ptr owner, which createBanner provides. The queued call
        // does not keep the view alive.
        postWhileAlive(shared_from_this(), [](DesktopBannerView& view) {
            if (!view.destroyed_)
                view.onLoadFailed.raise(DesktopAds::noAd());
        });
    }
    void hide() override {}
    void destroy() override { destroyed_ = true; }
    int heightInPixels() const override { return size_.height; }

private:
    AdSize size_;
    // Read when the queued answer runs, so a destroy() after load() still silences the failure
    // event.
    bool destroyed_ = false;
};

} // namespace

AdError DesktopAds::noAd() {
    return {noFill, "No advertisements on the desktop"};
}

void DesktopAds::initialize(std::function<void()> done) {
    later(std::move(done));
}

int DesktopAds::deviceSafeWidth() const {
    return Screen::width();
}

AdSize DesktopAds::currentOrientationAnchoredAdaptiveBannerSize(int width) const {
    // The SDK's smallest banner, 50 density-independent pixels high.
    const float pixelsPerDp = Screen::dpi() > 0 ? Screen::dpi() / 160 : 1;
    // Adding 0.5 before the cut to int rounds to the nearest pixel: 320 dpi gives a factor of 2
    // and a height of 100. An unknown dpi counts as factor 1, and a negative width becomes 0.
    return {std::max(width, 0), int(50 * pixelsPerDp + 0.5f)};
}

std::shared_ptr<BannerView> DesktopAds::createBanner(const std::string&, AdSize size, AdPosition) {
    return std::make_shared<DesktopBannerView>(size);
}

void DesktopAds::loadInterstitial(const std::string&, InterstitialLoaded done) {
    later([done = std::move(done)] { done(nullptr, noAd()); });
}

void DesktopAds::update(const ConsentRequestParameters&, Done done) {
    later([done = std::move(done)] { done(std::nullopt); });
}

void DesktopAds::loadAndShowConsentFormIfRequired(Done done) {
    // No error here, together with canRequestAds() being true, lets the start-up sequence go on.
    later([done = std::move(done)] { done(std::nullopt); });
}

} // namespace plat
