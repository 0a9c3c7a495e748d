// AppTrackingManager: before the system's tracking request, shows a prompt that explains it while the status is
// still undetermined; otherwise it removes its object at once.
#pragma once
#include <vector>

#include "ads/AppTrackingAuth.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Template.h"

namespace vendrel {

class AppTrackingManager : public AppTrackingAuth {
public:
    static inline AppTrackingManager* instance = nullptr;

    std::vector<plat::Template> references; // scene value: [0] the default prompt, [1] the Japanese one
    plat::Ref<plat::GameObject> currentReference;

    void onAskLater();
    // The prompt's allow button: the prompt gives way to the system's own request.
    void onAskNow();

    static void methods(plat::MethodTable<AppTrackingManager>& t) {
        AppTrackingAuth::methods(t);
        t.add("onAskLater", &AppTrackingManager::onAskLater);
        t.add("onAskNow", &AppTrackingManager::onAskNow);
    }

protected:
    void awake() override;
    void start() override; // asks for the status
    void onDestroy() override;
    void onATTResult(const std::string& result) override;
    void onATTDecision(const std::string& result) override;

private:
    void closeAndRemove();
};

} // namespace vendrel
