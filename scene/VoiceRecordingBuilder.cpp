// VoiceRecordingBuilder: the recorder object and the panel it opens over the editor.
#include "scene/VoiceRecordingBuilder.h"

#include <string>

#include "editor/MicrophonePermission.h"
#include "editor/UICardVoiceRecording.h"
#include "editor/VoiceRecorder.h"
#include "editor/VoiceRecordingManager.h"
#include "editor/WaveformDisplay.h"
#include "platform/gui/Button.h"
#include "platform/gui/Image.h"
#include "platform/gui/RawImage.h"
#include "platform/gui/RectTransform.h"
#include "platform/media/AudioSource.h"
#include "platform/scene/Scene.h"
#include "scene/Controls.h"
#include "scene/SceneText.h"
#include "scene/Widgets.h"

namespace vendrel {
namespace {

constexpr plat::Vec2 boxSize{984, 980};
constexpr float buttonHeight = 120;

// A microphone drawn from rectangles: a rounded capsule on a stand.
void drawMicrophone(plat::GameObject& parent, plat::Color ink) {
    Widgets::fill(Widgets::placed(parent, "Capsule", {0.5f, 0.5f}, {0, 8}, {24, 40}), ink, 12);
    Widgets::fill(Widgets::placed(parent, "Stand", {0.5f, 0.5f}, {0, -20}, {6, 14}), ink);
    Widgets::fill(Widgets::placed(parent, "Base", {0.5f, 0.5f}, {0, -27}, {26, 6}), ink, 3);
}

// A play triangle drawn from rectangles: bars that shorten towards the tip.
void drawPlayIcon(plat::GameObject& parent, plat::Color ink) {
    for (int i = 0; i < 8; ++i)
        Widgets::fill(Widgets::placed(parent, "Bar " + std::to_string(i), {0.5f, 0.5f}, {-12.f + 4.f * float(i), 0},
                                      {4, 40.f - 5.f * float(i)}),
                      ink);
}

// The recorder panel: a scrim over the screen and a box with the waveform and the controls. The controls are
// children of the root, where the manager looks for them by name.
plat::Template recorderTemplate(Palette palette) {
    return plat::Template{"Voice Recorder", [palette](plat::GameObject& root) {
        const SceneText texts;
        const Widgets widgets(texts, palette);
        plat::RectTransform& rect = plat::RectTransform::of(root);
        rect.setAnchorMin({0, 0});
        rect.setAnchorMax({1, 1});
        rect.setSizeDelta({0, 0});
        Widgets::fill(root, palette.scrim, 0, true); // takes the taps meant for what lies under it

        plat::GameObject& box = Widgets::placed(root, "Box", {0.5f, 0.5f}, {}, boxSize);
        plat::Image& boxImage = Widgets::fill(box, palette.surface, 32, true);
        plat::Label& title = widgets.label(Widgets::placed(box, "Text title", {0.5f, 1}, {0, -40}, {700, 96}),
                                           "ui_voiceRecording", 56, palette.textPrimary, plat::TextAnchor::MiddleCenter);
        Widgets::followLook(box, boxImage, &Palette::surface, {&title});

        const auto at = [](float y) { return plat::Vec2{0, boxSize.y / 2 - y}; }; // y below the box's top
        widgets.iconButton(root, "Button close", Widgets::Icon::Close, palette.surface, {0.5f, 0.5f},
                           {boxSize.x / 2 - 88, boxSize.y / 2 - 88});

        plat::GameObject& wave = Widgets::placed(root, "Waveform", {0.5f, 0.5f}, at(340), {888, 300});
        plat::RawImage& image = wave.add<plat::RawImage>();
        image.raycastTarget = false;
        WaveformDisplay& display = root.add<WaveformDisplay>();
        display.displayImage = &image;

        widgets.textButton(root, "Button start recording", "ui_record", Widgets::ButtonStyle::Filled, {0.5f, 0.5f},
                           at(600), {600, buttonHeight});
        plat::GameObject& layout = Widgets::placed(root, "layout", {0.5f, 0.5f}, at(760), {888, buttonHeight});
        const float third = 888.f / 3;
        const char* names[] = {"Button stop recording", "Button play recording", "Button delete recording"};
        const char* keys[] = {"ui_stop", "ui_play", "ui_delete"};
        for (int i = 0; i < 3; ++i)
            widgets.textButton(layout, names[i], keys[i], Widgets::ButtonStyle::Tonal, {0, 0.5f},
                               {float(i) * third + 12, 0}, {third - 24, buttonHeight});
        widgets.textButton(root, "Button recordings inspector", "ui_recordings", Widgets::ButtonStyle::Row,
                           {0.5f, 0.5f}, at(900), {888, buttonHeight});
    }};
}

} // namespace

void VoiceRecordingBuilder::build(plat::GameObject& canvas, const Widgets& widgets) {
    plat::GameObject& object = canvas.scene().create("Voice recordings");
    object.add<plat::AudioSource>();
    VoiceRecorder& recorder = object.add<VoiceRecorder>();
    object.add<MicrophonePermission>();
    VoiceRecordingManager& manager = object.add<VoiceRecordingManager>();
    manager.voiceRecorder = &recorder;
    manager.recorderTemplate = recorderTemplate(widgets.palette());
    const auto button = [&canvas](const char* path) -> plat::Button* {
        plat::GameObject* found = canvas.find(path);
        return found ? found->get<plat::Button>() : nullptr;
    };
    manager.buttonAddFront = button("Panels/Panel card editor/layout/front/Button record front");
    manager.buttonAddBack = button("Panels/Panel card editor/layout/back/Button record back");

    // The viewer's play button sits between the progress and the bookmark below the card.
    if (plat::GameObject* lower = canvas.find("Panels/Panel card view/Content/lower container")) {
        const Palette& palette = widgets.palette();
        plat::GameObject& play = Widgets::placed(*lower, "Button voice recording", {1, 0.5f}, {-120, 0}, {96, 96});
        Widgets::fill(play, palette.surfaceVariant, 48, true);
        drawPlayIcon(play, palette.accent);
        UICardVoiceRecording& controls = lower->add<UICardVoiceRecording>();
        controls.buttonObject = &play;
        const plat::Ref<UICardVoiceRecording> self = &controls;
        Controls::onTap(play.add<plat::Button>(), [self] {
            if (self)
                self->onPlayPress();
        });
        play.setActive(false);
    }
}

plat::Button& VoiceRecordingBuilder::addRecordingButton(const Widgets& widgets, plat::GameObject& group,
                                                        const std::string& side, float top) {
    const Palette& palette = widgets.palette();
    plat::GameObject& button = Widgets::placed(group, "Button record " + side, {0, 1}, {440, -top}, {104, 104});
    Widgets::fill(button, palette.surfaceVariant, 52, true);
    drawMicrophone(button, palette.accent);
    return button.add<plat::Button>();
}

} // namespace vendrel
