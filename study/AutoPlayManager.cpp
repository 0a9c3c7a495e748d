// AutoPlayManager: whether autoplay runs and whether it speaks each face, and how the viewer's autoplay labels,
// icons and images show it.
#include "study/AutoPlayManager.h"

#include "platform/gui/Image.h"
#include "platform/gui/Label.h"
#include "platform/store/Preferences.h"
#include "study/TTSManager.h"
#include "ui/analytics/KPI.h"
#include "ui/animation/RotateIcon.h"
#include "ui/localisation/LocalisationData.h"

namespace vendrel {

namespace {

// Keeps two pieces of state, the running flag and the speech mode stored in preferences, and turns
// them into label texts, image visibility, icon colour and rotation. A mode change is written to
// preferences, then checkAutoplayOptions reads it back and redraws, so the store decides what is
// shown. Speech starts only through playIfEnabled, which needs both the running flag and mode 1.
// The display methods read the flag as it stands, so it must be set before they are called.
void setText(const plat::Ref<plat::Label>& label, const char* key) {
    if (label)
        label->setText(LocalisationData::get(key));
}

void showAll(const std::vector<plat::Ref<plat::Image>>& images, bool shown) {
    for (const auto& image : images)
        if (image)
            image->setEnabled(shown);
}

} // namespace

void AutoPlayManager::awake() {
    instance = this;
    autoplayWithSoundIsOn = plat::Preferences::getInt(PREFERENCE_KEY);
    setText(autoplayLabel, "autoplayPlaySpeech");
    checkAutoplayOptions();
}

// Pairs with the unsubscribe in onDestroy. Without a localisation instance at this point, later
// language changes do not reach these labels.
void AutoPlayManager::start() {
    if (LocalisationData::instance)
        LocalisationData::instance->ON_CHANGE.subscribe(this, &AutoPlayManager::onLanguageChange);
}

void AutoPlayManager::onDestroy() {
    if (LocalisationData::instance)
        LocalisationData::instance->ON_CHANGE.unsubscribe(this, &AutoPlayManager::onLanguageChange);
    // A manager that woke later has already taken over the pointer, so only the current holder
    // clears it.
    if (instance == this)
        instance = nullptr;
}

void AutoPlayManager::checkAutoplayOptions() {
    autoplayWithSoundIsOn = plat::Preferences::getInt(PREFERENCE_KEY);
    // Each list by its own length: a scene may give the two lists different numbers of images.
    const bool withSound = autoplayWithSoundIsOn == 1;
    // At most one list is visible. Running with mode 1 shows the first and hides the second,
    // running with mode 0 does the reverse, and when stopped both are hidden.
    showAll(autoplayWithSoundImages, isPlayingAutoplay && withSound);
    showAll(autoplayWithoutSoundImages, isPlayingAutoplay && !withSound);
    setText(autoplaySpeechLabel, speechLabelKey());
}

const char* AutoPlayManager::speechLabelKey() const {
    return !isPlayingAutoplay           ? "autoplayPlaySpeech"
           : autoplayWithSoundIsOn == 1 ? "autoplaySpeechOn"
                                        : "autoplaySpeechOff";
}

void AutoPlayManager::turnOnAutoplayWithSound() {
    // Must precede checkAutoplayOptions, which overwrites the field from the store; setting only
    // the field would be lost there.
    plat::Preferences::setInt(PREFERENCE_KEY, 1);
    checkAutoplayOptions();
    playIfEnabled();
}

void AutoPlayManager::turnOffAutoplayWithSound() {
    plat::Preferences::setInt(PREFERENCE_KEY, 0);
    checkAutoplayOptions();
}

bool AutoPlayManager::playIfEnabled() {
    if (!isPlayingAutoplay || autoplayWithSoundIsOn != 1)
        return false;
    // Speech already in progress is left to finish instead of being started again.
    if (TTSManager::instance && !TTSManager::instance->isPlaying)
        TTSManager::instance->speak();
    return true;
}

void AutoPlayManager::togglePlayPauseAutoplay() {
    if (isPlayingAutoplay)
        playIfEnabled();
    refreshControls();
    KPI::log(isPlayingAutoplay ? "autoplay pause:false" : "autoplay pause:true");
}

void AutoPlayManager::refreshControls() {
    showRunning(isPlayingAutoplay);
    checkAutoplayOptions();
}

void AutoPlayManager::endAutoPlay() {
    // Cleared before the redraw, because checkAutoplayOptions picks the images and the speech
    // label from this flag.
    isPlayingAutoplay = false;
    showRunning(false);
    checkAutoplayOptions();
    KPI::log("autoplay_off");
}

void AutoPlayManager::stopIfEnabled() {
    // Changes only the copy in memory. The stored choice survives, and the next
    // checkAutoplayOptions brings it back. Nothing is redrawn here.
    autoplayWithSoundIsOn = 0;
    isPlayingAutoplay = false;
    if (TTSManager::instance)
        TTSManager::instance->stop();
}

void AutoPlayManager::showRunning(bool running) {
    setText(autoplayLabel, running ? "autoplayOn" : "autoplayOff");
    const plat::Color colour = running ? autoplayOnColor : autoplayOffColor;
    // The icon list sets the count: image entries past its end keep their colour, and a shorter
    // image list is skipped by the size test below.
    for (std::size_t i = 0; i < autoplayIcons.size(); ++i) {
        if (autoplayIcons[i])
            autoplayIcons[i]->canRotate = running;
        for (const auto* images : {&autoplayIconImages, &autoplayArrowsImages})
            if (i < images->size() && (*images)[i])
                (*images)[i]->color = colour;
    }
}

void AutoPlayManager::onLanguageChange() {
    setText(autoplayLabel, isPlayingAutoplay ? "autoplayOn" : "autoplayOff");
    setText(autoplaySpeechLabel, speechLabelKey());
}

} // namespace vendrel
