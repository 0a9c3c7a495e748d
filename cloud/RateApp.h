// RateApp: a small panel that asks for a star rating from 1 to 5, at most once per calendar day. A rating below 4
// opens a feedback mail to the support address, 4 or 5 the app's page in the app store.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/gui/Button.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/MethodTable.h"
#include "platform/scene/Ref.h"

namespace vendrel {

class RateApp : public plat::Component {
public:
    static inline RateApp* instance = nullptr;
    static constexpr const char* LastPromptTimeKey = "LastRatingPromptTime";
    static constexpr int starCount = 5;
    // Settings of the build (VENDREL_SUPPORT_EMAIL, VENDREL_STORE_PAGE).
    static std::string supportEmail();
    static std::string storePage();

    // Scene values. The star row is mapped from the screen by its own transform.
    plat::Ref<plat::GameObject> areaStarsRating;
    plat::Ref<plat::Button> button;
    plat::Ref<plat::CanvasGroup> canvasGroup;
    std::array<plat::Ref<plat::GameObject>, starCount> stars; // the chosen stars, left to right

    int starRating = 0; // 1 to 5; 0 before the first choice
    bool isDown = false;
    int currentSegment = -1;

    // Opens the prompt unless it already opened today.
    void showRatingPrompt();
    void onDown() { isDown = true; }
    void onUp() { isDown = false; }
    // The submit button: sends the user on by the rating, then closes.
    void PromptForRating();
    void close();

    // The address the submit button opens for a rating.
    static std::string addressFor(int rating);

    static void methods(plat::MethodTable<RateApp>& t) {
        t.add("showRatingPrompt", &RateApp::showRatingPrompt);
        t.add("close", &RateApp::close);
    }

protected:
    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    void open();
    void setGroup(bool shown);
    void chooseAt(float localX, float width);
};

} // namespace vendrel
