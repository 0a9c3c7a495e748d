// AdsBuilder: the advertising objects (settings, consent, banner, interstitial) and the tracking authorisation step.
#pragma once

namespace plat {
class GameObject;
class Scene;
} // namespace plat

namespace vendrel {

class AdsBuilder {
public:
    // "Ads" holds AdmobDefine, the consent handler, the banner and the interstitial; "AppTrackingAuth" asks for
    // the tracking status at its start and removes itself. The banner keeps `panels` clear of the space it takes.
    static void build(plat::Scene& scene, plat::GameObject& panels);
};

} // namespace vendrel
