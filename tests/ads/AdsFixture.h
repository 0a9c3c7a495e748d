// The advertising components on a bare canvas, talking to the scriptable ads SDK, with the device online.
#pragma once
#include <gtest/gtest.h>

#include <functional>

#include "ads/AdmobBanner.h"
#include "ads/AdmobDefine.h"
#include "ads/AdmobInterstitial.h"
#include "ads/AdmobUMPConcentHandler.h"
#include "platform/device/Reachability.h"
#include "platform/device/RecordingAnalytics.h"
#include "platform/sdk/FakeAds.h"
#include "tests/ui/UiTestSupport.h"

namespace vendrel::testing {

class AdsTest : public UiTest {
protected:
    static constexpr int fps = 60;

    AdsTest() {
        plat::Reachability::set(true);
        plat::Analytics::install(&analytics);
        rect(panels).setAnchorMin({0, 0});
        rect(panels).setAnchorMax({1, 1});
        rect(panels).setSizeDelta({0, 0});
        define = &ads.add<AdmobDefine>();
        banner = &ads.add<AdmobBanner>();
        banner->panelArea = &panels;
        interstitial = &ads.add<AdmobInterstitial>();
    }
    ~AdsTest() override {
        plat::Reachability::set(std::nullopt);
        plat::Analytics::install(nullptr);
    }

    // The consent handler, which starts the chain at its first frame.
    AdmobUMPConcentHandler& addConsentHandler() { return ads.add<AdmobUMPConcentHandler>(); }
    // Advertising started as the consent handler would start it.
    void startAds() { define->onUMPProcessingComplete(); }
    void seconds(float s) { step(int(s * fps + 0.5f)); }
    bool stepUntil(const std::function<bool()>& done, int maxFrames = 600) { return driver.stepUntil(done, maxFrames); }

    plat::FakeAds sdk;
    plat::RecordingAnalytics analytics;
    plat::GameObject& ads = scene.create("Ads");
    plat::GameObject& panels = make("Panels");
    AdmobDefine* define = nullptr;
    AdmobBanner* banner = nullptr;
    AdmobInterstitial* interstitial = nullptr;
};

} // namespace vendrel::testing
