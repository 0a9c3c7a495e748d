// AdmobUMPConcentHandler: consent, SDK start-up and the retry until advertising has started.
#include "ads/AdmobUMPConcentHandler.h"

#include "ads/AdmobDefine.h"
#include "platform/device/Reachability.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Time.h"
#include "platform/sdk/AdsSdk.h"

namespace vendrel {
namespace {

// The module's answers may come after this component is gone; they are dropped then.
template <class Method> auto whileAlive(AdmobUMPConcentHandler* handler, Method method) {
    // Runs consent and SDK start-up as one chain of callbacks: consent update, form if required,
    // SDK initialisation, then a check that ads may be requested. isProcessing stays true from
    // requestConsent() until the chain ends, by an error in endAttempt() or in onSdkInitialised(),
    // so attempts never overlap. A chain that ends without permission leaves the component
    // enabled, and update() starts the next attempt.
    return [self = plat::Ref<AdmobUMPConcentHandler>(handler), method](auto... args) {
        // The generic argument pack lets one wrapper serve the steps that receive an optional
        // error and onSdkInitialised(), which takes nothing.
        if (self)
            (self.get()->*method)(args...);
    };
}

} // namespace

void AdmobUMPConcentHandler::start() {
    request.tagForUnderAgeOfConsent = false;
    // Ad handlers change scene objects such as the panel area, so their events have to arrive on
    // the main thread.
    plat::AdsSdk::current().setRaiseEventsOnMainThread(true);
    requestConsent();
}

void AdmobUMPConcentHandler::update() {
    // Time offline or during an attempt is not counted but does not reset the timer either: after
    // 3 s online and a break in the connection, 2 more seconds online are enough.
    if (AdmobDefine::started() || isProcessing || !plat::Reachability::reachable())
        return;
    retryTimer += plat::Time::deltaTime;
    if (retryTimer < retryInterval)
        return;
    retryTimer = 0;
    requestConsent();
}

void AdmobUMPConcentHandler::requestConsent() {
    if (isProcessing)
        return;
    // Set before the call, so an answer that came back immediately could clear it without being
    // overwritten.
    isProcessing = true;
    plat::ConsentInformation::current().update(request,
                                               whileAlive(this, &AdmobUMPConcentHandler::onConsentInfoUpdated));
}

void AdmobUMPConcentHandler::onConsentInfoUpdated(std::optional<plat::FormError> error) {
    if (error)
        return endAttempt("Consent information update failed: ", error);
    plat::ConsentInformation::current().loadAndShowConsentFormIfRequired(
        whileAlive(this, &AdmobUMPConcentHandler::onConsentFormDone));
}

void AdmobUMPConcentHandler::onConsentFormDone(std::optional<plat::FormError> error) {
    if (error)
        return endAttempt("Consent form failed: ", error);
    // Each attempt that gets past the form comes through here, so initialize() can be called again
    // on a retry.
    plat::AdsSdk::current().initialize(whileAlive(this, &AdmobUMPConcentHandler::onSdkInitialised));
}

void AdmobUMPConcentHandler::onSdkInitialised() {
    // Cleared before the consent check, because the early return relies on update() being free to
    // retry.
    isProcessing = false;
    if (!plat::ConsentInformation::current().canRequestAds()) {
        AdmobDefine::log("Consent does not allow ads yet");
        return; // the next retry asks again, with the form if it is still required
    }
    if (AdmobDefine::instance)
        AdmobDefine::instance->onUMPProcessingComplete();
    setEnabled(false);
}

// Error must hold a value, as it is read without a check; both callers test it first.
void AdmobUMPConcentHandler::endAttempt(const char* step, const std::optional<plat::FormError>& error) {
    isProcessing = false;
    AdmobDefine::log(step + error->message);
}

} // namespace vendrel
