// AppTrackingManager: the explanatory prompt before the system's tracking request.
#include "ads/AppTrackingManager.h"

#include "platform/device/SystemLanguage.h"
#include "platform/gui/Button.h"
#include "platform/gui/RectTransform.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"

namespace vendrel {

// Decides from the tracking status whether to explain the system request first. start() asks for
// the status; an undetermined one opens a prompt, whose allow button leads to the system request,
// and the user's decision closes everything. The base awake() must run as well, since it gives the
// object the name that native answers are sent to.
void AppTrackingManager::awake() {
    AppTrackingAuth::awake();
    instance = this;
}

void AppTrackingManager::start() {
    getAppTrackingStatus();
}

void AppTrackingManager::onDestroy() {
    if (instance == this)
        instance = nullptr;
}

void AppTrackingManager::onATTResult(const std::string& result) {
    // Covers "unnecessary" too, which without a bridge arrives while start() is still running.
    if (result != notDetermined) {
        gameObject().destroy();
        return;
    }
    // A repeated status answer reuses the existing prompt, so it is neither created nor subscribed
    // twice.
    if (!currentReference) {
        const std::size_t index = plat::SystemLanguage::code() == "ja" ? 1 : 0;
        plat::Scene* scene = plat::Scene::current();
        // With a single template and Japanese as the language, index 1 is out of range: a warning
        // is logged and there is no fallback to the default prompt.
        if (index >= references.size() || !scene) {
            plat::Log::warning("No tracking prompt to show");
            return;
        }
        plat::GameObject& prompt = scene->instantiate(references[index], &gameObject());
        plat::RectTransform::of(prompt).setLocalScale({1, 1, 1});
        currentReference = &prompt;
        if (plat::GameObject* allow = prompt.find("Button allow"))
            if (plat::Button* button = allow->get<plat::Button>())
                button->onClick.subscribe(this, [this] { onAskNow(); });
    }
    gameObject().sendMessage("open");
}

void AppTrackingManager::onATTDecision(const std::string&) {
    closeAndRemove();
}

// Closes without sending a system request, so ON_COMPLETE is not raised.
void AppTrackingManager::onAskLater() {
    closeAndRemove();
}

void AppTrackingManager::onAskNow() {
    openAppTrackingRequest();
}

void AppTrackingManager::closeAndRemove() {
    gameObject().sendMessage("close");
    gameObject().destroy();
}

} // namespace vendrel
