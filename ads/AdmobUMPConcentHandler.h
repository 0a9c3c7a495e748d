// AdmobUMPConcentHandler: gathers the user's advertising consent, starts the ads SDK, and starts advertising once
// the consent allows ads; while it has not, it tries the whole chain again after 5 s of idle time online.
#pragma once
#include "platform/scene/Component.h"
#include "platform/sdk/ConsentInformation.h"

namespace vendrel {

class AdmobUMPConcentHandler : public plat::Component {
public:
    static constexpr float retryInterval = 5.0f;

    bool isProcessing = false;
    float retryTimer = 0;
    plat::ConsentRequestParameters request;

    // One attempt: consent update, the form when required, SDK start; nothing while one is under way.
    void requestConsent();

protected:
    void start() override;
    void update() override;

private:
    void onConsentInfoUpdated(std::optional<plat::FormError> error);
    void onConsentFormDone(std::optional<plat::FormError> error);
    void onSdkInitialised();
    void endAttempt(const char* step, const std::optional<plat::FormError>& error);
};

} // namespace vendrel
