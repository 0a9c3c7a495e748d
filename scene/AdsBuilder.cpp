// AdsBuilder: the advertising objects and the tracking authorisation step.
#include "scene/AdsBuilder.h"

#include "ads/AdmobBanner.h"
#include "ads/AdmobDefine.h"
#include "ads/AdmobInterstitial.h"
#include "ads/AdmobUMPConcentHandler.h"
#include "ads/AppTrackingManager.h"
#include "platform/scene/Scene.h"

namespace vendrel {

void AdsBuilder::build(plat::Scene& scene, plat::GameObject& panels) {
    plat::GameObject& ads = scene.create("Ads");
    ads.add<AdmobDefine>();
    ads.add<AdmobBanner>().panelArea = &panels;
    ads.add<AdmobInterstitial>();
    ads.add<AdmobUMPConcentHandler>();
    // This platform has no tracking authorisation, so the step never shows its prompt and needs no templates.
    scene.create("AppTrackingAuth").add<AppTrackingManager>();
}

} // namespace vendrel
