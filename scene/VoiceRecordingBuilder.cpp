// VoiceRecordingBuilder: the recorder object and the panel it opens over the editor.
#include "scene/VoiceRecordingBuilder.h"

#include <string>
#include <utility>

#include "editor/AudioPlayback.h"
#include "editor/DebugLocalizedPermissionsMessage.h"
#include "editor/MicrophonePermission.h"
#include "editor/RecordingLoaderUI.h"
#include "editor/UIAttachUnattachIcon.h"
#include "editor/UICardVoiceRecording.h"
#include "editor/UIPlayStopIcon.h"
#include "editor/UIRecordingCountDisplay.h"
#include "editor/UIRecordingList.h"
#include "editor/UiRecordingButtonColor.h"
#include "editor/VoiceRecorder.h"
#include "editor/VoiceRecordingManager.h"
#include "editor/WaveformDisplay.h"
#include "platform/gui/Button.h"
#include "platform/gui/Image.h"
#include "platform/gui/InputField.h"
#include "platform/gui/RawImage.h"
#include "platform/gui/RectTransform.h"
#include "platform/media/AudioSource.h"
#include "platform/scene/Scene.h"
#include "scene/Controls.h"
#include "scene/SceneText.h"
#include "scene/Widgets.h"
#include "ui/messages/HeightFit.h"
#include "ui/theme/DarkMode.h"
#include "ui/theme/Theme.h"

namespace vendrel {
namespace {

// Sets up voice recording: a lasting object with recorder and manager, and templates for the
// recorder panel, the recordings inspector and its rows. build() hands the templates to the
// manager and connects it with buttons that already exist in the card editor and card view, found
// by path. Panels made from the templates read the current palette at that moment. Object names
// matter here, because the manager finds the recorder's controls by name and build() finds the
// record buttons the same way. The developer aids are a separate set, built on their own call.
constexpr plat::Vec2 boxSize{984, 980};
constexpr float buttonHeight = 120;

// The panels of this file take the look in use when they are made: they close before the look can be changed.
// A microphone drawn from rectangles: a rounded capsule on a stand.
void drawMicrophone(plat::GameObject& parent, plat::Color ink) {
    // Offsets are from the parent's centre, and the whole drawing reaches from 28 above it to 30
    // below. The capsule's radius of 12 is half its width of 24, which rounds its ends fully.
    Widgets::fill(Widgets::placed(parent, "Capsule", {0.5f, 0.5f}, {0, 8}, {24, 40}), ink, 12);
    Widgets::fill(Widgets::placed(parent, "Stand", {0.5f, 0.5f}, {0, -20}, {6, 14}), ink);
    Widgets::fill(Widgets::placed(parent, "Base", {0.5f, 0.5f}, {0, -27}, {26, 6}), ink, 3);
}

// The button's colour while a capture or a playback runs.
void tintWhile(plat::Button& button, UiRecordingButtonColor::ReactiveState state, plat::Color colour) {
    // The component goes on the button's own object and recolours the Image found there, so the
    // button must already have its background when this is called.
    UiRecordingButtonColor& tint = button.gameObject().add<UiRecordingButtonColor>();
    tint.img = button.gameObject().get<plat::Image>();
    tint.reactiveState = state;
    tint.activeColor = colour;
}

// The recorder panel: a scrim over the screen and a box with the waveform and the controls. The controls are
// children of the root, where the manager looks for them by name.
plat::Template recorderTemplate() {
    // The lambda runs each time a panel is made, not when the template is. The palette is
    // therefore read inside it, and the SceneText and Widgets are needed only while the panel is
    // being built.
    return plat::Template{
        "Voice Recorder", [](plat::GameObject& root) {
            const Palette& palette = DarkMode::palette();
            const SceneText texts;
            const Widgets widgets(texts, palette);
            Widgets::stretch(root);
            Widgets::fill(root, palette.scrim, 0, true); // takes the taps meant for what lies under it

            plat::GameObject& box = Widgets::placed(root, "Box", {0.5f, 0.5f}, {}, boxSize);
            Widgets::fill(box, palette.surface, 32, true);
            widgets.label(Widgets::placed(box, "Text title", {0.5f, 1}, {0, -40}, {700, 96}), "ui_voiceRecording", 56,
                          palette.textPrimary, plat::TextAnchor::MiddleCenter);

            // The controls hang on the root, not on the box, so their offsets count from the
            // screen's centre. This turns a distance below the box's top into such an offset:
            // at(340) is 980 / 2 - 340 = 150 above the centre, at(900) is 410 below it.
            const auto at = [](float y) { return plat::Vec2{0, boxSize.y / 2 - y}; }; // y below the box's top
            // Placed by its centre, 88 in from the box's right and top edges: 492 - 88 = 404
            // across and 490 - 88 = 402 up. No tap is wired here or on the buttons below, so their
            // names are what connects them to the manager.
            widgets.iconButton(root, "Button close", Widgets::Icon::Close, palette.surface, {0.5f, 0.5f},
                               {boxSize.x / 2 - 88, boxSize.y / 2 - 88});

            plat::GameObject& wave = Widgets::placed(root, "Waveform", {0.5f, 0.5f}, at(340), {888, 300});
            plat::RawImage& image = wave.add<plat::RawImage>();
            // The waveform only shows; presses on it go to the box behind.
            image.raycastTarget = false;
            WaveformDisplay& display = root.add<WaveformDisplay>();
            display.displayImage = &image;
            // Drawn in the panel's own look: a field set off from the box, the bars in the accent.
            display.backgroundColor = palette.surfaceVariant;
            display.waveformColor = palette.accent;

            tintWhile(widgets.textButton(root, "Button start recording", "ui_record", Widgets::ButtonStyle::Filled,
                                         {0.5f, 0.5f}, at(600), {600, buttonHeight}),
                      UiRecordingButtonColor::ReactiveState::Record, palette.danger);
            plat::GameObject& layout = Widgets::placed(root, "layout", {0.5f, 0.5f}, at(760), {888, buttonHeight});
            // Each third is 296 wide and its button 272, so the buttons start at 12, 308 and 604.
            // That leaves 24 between them and 12 at either end.
            const float third = 888.f / 3;
            const char* names[] = {"Button stop recording", "Button play recording", "Button delete recording"};
            const char* keys[] = {"ui_stop", "ui_play", "ui_delete"};
            for (int i = 0; i < 3; ++i) {
                plat::Button& button =
                    widgets.textButton(layout, names[i], keys[i], Widgets::ButtonStyle::Tonal, {0, 0.5f},
                                       {float(i) * third + 12, 0}, {third - 24, buttonHeight});
                // Index 1 is the play button, the only one of the three with a running state to
                // show. It gets the accent at 0.3 opacity, while recording uses the full danger
                // colour.
                if (i == 1)
                    tintWhile(button, UiRecordingButtonColor::ReactiveState::Play,
                              {palette.accent.r, palette.accent.g, palette.accent.b, 0.3f});
            }
            // The lowest control: centred at 900 and 120 high, it ends at 960, 20 above the box's
            // bottom edge. Anything placed under it needs a taller boxSize.
            widgets.textButton(root, "Button recordings inspector", "ui_recordings", Widgets::ButtonStyle::Tonal,
                               {0.5f, 0.5f}, at(900), {888, buttonHeight});
        }};
}

// One recording: its time stamp, date and length, and its play, assign and delete buttons, which find the list
// above them when tapped.
plat::Template recordingRowTemplate() {
    // A row is built without knowing its list. It carries the components that switch its icons,
    // and its buttons search upwards for the UIRecordingList when tapped, so it works only below
    // an object that has one.
    return plat::Template{
        "Recording row", [](plat::GameObject& row) {
            const Palette& palette = DarkMode::palette();
            constexpr float height = 168, button = 112;
            plat::RectTransform::of(row).setSizeDelta({0, height});
            Widgets::fill(row, palette.surfaceVariant, 28);
            // The name takes the upper half of the row, date and length share the lower half. The
            // right inset of 420 ends name and length 12 before the play button, whose left edge
            // is 296 + 112 = 408 from the row's right.
            plat::Label& name = Widgets::addLabel(Widgets::stretched(row, "Text name", {32, height / 2, 420, 12}), 42,
                                                  palette.textPrimary);
            // A long name is cut with an ellipsis so that it does not run under the buttons.
            name.overflow = plat::Label::Overflow::Ellipsis;
            Widgets::addLabel(Widgets::stretched(row, "Text created", {32, 12, 600, height / 2}), 32,
                              palette.textSecondary);
            Widgets::addLabel(Widgets::stretched(row, "Text length", {300, 12, 420, height / 2}), 32,
                              palette.textSecondary, plat::TextAnchor::MiddleRight);

            const plat::Ref<plat::GameObject> self = &row;
            // Makes one round button, with its right edge `right` units from the row's, and ties
            // it to a method of the list. With a width of 112, the values 24, 160 and 296 leave 24
            // between buttons. The tap callback copies self and press, since the locals that
            // rowButton captures by reference are gone once the row is built.
            const auto rowButton = [&](const char* buttonName, float right,
                                       void (UIRecordingList::*press)(plat::GameObject&)) {
                plat::GameObject& object = Widgets::placed(row, buttonName, {1, 0.5f}, {-right, 0}, {button, button});
                plat::Image& image = Widgets::fill(object, palette.accent, button / 2, true);
                Controls::onTap(object.add<plat::Button>(), [self, press] {
                    if (!self)
                        return;
                    // Looked up at each tap, as the row may not be under its list yet while it is
                    // being built. A row outside any list ignores the tap.
                    if (UIRecordingList* list = self->getInParent<UIRecordingList>())
                        (list->*press)(*self);
                });
                return std::pair<plat::GameObject*, plat::Image*>{&object, &image};
            };
            // Play: a triangle, or a square while it plays.
            auto [play, playImage] = rowButton("Button play", 296, &UIRecordingList::onPlayPress);
            plat::GameObject& playIcon = Widgets::stretched(*play, "Play icon");
            VoiceRecordingBuilder::drawPlayIcon(playIcon, palette.accentText);
            plat::GameObject& stopIcon = Widgets::placed(*play, "Stop icon", {0.5f, 0.5f}, {}, {36, 36});
            Widgets::fill(stopIcon, palette.accentText, 4);
            // Put on the row, not on the button. It receives both icons and the button's image, so
            // symbol and colour can change together; the build itself hides neither icon.
            UIPlayStopIcon& playStop = row.add<UIPlayStopIcon>();
            playStop.playIcon = &playIcon;
            playStop.stopIcon = &stopIcon;
            playStop.btnImage = playImage;
            playStop.playColor = palette.accent;
            playStop.stopColor = palette.danger;
            // Assign: a plus to attach, a minus to detach.
            auto [assign, assignImage] = rowButton("Button assign", 160, &UIRecordingList::OnAssignPress);
            plat::GameObject& attachIcon = Widgets::stretched(*assign, "Attach icon");
            Widgets::fill(Widgets::placed(attachIcon, "Across", {0.5f, 0.5f}, {}, {44, 8}), palette.accentText, 4);
            Widgets::fill(Widgets::placed(attachIcon, "Down", {0.5f, 0.5f}, {}, {8, 44}), palette.accentText, 4);
            plat::GameObject& unattachIcon = Widgets::stretched(*assign, "Unattach icon");
            Widgets::fill(Widgets::placed(unattachIcon, "Across", {0.5f, 0.5f}, {}, {44, 8}), palette.accentText, 4);
            // Same arrangement as the play button: both icons are handed over with a colour for
            // each state. The minus is the plus without its "Down" bar, so the across bars must
            // stay equal in size.
            UIAttachUnattachIcon& attach = row.add<UIAttachUnattachIcon>();
            attach.attachIcon = &attachIcon;
            attach.unattachIcon = &unattachIcon;
            attach.btnImage = assignImage;
            attach.attachColor = palette.accent;
            attach.unattachColor = palette.textSecondary;
            // Delete: a cross on the colour of actions that lose data.
            auto [remove, removeImage] = rowButton("Button delete", 24, &UIRecordingList::OnDeletePress);
            // rowButton() fills every button with the accent. This one has no component that sets
            // its colour later, so it is changed here once.
            removeImage->color = palette.danger;
            // Two equal bars through the same centre, turned 45 degrees each way, make the cross.
            for (const float angle : {45.f, -45.f}) {
                plat::GameObject& bar =
                    Widgets::placed(*remove, angle > 0 ? "Bar up" : "Bar down", {0.5f, 0.5f}, {}, {48, 8});
                Widgets::fill(bar, palette.accentText, 4);
                plat::RectTransform::of(bar).setLocalEulerAngles({0, 0, angle});
            }
        }};
}

// The recordings inspector: the list of recordings over the recorder panel, with the count, a close button and
// the delete question.
plat::Template recordingsInspectorTemplate() {
    // The UIRecordingList goes on the root, above the box, the scroll content and the rows, which
    // is what lets a row's buttons find it by searching upwards. The delete question also lies
    // under the root but outside the box, so it can cover the whole panel.
    return plat::Template{
        "Recordings inspector", [](plat::GameObject& root) {
            const Palette& palette = DarkMode::palette();
            const SceneText texts;
            const Widgets widgets(texts, palette);
            Widgets::stretch(root);
            Widgets::fill(root, palette.scrim, 0, true);
            constexpr plat::Vec2 size{984, 1560};
            plat::GameObject& box = Widgets::placed(root, "Box", {0.5f, 0.5f}, {}, size);
            Widgets::fill(box, palette.surface, 32, true);
            box.add<HeightFit>(); // a short window shows fewer rows
            widgets.label(Widgets::placed(box, "Text title", {0.5f, 1}, {0, -40}, {700, 96}), "ui_recordings", 56,
                          palette.textPrimary, plat::TextAnchor::MiddleCenter);
            plat::Label& count = Widgets::addLabel(Widgets::placed(box, "Text count", {0.5f, 1}, {0, -136}, {700, 64}),
                                                   38, palette.textSecondary, plat::TextAnchor::MiddleCenter);
            box.add<UIRecordingCountDisplay>().label = &count;
            const plat::Ref<plat::GameObject> self = &root;
            // Destroys the root, and with it the list, its rows and the question. The recorder
            // panel is a separate object and stays.
            Controls::onTap(
                widgets.iconButton(box, "Button close", Widgets::Icon::Close, palette.surface, {1, 1}, {-32, -32}),
                [self] {
                    if (self)
                        self->destroy();
                });
            // The top inset of 232 keeps the list below the header: the title ends at 40 + 96 =
            // 136, the count follows at once and ends at 200, and 32 stay free.
            plat::GameObject& content = Widgets::scrollView(box, {32, 32, 32, 232}, palette.surface);
            Widgets::stackRows(content, 16, 0, 0);

            // The question before a delete, over the list.
            plat::GameObject& question = Widgets::stretched(root, "Deletion confirmation");
            // Made after the box, so it is drawn over it, and it takes presses: no other row can
            // be tapped while the question is open.
            Widgets::fill(question, palette.scrim, 0, true);
            plat::GameObject& questionBox = Widgets::placed(question, "Box", {0.5f, 0.5f}, {}, {840, 420});
            Widgets::fill(questionBox, palette.surface, 32, true);
            plat::Label& message =
                widgets.label(Widgets::placed(questionBox, "Text message", {0.5f, 1}, {0, -48}, {744, 180}),
                              "ui_deleteRecordingConfirm", 46, palette.textPrimary, plat::TextAnchor::MiddleCenter);
            message.wordWrap = true;
            UIRecordingList& list = root.add<UIRecordingList>();
            const plat::Ref<UIRecordingList> listRef = &list;
            // Two buttons of 348 in a box of 840 with margins of 48: this one ends at 396 and the
            // other starts at 444, leaving 48 between them.
            Controls::onTap(widgets.textButton(questionBox, "Button no", "ui_cancel", Widgets::ButtonStyle::Tonal,
                                               {0, 0}, {48, 48}, {348, 112}),
                            [listRef] {
                                if (listRef)
                                    listRef->onDeletionDeclination();
                            });
            Controls::onTap(widgets.textButton(questionBox, "Button yes", "ui_delete", Widgets::ButtonStyle::Filled,
                                               {1, 0}, {-48, 48}, {348, 112}),
                            [listRef] {
                                if (listRef)
                                    listRef->onDeletionConfirmation();
                            });
            // Hidden until the list shows it through deletionConfirmationPanel. The
            // UIRecordingList is on the root, so it stays active while the question is not.
            question.setActive(false);
            list.rowTemplate = recordingRowTemplate();
            list.rowParent = &content;
            list.deletionConfirmationPanel = &question;
        }};
}

} // namespace

// Run this after the card editor and card view are built, since it looks their objects up on the
// canvas. The recorder object is created in the scene and not under the canvas, so it belongs to
// no panel. The manager is returned so that the caller can give it its refusal popup.
VoiceRecordingManager& VoiceRecordingBuilder::build(plat::GameObject& canvas, const Widgets& widgets) {
    plat::GameObject& object = canvas.scene().create("Voice recordings");
    object.add<plat::AudioSource>();
    VoiceRecorder& recorder = object.add<VoiceRecorder>();
    object.add<MicrophonePermission>();
    VoiceRecordingManager& manager = object.add<VoiceRecordingManager>();
    manager.voiceRecorder = &recorder;
    // Only the recipes are stored here; no panel exists until the manager makes one from them.
    manager.recorderTemplate = recorderTemplate();
    manager.recordingsInspectorTemplate = recordingsInspectorTemplate();
    // Gives null when the path leads nowhere or the object has no Button, and that null is stored
    // in the manager as it is.
    const auto button = [&canvas](const char* path) -> plat::Button* {
        plat::GameObject* found = canvas.find(path);
        return found ? found->get<plat::Button>() : nullptr;
    };
    // The last part of each path is the name that addRecordingButton() builds from its side,
    // "Button record " plus "front" or "back". A renamed panel, layout or button breaks the link
    // without any error at this point.
    manager.buttonAddFront = button("Panels/Panel card editor/layout/front/Button record front");
    manager.buttonAddBack = button("Panels/Panel card editor/layout/back/Button record back");

    // The viewer's play button sits between the progress and the bookmark below the card.
    if (plat::GameObject* lower = canvas.find("Panels/Panel card view/Content/lower container")) {
        const Palette& palette = widgets.palette();
        // The button's right edge is 120 from the container's, so with its width of 96 it covers
        // 120 to 216 from that side.
        plat::GameObject& play = Widgets::placed(*lower, "Button voice recording", {1, 0.5f}, {-120, 0}, {96, 96});
        Widgets::fill(play, palette.surfaceVariant, 48, true);
        drawPlayIcon(play, palette.accent);
        // The component sits on the container and not on the button, so hiding the button below
        // leaves the component active and able to show it again.
        UICardVoiceRecording& controls = lower->add<UICardVoiceRecording>();
        controls.buttonObject = &play;
        const plat::Ref<UICardVoiceRecording> self = &controls;
        Controls::onTap(play.add<plat::Button>(), [self] {
            if (self)
                self->onPlayPress();
        });
        play.setActive(false);
    }
    return manager;
}

// The playback object is made in any case; the two aids with controls need a "Canvas" in the scene
// and are skipped without one. Their colours come from the light palette, whatever look is in use.
void VoiceRecordingBuilder::buildDeveloperAids(plat::GameObject& aids) {
    const SceneText texts;
    const Widgets widgets(texts, Theme::light);
    plat::Scene& scene = aids.scene();
    scene.create("Audio playback", &aids).add<AudioPlayback>();
    // The two with controls lie on the canvas, in front of everything, inactive until a developer turns them on.
    plat::GameObject* canvas = scene.find("Canvas");
    if (!canvas)
        return;
    plat::GameObject& controls = Widgets::stretched(*canvas, "Recording aids");
    // Switching this one parent on or off shows or hides both aids together.
    controls.setActive(false);

    plat::GameObject& loaderObject = Widgets::placed(controls, "Recording loader", {0.5f, 0.5f}, {}, {984, 480});
    Widgets::fill(loaderObject, widgets.palette().surface, 32, true);
    RecordingLoaderUI& loader = loaderObject.add<RecordingLoaderUI>();
    loader.fileNameInputField = &widgets.inputField(loaderObject, "InputField name", "", {0, -48});
    // The field is resized to 888, which leaves 48 on either side of the 984 wide box. It ends at
    // 48 + 120 = 168 below the top, well above the button at 320.
    plat::RectTransform::of(loader.fileNameInputField->gameObject()).setSizeDelta({888, 120});
    plat::Button& load = widgets.textButton(loaderObject, "Button load", "ui_play", Widgets::ButtonStyle::Filled,
                                            {0.5f, 1}, {0, -320}, {300, 104});
    loader.loadButton = &load;
    // Copied once, at this moment. The recorder has to exist before the aids are built, so build()
    // must run first; a recorder made later would not reach the loader.
    loader.voiceRecorder = VoiceRecorder::instance;
    const plat::Ref<RecordingLoaderUI> loaderRef = &loader;
    Controls::onTap(load, [loaderRef] {
        if (loaderRef)
            loaderRef->onLoadButtonClick();
    });

    plat::GameObject& check = Widgets::stretched(controls, "Permission message check");
    const plat::Ref<DebugLocalizedPermissionsMessage> checkRef = &check.add<DebugLocalizedPermissionsMessage>();
    // One small button for each entry of LANGUAGES, in a column at the top left. They are 30 high
    // in steps of 32, so entry 3 starts at 10 + 96 = 106 below the top.
    for (std::size_t i = 0; i < DebugLocalizedPermissionsMessage::LANGUAGES.size(); ++i) {
        const auto [label, key] = DebugLocalizedPermissionsMessage::LANGUAGES[i];
        plat::GameObject& button =
            Widgets::placed(check, std::string(label), {0, 1}, {10, -10 - 32.f * float(i)}, {65, 30});
        Widgets::fill(button, widgets.palette().surfaceVariant, 4, true);
        Widgets::addLabel(Widgets::stretched(button, "Text"), 12, widgets.palette().textPrimary,
                          plat::TextAnchor::MiddleCenter)
            .setText(std::string(label));
        // The key is copied into the callback as a string of its own, because the loop's variables
        // end with each pass while the callback stays with the button.
        Controls::onTap(button.add<plat::Button>(), [checkRef, key = std::string(key)] {
            if (checkRef)
                checkRef->showIn(key);
        });
    }
}

// Makes the microphone button in one side's group of the card editor, 440 from the group's left
// edge and `top` below its upper edge. It attaches no callback: build() finds the button by the
// name given here and passes it to the manager, so the name and the paths there must agree.
plat::Button& VoiceRecordingBuilder::addRecordingButton(const Widgets& widgets, plat::GameObject& group,
                                                        const std::string& side, float top) {
    const Palette& palette = widgets.palette();
    plat::GameObject& button = Widgets::placed(group, "Button record " + side, {0, 1}, {440, -top}, {104, 104});
    // A radius of 52, half of 104, makes the button round, and the fill takes presses over the
    // whole circle's rectangle or shape as the button's target.
    Widgets::fill(button, palette.surfaceVariant, 52, true);
    drawMicrophone(button, palette.accent);
    return button.add<plat::Button>();
}

// A play triangle drawn from rectangles: bars that shorten towards the tip.
void VoiceRecordingBuilder::drawPlayIcon(plat::GameObject& parent, plat::Color ink) {
    // Eight bars, 4 wide and set 4 apart, join without gaps. Their heights fall from 40 by 5 each
    // to 5 at the tip. They reach from -14 to 18, so the shape lies 2 to the right of the parent's
    // centre. Both the recording rows and the viewer's button use it, so a change shows in both.
    for (int i = 0; i < 8; ++i)
        Widgets::fill(Widgets::placed(parent, "Bar " + std::to_string(i), {0.5f, 0.5f}, {-12.f + 4.f * float(i), 0},
                                      {4, 40.f - 5.f * float(i)}),
                      ink);
}

} // namespace vendrel
