// TTSLanguageSelect: the viewer's speech language picker: keeps the speech service on the shown face's text and
// locale, lets the user pick the locale of that face, and holds the viewer's speak button.
#include "study/TTSLanguageSelect.h"

#include <array>
#include <utility>

#include "model/Folder.h"
#include "model/SaveData.h"
#include "platform/gui/Label.h"
#include "platform/scene/Log.h"
#include "study/AutoPlayManager.h"
#include "study/CardGesture.h"
#include "study/TTSManager.h"
#include "ui/animation/GoToAndPlay.h"
#include "ui/localisation/LocalisationData.h"
#include "ui/panels/PanelFade.h"
#include "ui/widgets/ButtonHighlight.h"

namespace vendrel {

std::string TTSLanguageSelect::getDefaultLanguage() {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> defaults{{
        {"jpn", "ja-JP"},
        {"kor", "ko-KR"},
        {"eng", "en-GB"},
        {"vnm", "vi-VN"},
    }};
    // The app language key has to equal a table key exactly; no match falls through to the return
    // below.
    for (const auto& [key, locale] : defaults)
        if (LocalisationData::languageKey == key)
            return std::string(locale);
    return "en-GB";
}

void TTSLanguageSelect::awake() {
    panelFade = gameObject().get<PanelFade>();
}

void TTSLanguageSelect::start() {
    if (CardGesture* viewer = CardGesture::instance) {
        viewer->ON_SWIPE_END.subscribe(this, &TTSLanguageSelect::onSwipeEnd);
        // Remembered so that onDestroy unsubscribes from this same viewer, even if
        // CardGesture::instance has changed by then.
        subscribedViewer = viewer;
    }
    // Before the viewer's own per-flip handler, so the new face is in place when the viewer speaks it.
    if (cardflip)
        cardflip->ON_COMPLETE.subscribe(this, &TTSLanguageSelect::onFlipComplete);
}

void TTSLanguageSelect::onDestroy() {
    if (subscribedViewer)
        subscribedViewer->ON_SWIPE_END.unsubscribe(this, &TTSLanguageSelect::onSwipeEnd);
    if (cardflip)
        cardflip->ON_COMPLETE.unsubscribe(this, &TTSLanguageSelect::onFlipComplete);
}

// The direction is ignored: swipes, flips and forced updates all reread the shown face and pass
// its locale on to the speech service.
void TTSLanguageSelect::onSwipeEnd(std::string_view) {
    takeShownFace();
    // Needed when takeShownFace returns early and leaves current untouched; once it has read a
    // card, current is never empty.
    if (current.empty())
        current = getDefaultLanguage();
    if (TTSManager::instance)
        TTSManager::instance->setLocale(current);
}

void TTSLanguageSelect::onFlipComplete(CardFlip&) {
    onSwipeEnd({});
}

// Without a folder, cards or a viewer it returns early, and current, speechContent and the button
// keep their last values.
void TTSLanguageSelect::takeShownFace() {
    Folder* folder = SaveData::instance ? SaveData::instance->currentFolder.get() : nullptr;
    if (!folder || !folder->cards || folder->cards->empty() || !CardGesture::instance)
        return;
    int index = CardGesture::instance->cardIndex();
    // An index outside the list falls back to the first card: with 5 cards, both -1 and 5 become
    // 0. That card exists because an empty list has already returned.
    if (index < 0 || index >= int(folder->cards->size()))
        index = 0;
    const Card& card = *(*folder->cards)[std::size_t(index)];
    const bool back = showsBack();
    const std::string& lang = back ? card.langB : card.langF;
    // A face without a locale is given the default for speaking, but the card is not changed here;
    // onSet is what writes a locale into it.
    current = lang.empty() ? getDefaultLanguage() : lang;
    speechContent = back ? card.back : card.front;
    updateIconAndHighlight();
    // Hands over the text without speaking it; TTSManager::speak sends whatever was set here last.
    if (TTSManager::instance)
        TTSManager::instance->speechContent = speechContent;
}

void TTSLanguageSelect::updateIconAndHighlight() {
    if (currentButtonIcon)
        if (GoToAndPlay* flag = currentButtonIcon->get<GoToAndPlay>())
            flag->setIndexByName(current);
    if (currentButtonLabel)
        currentButtonLabel->setText(current);
    // Here the highlight is placed by the locale code, whereas onShow and onLanguageSelect look up
    // the button object and pass that.
    ButtonHighlight* mark = highlight ? highlight->get<ButtonHighlight>() : nullptr;
    if (mark)
        mark->updatePosition(std::string_view(current));
    else
        plat::Log::info("No highlight for the speech locale " + current);
}

void TTSLanguageSelect::onShow() {
    if (panelFade)
        panelFade->open();
    // The buttons are named by locale code, so "ko-KR" is looked up as "container/Button
    // list/ko-KR".
    plat::GameObject* button = gameObject().find(std::string(BUTTON_LIST) + current);
    plat::Log::info(current + ", " + (button ? button->describe() : std::string("null")));
    if (ButtonHighlight* mark = highlight ? highlight->get<ButtonHighlight>() : nullptr) {
        // A locale with no button, or whose button is inactive or under an inactive parent, gets
        // the highlight switched off instead of left on another button.
        const bool shown = button && button->activeInHierarchy();
        mark->isEnabled(shown);
        if (shown)
            mark->updatePosition(*button);
    }
}

// The pressed button's name becomes the locale, so a button has to be named by its code. The
// highlight moves first, then onSet applies the pick.
void TTSLanguageSelect::onLanguageSelect(plat::GameObject& go) {
    current = go.name();
    plat::Log::info(current);
    if (current.empty())
        current = getDefaultLanguage();
    if (ButtonHighlight* mark = highlight ? highlight->get<ButtonHighlight>() : nullptr)
        if (plat::GameObject* button = gameObject().find(std::string(BUTTON_LIST) + current))
            mark->updatePosition(*button);
    onSet();
}

// Applies current in three steps: to the speech service, to the language button and highlight,
// then to the shown card, followed by a save.
void TTSLanguageSelect::onSet() {
    if (TTSManager::instance)
        TTSManager::instance->setLocale(current);
    updateIconAndHighlight();
    // With no shown card the pick is only the locale to speak in; there is no card to write it into.
    Card* card = CardGesture::instance ? CardGesture::instance->shownCard() : nullptr;
    if (!card)
        return;
    (showsBack() ? card->langB : card->langF) = current;
    // Reached only after a locale was written into a card, so a pick without a shown card saves
    // nothing.
    if (SaveData::instance)
        SaveData::instance->saveWorkingFolder();
}

// While autoplay runs, the button switches autoplay's sound on or off and does not speak the face
// itself.
void TTSLanguageSelect::onPlay() {
    if (AutoPlayManager* autoplay = AutoPlayManager::instance; autoplay && autoplay->isPlayingAutoplay) {
        if (autoplay->autoplayWithSoundIsOn == 1)
            autoplay->turnOffAutoplayWithSound();
        else
            autoplay->turnOnAutoplayWithSound();
        return;
    }
    // TTSManager::speak does not test for running speech, so the test here keeps a second press
    // from interrupting it.
    if (TTSManager::instance && !TTSManager::instance->isPlaying)
        TTSManager::instance->speak();
}

} // namespace vendrel
