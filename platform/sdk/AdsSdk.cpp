// AdsSdk and ConsentInformation: which SDK the app talks to.
#include "platform/sdk/AdsSdk.h"

#include "platform/sdk/ConsentInformation.h"
#include "platform/sdk/DesktopAds.h"

namespace plat {
namespace {

// Made on the first call that finds nothing installed. One object implements both interfaces, so
// ads and consent fall back to the same instance.
DesktopAds& desktop() {
    static DesktopAds ads;
    return ads;
}

// Not owned: install only stores the pointer, so the object must stay alive until install(nullptr)
// or another install.
AdsSdk* installedSdk = nullptr;
ConsentInformation* installedConsent = nullptr;

} // namespace

AdsSdk& AdsSdk::current() {
    return installedSdk ? *installedSdk : desktop();
}

void AdsSdk::install(AdsSdk* sdk) {
    installedSdk = sdk;
}

ConsentInformation& ConsentInformation::current() {
    return installedConsent ? *installedConsent : desktop();
}

void ConsentInformation::install(ConsentInformation* consent) {
    installedConsent = consent;
}

} // namespace plat
