// AutoplayPanelBuilder: the card viewer's speech and autoplay controls, its position bar and its speech panel.
#include "scene/AutoplayPanelBuilder.h"

#include <string>
#include <vector>

#include "platform/gui/Button.h"
#include "platform/gui/EventTrigger.h"
#include "platform/gui/Image.h"
#include "platform/gui/Label.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/Slider.h"
#include "platform/scene/Scene.h"
#include "scene/Controls.h"
#include "scene/FullScreenBuilder.h"
#include "scene/Widgets.h"
#include "study/AutoPlayManager.h"
#include "study/AutoplayPauseDelaySetting.h"
#include "study/AutoplaySpeedSetting.h"
#include "study/CardGesture.h"
#include "study/CardScrubber.h"
#include "study/FullScreenMode.h"
#include "study/TTSLanguageInstaller.h"
#include "study/TTSLanguageSelect.h"
#include "study/TTSManager.h"
#include "ui/animation/GoToAndPlay.h"
#include "ui/animation/RotateIcon.h"
#include "ui/localisation/Localisable.h"
#include "ui/panels/PanelFade.h"
#include "ui/widgets/ButtonHighlight.h"
#include "ui/widgets/SwitchToggle.h"

namespace vendrel {
namespace {

// Adds the speech and autoplay controls to the card viewer: a position bar, a grid of six buttons,
// and a speech panel with rate, pause, switches and locale buttons. build parses the locale list
// first, because the speech panel makes one button per entry, and then hands pointers to the
// finished widgets to AutoPlayManager, the locale picker and the viewer. Taps find the viewer and
// AutoPlayManager through their static instances and other components through Refs, tested at the
// moment of the tap. FullScreenBuilder runs last, as it takes a button and a switch made here.
constexpr float rowHeight = 88, gap = 12;
constexpr float buttonWidth = (Widgets::columnWidth - 2 * gap) / 3;
constexpr float lowerRow = 180, scrubberHeight = 56;
// The card views end above the controls.
constexpr float cardBottom = lowerRow + scrubberHeight + 2 * rowHeight + 4 * gap;

// A button of the sound panel's grid: column 0..2, row 0 on top.
plat::Button& gridButton(plat::GameObject& parent, std::string name, std::string_view key, int column, int row,
                         const Widgets& widgets) {
    // The step is the button's size plus the gap, and rows go downwards, so row 1 starts 88 + 12 =
    // 100 below row 0. Column 2 ends at 3 * buttonWidth + 24, which is exactly the column width.
    const plat::Vec2 offset{float(column) * (buttonWidth + gap), -float(row) * (rowHeight + gap)};
    plat::Button& button = widgets.textButton(parent, std::move(name), key, Widgets::ButtonStyle::Tonal, {0, 1}, offset,
                                              {buttonWidth, rowHeight});
    if (plat::Label* text = button.gameObject().getInChildren<plat::Label>())
        text->fontSize = 34;
    return button;
}

// Gives the first label found below the button, or null when there is none; the places here that
// change the label itself test for that.
plat::Label* textOf(plat::Button& button) {
    return button.gameObject().getInChildren<plat::Label>();
}

// A viewer call bound to a control; nothing while there is no viewer.
std::function<void()> viewerCall(void (CardGesture::*operation)()) {
    // The instance is read at each tap instead of being bound now, so the control acts on
    // whichever viewer is current at that time.
    return [operation] {
        if (CardGesture::instance)
            (CardGesture::instance->*operation)();
    };
}

// The viewer's position bar: a track with a cursor that carries the position text.
void buildScrubber(plat::GameObject& content, const Widgets& widgets) {
    const Palette& palette = widgets.palette();
    constexpr float width = Widgets::columnWidth - 100;
    plat::GameObject& bar =
        Widgets::placed(content, "card scrubber", {0.5f, 0}, {0, lowerRow + 4}, {width, scrubberHeight});
    // The bar measures from its left edge: its pivot lies there, as does the cursor's anchor.
    plat::RectTransform::of(bar).setPivot({0, 0});
    // The anchor is still the middle of the parent while the pivot is now the bar's left edge, so
    // going back by half the width keeps the bar centred.
    plat::RectTransform::of(bar).setAnchoredPosition({-width / 2, lowerRow + 4});
    // Draws nothing, but gives the bar a touch area of its full height of 56; the visible track is
    // only 8 high.
    Widgets::fill(bar, {0, 0, 0, 0}, 0, true);
    Widgets::fill(Widgets::placed(bar, "Track", {0.5f, 0.5f}, {}, {width, 8}), palette.divider, 4);
    plat::GameObject& cursor = Widgets::placed(bar, "Image cursor", {0, 0.5f}, {}, {120, scrubberHeight});
    // With the pivot in its middle and the anchor at the bar's left edge, the cursor's x is the
    // distance from that edge to the cursor's centre.
    plat::RectTransform::of(cursor).setPivot({0.5f, 0.5f});
    // The radius is half the height, which makes both ends of the cursor round.
    Widgets::fill(cursor, palette.accent, scrubberHeight / 2);
    plat::Label& text = Widgets::addLabel(Widgets::stretched(cursor, "Text left"), 30, palette.accentText,
                                          plat::TextAnchor::MiddleCenter);
    text.wordWrap = false;
    CardScrubber& scrubber = bar.add<CardScrubber>();
    scrubber.cursor = &plat::RectTransform::of(cursor);
    scrubber.cursorText = &text;
}

// The rate dial: a disc whose needle points at the rate step; a tap moves to the next step.
AutoplaySpeedSetting& buildDial(CardGesture& viewer, plat::GameObject& parent, const Widgets& widgets) {
    const Palette& palette = widgets.palette();
    plat::GameObject& row = Widgets::placed(parent, "Speed", {0.5f, 1}, {0, 0}, {Widgets::columnWidth, 120});
    widgets.label(Widgets::placed(row, "Text speed", {0, 0.5f}, {24, 0}, {600, 100}), "ui_speechSpeed", 40,
                  palette.textPrimary);
    plat::GameObject& dial = Widgets::placed(row, "Button speed", {1, 0.5f}, {-24, 0}, {112, 112});
    Widgets::fill(dial, palette.surfaceVariant, 56, true);
    // An object without size in the middle of the dial serves as the axis. The hand is 44 long and
    // centred 22 to the right, so it begins at the axis, and turning the needle swings it round
    // the dial's centre.
    plat::GameObject& needle = Widgets::placed(dial, "Needle", {0.5f, 0.5f}, {}, {0, 0});
    plat::GameObject& hand = Widgets::placed(needle, "Hand", {0.5f, 0.5f}, {22, 0}, {44, 8});
    Widgets::fill(hand, palette.accent, 4);
    Widgets::fill(Widgets::placed(dial, "Hub", {0.5f, 0.5f}, {}, {20, 20}), palette.accent, 10);
    // The component sits on the viewer's object, not on the dial, and knows the dial only through
    // the needle. Its link to the pause setting is still unset when this function returns;
    // buildSpeechPanel fills it in.
    AutoplaySpeedSetting& speed = viewer.gameObject().add<AutoplaySpeedSetting>();
    speed.needle = &needle;
    const plat::Ref<AutoplaySpeedSetting> speedRef = &speed;
    Controls::onTap(dial.add<plat::Button>(), [speedRef] {
        if (speedRef)
            speedRef->toggleSpeedIndex();
    });
    return speed;
}

// The pause slider: twelve positions from 4 s down to 1.25 s; swiping cards is off while it is held.
AutoplayPauseDelaySetting& buildPauseSlider(plat::GameObject& parent, const Widgets& widgets) {
    const Palette& palette = widgets.palette();
    plat::GameObject& row = Widgets::placed(parent, "Pause", {0.5f, 1}, {0, -132}, {Widgets::columnWidth, 160});
    widgets.label(Widgets::placed(row, "Text pause", {0, 1}, {24, 0}, {600, 72}), "ui_pauseBetweenCards", 40,
                  palette.textPrimary);
    plat::Label& value = Widgets::addLabel(Widgets::placed(row, "Text current", {1, 1}, {-24, 0}, {300, 72}), 40,
                                           palette.textSecondary, plat::TextAnchor::MiddleRight);
    plat::GameObject& track = Widgets::placed(row, "Slider", {0.5f, 0}, {0, 8}, {Widgets::columnWidth - 48, 72});
    Widgets::fill(track, {0, 0, 0, 0}, 0, true);
    Widgets::fill(Widgets::placed(track, "Background", {0.5f, 0.5f}, {}, {Widgets::columnWidth - 48, 12}),
                  palette.divider, 6);
    // Inset by 28 at both ends, half the handle's width of 56, so that at the lowest and highest
    // positions the handle's edge meets the end of the track instead of passing it.
    plat::GameObject& area = Widgets::stretched(track, "Handle Slide Area", {28, 0, 28, 0});
    plat::GameObject& handle = Widgets::placed(area, "Handle", {0, 0.5f}, {}, {56, 56});
    plat::RectTransform::of(handle).setPivot({0.5f, 0.5f});
    Widgets::fill(handle, palette.accent, 28);
    plat::Slider& slider = track.add<plat::Slider>();
    // Whole numbers from 0 to 11 give the twelve positions. The setting turns a position into a
    // pause, so this range and its list of pauses have to agree.
    slider.minValue = 0;
    slider.maxValue = 11;
    slider.wholeNumbers = true;
    slider.handleRect = &plat::RectTransform::of(handle);

    AutoplayPauseDelaySetting& pause = row.add<AutoplayPauseDelaySetting>();
    pause.slider = &slider;
    pause.labelCurrentSetting = &value;
    const plat::Ref<AutoplayPauseDelaySetting> pauseRef = &pause;
    // The new value is not passed on: the setting holds the slider itself and is only told that it
    // changed.
    slider.onValueChanged.subscribe(&pause, [pauseRef](float) {
        if (pauseRef)
            pauseRef->onSettingChange();
    });
    // Press and release have to stay a pair: one suspends the swiping of cards and the other
    // brings it back, so that a drag along the slider is not taken for a swipe.
    plat::EventTrigger& trigger = track.add<plat::EventTrigger>();
    trigger.add(plat::PointerEventType::PointerDown).callback.subscribe(&pause, [pauseRef](plat::PointerEventData&) {
        if (pauseRef)
            pauseRef->sliderTouchDown();
    });
    trigger.add(plat::PointerEventType::PointerUp).callback.subscribe(&pause, [pauseRef](plat::PointerEventData&) {
        if (pauseRef)
            pauseRef->sliderReleased();
    });
    return pause;
}

// A labelled switch row of the speech panel.
SwitchToggle& switchRow(plat::GameObject& parent, std::string name, std::string_view key, std::string preferenceKey,
                        float top, const Widgets& widgets) {
    // The label starts 24 from the left and ends 196 before the right edge. The switch keeps its
    // own margin of 24 there, which leaves it 172 of width.
    plat::GameObject& row = Widgets::placed(parent, std::move(name), {0.5f, 1}, {0, -top}, {Widgets::columnWidth, 100});
    widgets.label(Widgets::placed(row, "Text", {0, 0.5f}, {24, 0}, {Widgets::columnWidth - 220, 100}), key, 40,
                  widgets.palette().textPrimary);
    return widgets.switchToggle(row, "Switch", std::move(preferenceKey), {1, 0.5f}, {-24, 0});
}

// The speech panel: rate, pause, the two switches, the voice settings shortcut and the locale buttons.
TTSLanguageSelect& buildSpeechPanel(CardGesture& viewer, const TTSManager& speech, const Widgets& widgets,
                                    SwitchToggle*& autoFullScreen) {
    const Palette& palette = widgets.palette();
    PanelFade& fade = widgets.panel(viewer.gameObject(), "Panel speech language", "ui_speechLanguage", false);
    const plat::Ref<PanelFade> fadeRef = &fade;
    Controls::onTap(widgets.iconButton(Widgets::titleBar(fade), "Button close", Widgets::Icon::Close, palette.surface,
                                       {1, 0.5f}, {-24, 0}),
                    [fadeRef] {
                        if (fadeRef)
                            fadeRef->close();
                    });
    plat::GameObject& container = Widgets::column(fade.gameObject(), "container");

    // The rows are placed by fixed distances from the top: the dial at 0, the pause at 132, the
    // switches at 304 and 412, the voices at 520 and the locale list at 644. When a row grows,
    // those below it have to be shifted by hand.
    AutoplaySpeedSetting& speed = buildDial(viewer, container, widgets);
    speed.autoplayPauseDelaySetting = &buildPauseSlider(container, widgets);
    switchRow(container, "Automatic speech", "ui_automaticSpeech", CardGesture::AUTOMATIC_TTS_KEY, 304, widgets);
    // This switch is handed out through the reference parameter because the full-screen wiring at
    // the end of build needs it. The automatic speech switch is tied to its preference key alone,
    // so its return value is dropped.
    autoFullScreen = &switchRow(container, "Automatic full screen", "ui_autoFullScreen", FullScreenMode::PREFERENCE_KEY,
                                412, widgets);
    plat::GameObject& installer =
        Widgets::placed(container, "Voices", {0.5f, 1}, {0, -520}, {Widgets::columnWidth, 100});
    const plat::Ref<TTSLanguageInstaller> installerRef = &installer.add<TTSLanguageInstaller>();
    Controls::onTap(widgets.textButton(installer, "Button install voices", "ui_installVoices",
                                       Widgets::ButtonStyle::Tonal, {0.5f, 0.5f}, {}, {Widgets::columnWidth, 88}),
                    [installerRef] {
                        if (installerRef)
                            installerRef->showLanguageSettings();
                    });

    // One button per locale of the list, three to a row, named by the locale code as cards store it.
    plat::GameObject& list = Widgets::placed(container, "Button list", {0.5f, 1}, {0, -644}, {Widgets::columnWidth, 0});
    // Drawn first, so behind the buttons: a ring around the button of the shown face's locale.
    plat::GameObject& highlight = Widgets::placed(list, "Highlight", {0, 1}, {}, {buttonWidth, rowHeight});
    // The highlight itself is invisible and has the size of a button; what shows is the ring, a
    // child that reaches 8 beyond it on each side. The ring's radius of 44 + 8 = 52 is half its
    // height of 104, which gives it round ends.
    Widgets::fill(highlight, {0, 0, 0, 0});
    Widgets::fill(Widgets::stretched(highlight, "Ring", {-8, -8, -8, -8}), palette.accent, rowHeight / 2 + 8);
    ButtonHighlight& mark = highlight.add<ButtonHighlight>();
    TTSLanguageSelect& picker = fade.gameObject().add<TTSLanguageSelect>();
    const plat::Ref<TTSLanguageSelect> pickerRef = &picker;
    int i = 0;
    // An empty list simply leaves no buttons. Otherwise the index is split into column and row: i
    // = 4, the fifth locale, lands in column 1 of row 1.
    for (const TTSLanguageSetting& locale : speech.languageSettings) {
        plat::Button& button = gridButton(list, locale.langCode, {}, i % 3, i / 3, widgets);
        // The button was made without a text key, because its text comes from the locale entry. An
        // entry without a name shows its code, so no button stays blank for want of a name.
        if (plat::Label* text = textOf(button))
            text->setText(locale.langString.empty() ? locale.langCode : locale.langString);
        mark.overseeing.push_back(&button);
        const plat::Ref<plat::GameObject> self = &button.gameObject();
        // The picker is given the button's object, and the object's name is the locale code. The
        // name is therefore data, not just a label for the scene.
        Controls::onTap(button, [pickerRef, self] {
            if (pickerRef && self)
                pickerRef->onLanguageSelect(*self);
        });
        ++i;
    }
    picker.highlight = &highlight;
    // Read once, here: if the viewer has no card A at this point the picker gets null, so the
    // viewer's cards should be set before this builder runs.
    picker.cardflip = viewer.cardA ? viewer.cardA->get<CardFlip>() : nullptr;
    return picker;
}

} // namespace

void AutoplayPanelBuilder::build(CardGesture& viewer, plat::GameObject& content, const Widgets& widgets) {
    plat::GameObject& panel = viewer.gameObject();
    const Palette& palette = widgets.palette();
    plat::GameObject& service = Widgets::stretched(panel, "Speech service");
    TTSManager& speech = service.add<TTSManager>();
    // When the resource cannot be loaded, textData keeps the value the component started with, and
    // the parse below works on that.
    if (const auto list = panel.scene().resources().load<plat::TextAsset>("speech_locales"))
        speech.textData = list->text;
    // Has to come before buildSpeechPanel, which goes through the list once to make its buttons;
    // entries added later would get none.
    speech.languageSettings = TTSManager::parseLanguageSettings(speech.textData);
    AutoPlayManager& autoplay = service.add<AutoPlayManager>();

    // Lifts the lower edge of both cards to 180 + 56 + 2 * 88 + 4 * 12 = 460. The button grid ends
    // at 448, so 12 stay free between them. A card that is not found is skipped.
    for (const char* name : {"Card", "Card B"})
        if (plat::GameObject* card = content.find(name))
            plat::RectTransform::of(*card).setOffsetMin({0, cardBottom});
    buildScrubber(content, widgets);

    // Room for two grid rows with one gap, 188 in all, starting at 180 + 56 + 24 = 260. The
    // position bar below ends at 240, so 20 lie between them.
    plat::GameObject& panels = Widgets::placed(panel, "panels", {0.5f, 0}, {0, lowerRow + scrubberHeight + 2 * gap},
                                               {Widgets::columnWidth, 2 * rowHeight + gap});
    plat::GameObject& sound = Widgets::stretched(panels, "Panel sound");
    plat::GameObject& buttons = Widgets::stretched(sound, "buttons");

    plat::Button& play = gridButton(buttons, "Button autoplay", "autoplayOff", 0, 0, widgets);
    Controls::onTap(play, viewerCall(&CardGesture::onAutoPlay));
    // Takes the same place and size as the stop mark below. They differ in colour and shape: at a
    // size of 24, a radius of 4 gives a square with soft corners and a radius of 12 a disc.
    plat::GameObject& playMark = Widgets::placed(play.gameObject(), "Image play", {0, 0.5f}, {24, 0}, {24, 24});
    Widgets::fill(playMark, palette.accent, 4);
    plat::GameObject& stopMark = Widgets::placed(play.gameObject(), "Image stop", {0, 0.5f}, {24, 0}, {24, 24});
    Widgets::fill(stopMark, palette.danger, 12);
    plat::GameObject& spinner = Widgets::placed(play.gameObject(), "Image spinner", {1, 0.5f}, {-24, 0}, {28, 6});
    plat::Image& spinnerImage = Widgets::fill(spinner, palette.accent, 3);
    // The name keeps clear of the marks at both ends, however long it is in the app's language.
    if (plat::Label* text = textOf(play)) {
        // The marks on the left end at 24 + 24 = 48 and the spinner takes 24 + 28 = 52 on the
        // right, so an inset of 60 clears both.
        plat::RectTransform::of(text->gameObject()).setOffsetMin({60, 0});
        plat::RectTransform::of(text->gameObject()).setOffsetMax({-60, 0});
    }
    RotateIcon& rotate = spinner.add<RotateIcon>();
    // The spinner starts at rest; AutoPlayManager receives it further down in autoplayIcons.
    rotate.canRotate = false;
    rotate.speed = 6;

    plat::Button& order = gridButton(buttons, "Button frontback", "faceState0", 1, 0, widgets);
    Controls::onTap(order, viewerCall(&CardGesture::onAutoplayFaceChange));
    // A picture per face order, when the scene has them.
    Widgets::placed(order.gameObject(), "Image icon", {0, 0.5f}, {}, {0, 0}).add<GoToAndPlay>();

    plat::Button& mode = gridButton(buttons, "Button speech mode", "autoplayPlaySpeech", 2, 0, widgets);
    plat::GameObject& soundMark = Widgets::placed(mode.gameObject(), "Image sound", {0, 0.5f}, {20, 0}, {20, 20});
    plat::Image& withSound = Widgets::fill(soundMark, palette.accent, 10);
    plat::GameObject& muteMark = Widgets::placed(mode.gameObject(), "Image mute", {0, 0.5f}, {20, 0}, {20, 20});
    plat::Image& withoutSound = Widgets::fill(muteMark, palette.textSecondary, 10);
    Controls::onTap(mode, [] {
        if (AutoPlayManager* manager = AutoPlayManager::instance) {
            // Called before the flag is read, so the choice below rests on the state this call
            // leaves. Only the value 1 counts as on; with any other value the tap turns the sound
            // on.
            manager->checkAutoplayOptions();
            if (manager->autoplayWithSoundIsOn == 1)
                manager->turnOffAutoplayWithSound();
            else
                manager->turnOnAutoplayWithSound();
        }
    });

    // Set by buildSpeechPanel through its reference parameter and dereferenced in the last call of
    // this method, so the speech panel has to be built in between.
    SwitchToggle* autoFullScreen = nullptr;
    TTSLanguageSelect& picker = buildSpeechPanel(viewer, speech, widgets, autoFullScreen);
    const plat::Ref<TTSLanguageSelect> pickerRef = &picker;
    // The speak and language buttons both act through the picker, which is why the speech panel is
    // built before this second row of the grid.
    Controls::onTap(gridButton(buttons, "Button speak", "ui_speak", 0, 1, widgets), [pickerRef] {
        if (pickerRef)
            pickerRef->onPlay();
    });
    // Made without a text key; its label is handed to the picker as currentButtonLabel instead.
    plat::Button& language = gridButton(buttons, "Button language", {}, 1, 1, widgets);
    picker.currentButtonLabel = textOf(language);
    Controls::onTap(language, [pickerRef] {
        if (pickerRef)
            pickerRef->onShow();
    });
    // No tap is attached here: the button is passed to FullScreenBuilder at the end.
    plat::Button& enter = gridButton(buttons, "Button enter fullscreen mode", "ui_fullScreen", 2, 1, widgets);

    autoplay.autoplayLabel = textOf(play);
    autoplay.autoplaySpeechLabel = textOf(mode);
    // The manager takes lists of icons and images, and this panel supplies a single entry for
    // each. They point at widgets made above, so the assignments have to follow them.
    autoplay.autoplayIcons = {&rotate};
    autoplay.autoplayIconImages = {&spinnerImage};
    autoplay.autoplayWithSoundImages = {&withSound};
    autoplay.autoplayWithoutSoundImages = {&withoutSound};
    autoplay.autoplayOnColor = palette.accent;
    autoplay.autoplayOffColor = palette.textSecondary;

    // When the content has no such container, the delay goes into the content itself with the same
    // offset from its centre.
    plat::GameObject* lower = content.find("lower container");
    // Between the progress (150 either side of the centre) and the colour dot (from 276 right of it).
    plat::Label& delay = Widgets::addLabel(
        Widgets::placed(lower ? *lower : content, "Text autoplay delay", {0.5f, 0.5f}, {213, 0}, {120, 96}), 40,
        palette.textSecondary, plat::TextAnchor::MiddleCenter);
    // The label reaches from 213 - 60 = 153 to 213 + 60 = 273, only 3 away from its neighbours on
    // either side. A long text must therefore stay on one line and shrink, down to size 24 at the
    // least.
    delay.wordWrap = false;
    delay.bestFit = true;
    delay.minFontSize = 24;
    viewer.autoplayDelayLabel = &delay;
    viewer.playSpeechButton = &playMark;
    viewer.stopAutoplayButton = &stopMark;
    // Lets the viewer trigger the picker without holding a pointer to it; the Ref turns the call
    // into nothing once the picker is gone.
    viewer.hooks.forcedLanguageUpdate = [pickerRef] {
        if (pickerRef)
            pickerRef->forcedLanguageUpdate();
    };
    FullScreenBuilder::build(viewer, enter, *autoFullScreen, widgets);
}

} // namespace vendrel
