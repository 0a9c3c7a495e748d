// AutoPlayManager: whether autoplay runs and whether it speaks each face, and how the viewer's autoplay labels,
// icons and images show it.
#pragma once
#include <vector>

#include "platform/gui/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/MethodTable.h"
#include "platform/scene/Ref.h"

namespace plat {
class Image;
class Label;
} // namespace plat

namespace vendrel {

class RotateIcon;

class AutoPlayManager : public plat::Component {
public:
    static constexpr const char* PREFERENCE_KEY = "autoplayWithSoundIsOn";
    static inline AutoPlayManager* instance = nullptr;

    bool isPlayingAutoplay = false;
    int autoplayWithSoundIsOn = 0; // 1: each face is spoken and the next step waits for the speech

    // Scene values.
    plat::Ref<plat::Label> autoplayLabel, autoplaySpeechLabel;
    std::vector<plat::Ref<RotateIcon>> autoplayIcons;
    std::vector<plat::Ref<plat::Image>> autoplayIconImages, autoplayArrowsImages, autoplayWithSoundImages,
        autoplayWithoutSoundImages;
    plat::Color autoplayOnColor{1, 1, 1, 1}, autoplayOffColor{1, 1, 1, 1};

    static bool isRunningWithSpeech() {
        return instance && instance->isPlayingAutoplay && instance->autoplayWithSoundIsOn == 1;
    }

    void checkAutoplayOptions();
    void turnOnAutoplayWithSound();
    void turnOffAutoplayWithSound();
    // In speech mode, speaks the shown face unless speech runs; true whenever autoplay runs with speech.
    bool playIfEnabled();
    // Shows the running state, then (running with speech) speaks the shown face.
    void togglePlayPauseAutoplay();
    // Shows the running state only: for a hand swipe or flip, whose own end speaks the new face.
    void refreshControls();
    void endAutoPlay();
    void stopIfEnabled();

    static void methods(plat::MethodTable<AutoPlayManager>& t) {
        t.add("turnOnAutoplayWithSound", &AutoPlayManager::turnOnAutoplayWithSound);
        t.add("turnOffAutoplayWithSound", &AutoPlayManager::turnOffAutoplayWithSound);
    }

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    void showRunning(bool running);
    void onLanguageChange();
    const char* speechLabelKey() const;
};

} // namespace vendrel
