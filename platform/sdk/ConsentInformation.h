// ConsentInformation: the ads SDK's consent module: what the user agreed to, and the form that asks. Its
// callbacks reach the app on the main thread, in the first phase of a frame.
#pragma once
#include <functional>
#include <optional>
#include <string>

namespace plat {

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
};

struct FormError {
    int code = 0;
    std::string message;
};

class ConsentInformation {
public:
    using Done = std::function<void(std::optional<FormError> error)>;

    virtual ~ConsentInformation() = default;

    // Asks what the user's consent state is where they are.
    virtual void update(const ConsentRequestParameters& parameters, Done done) = 0;
    // Loads the consent form and shows it when the state asks for it; `done` runs once the user answered it, or at
    // once when no form is needed.
    virtual void loadAndShowConsentFormIfRequired(Done done) = 0;
    virtual bool canRequestAds() const = 0;

    // The installed module; the desktop stand-in until another is installed (nullptr restores it).
    static ConsentInformation& current();
    static void install(ConsentInformation* consent);
};

} // namespace plat
