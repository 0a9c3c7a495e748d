// AdmobBanner: keeps one adaptive banner advertisement at the bottom of the screen once advertising has started,
// retries every 3 s while there is none, and replaces it when the screen turns. While a banner shows, the panel
// area ends above it, so no control lies under the advertisement.
#pragma once
#include <memory>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/sdk/AdsSdk.h"

namespace vendrel {

class AdmobBanner : public plat::Component {
public:
    static inline AdmobBanner* instance = nullptr;
    static constexpr float checkInterval = 3.0f;

    plat::Ref<plat::GameObject> panelArea; // scene value: stretched over the canvas; its bottom makes room

    std::shared_ptr<plat::BannerView> bannerView; // the banner on show
    bool isRequesting = false;
    float timer = 0;
    bool wasLandscape = false;

    // Asks for a banner; nothing before advertising has started, while one shows or while a request is under way.
    void requestBanner();

protected:
    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    void onOrientationChanged();
    void onBannerLoaded(plat::BannerView* view);
    void onBannerLoadFailed(plat::BannerView* view, const plat::AdError& error);
    void subscribeLogLines(plat::BannerView& view);
    // Destroys a banner view and, when it was the one on show, gives its room back to the panels.
    void dispose(std::shared_ptr<plat::BannerView>& view);
    void makeRoom(int pixels);

    std::shared_ptr<plat::BannerView> requested_; // the banner being loaded
};

} // namespace vendrel
