// FolderSettingsBuilder: the objects of the folder popups and what their controls call.
#include "scene/FolderSettingsBuilder.h"

#include "library/FolderSpecificSettings.h"
#include "model/CardColourSettings.h"
#include "platform/gui/Button.h"
#include "platform/gui/Image.h"
#include "platform/gui/InputField.h"
#include "platform/gui/Label.h"
#include "platform/gui/RectTransform.h"
#include "scene/Controls.h"
#include "scene/FolderShareBuilder.h"
#include "scene/OverlaysBuilder.h"
#include "scene/SpeechLocales.h"
#include "scene/Widgets.h"
#include "ui/messages/Popup.h"

namespace vendrel {
namespace {

// Builds the settings, delete and new-folder popups on the folders panel and connects their
// controls to one FolderSpecificSettings component. That component is added first, so that
// callbacks can hold a reference to it, and the controls it works on are then written into its
// fields. Taps and edits run from a control through a callback to the component, except cancel,
// which closes its popup directly. Sharing is built last, because it extends the settings and
// new-folder popups through those same fields.
constexpr float pad = OverlaysBuilder::dialogPadding, inner = OverlaysBuilder::dialogWidth - 2 * pad;
// A step of 128 leaves 32 between swatches of 96, and six steps make a row 768 wide.
constexpr float swatch = 96, swatchStep = 128, languageWidth = 180, languageHeight = 88;

// Turns a member function into a tap callback. The reference is tested when the tap comes, not
// when the callback is made, so a tap after the component is gone does nothing.
std::function<void()> settingsCall(plat::Ref<FolderSpecificSettings> settings,
                                   void (FolderSpecificSettings::*operation)()) {
    return [settings, operation] {
        if (settings)
            (settings.get()->*operation)();
    };
}

// `top` is a positive distance down from the box's top edge; it is negated here because y grows
// upwards.
plat::Label& heading(plat::GameObject& box, const Widgets& widgets, const char* name, const char* key, float top) {
    return widgets.label(Widgets::placed(box, name, {0.5f, 1}, {0, -top}, {inner, 64}), key, 40,
                         widgets.palette().textSecondary);
}

// Shared by the settings and new-folder popups, so a change of size here moves the room left below
// the field in both.
plat::InputField& nameField(plat::GameObject& box, const Widgets& widgets, const char* name, float top) {
    plat::InputField& field = widgets.inputField(box, name, "ui_folderName", {0, -top});
    plat::RectTransform::of(field.gameObject()).setSizeDelta({inner, 128});
    return field;
}

// A ring over the chosen button, hidden until something is chosen.
plat::GameObject& highlight(plat::GameObject& box, const char* name, plat::Vec2 size, const Widgets& widgets) {
    // The position is only a starting point at the parent's centre. Half the height as radius
    // turns the 112 by 112 colour ring into a circle of radius 56.
    plat::GameObject& ring = Widgets::placed(box, name, {0.5f, 0.5f}, {}, size);
    Widgets::fill(ring, widgets.palette().accent, size.y / 2);
    ring.setActive(false);
    return ring;
}

// Lays the box out by fixed distances from its top, with the three buttons measured from its
// bottom. Making one section taller means moving those below it, and perhaps raising the 1560
// height.
void buildSettingsPopup(plat::GameObject& panel, const Widgets& widgets, FolderSpecificSettings& settings) {
    const Palette& palette = widgets.palette();
    const plat::Ref<FolderSpecificSettings> ref = &settings;
    Popup& popup = OverlaysBuilder::buildDialog(panel, "Popup folder settings", 1560, widgets);
    plat::GameObject& box = *popup.panelContainer;
    widgets.label(Widgets::placed(box, "Text title", {0.5f, 1}, {0, -pad}, {inner, 72}), "ui_folderSettings", 52,
                  palette.textPrimary);

    plat::InputField& name = nameField(box, widgets, "InputField name", 160);
    // Runs on every change of the text, not just when the edit ends, so onNameChange has to cope
    // with half-typed and empty names.
    name.onValueChanged.subscribe(&settings, [ref](const std::string&) {
        if (ref)
            ref->onNameChange();
    });

    heading(box, widgets, "Text colour", "ui_cardColour", 320);
    // 16 wider than a swatch, so 8 of the ring shows on each side, well inside the 32 between
    // neighbours.
    plat::GameObject& colourRing = highlight(box, "Colour highlight", {swatch + 16, swatch + 16}, widgets);
    // Tall enough for two rows of six. A thirteenth colour would start a third row at 400 + 272 =
    // 672 and run into the language tabs, which begin at 680.
    plat::GameObject& colours = Widgets::placed(box, "Colours", {0.5f, 1}, {0, -400}, {inner, 2 * swatchStep});
    const std::vector<ColorSet> palette12 = CardColourSettings::defaultColorSets();
    for (std::size_t id = 0; id < palette12.size(); ++id) {
        // The inner width cancels out, leaving 128 * column - 320, so the row is centred from -320
        // to 320. For id 7, column 1 of row 1, x is -192 and y is -144.
        const float x = swatchStep * float(id % 6) + swatchStep / 2 - inner / 2 + (inner - 6 * swatchStep) / 2;
        plat::GameObject& button = Widgets::placed(colours, std::to_string(id), {0.5f, 1},
                                                   {x, -swatchStep * float(id / 6) - 16}, {swatch, swatch});
        // With the pivot at the top middle, x is the swatch's centre and y its top edge, as the
        // sums above assume.
        plat::RectTransform::of(button).setPivot({0.5f, 1});
        Widgets::fill(button, palette12[id].front, swatch / 2, true);
        // The id is captured by value, so each swatch keeps its own number after the loop has
        // moved on. It is the index into the default colour sets, and also the object's name.
        Controls::onTap(button.add<plat::Button>(), [ref, id] {
            if (ref)
                ref->onSetColor(int(id));
        });
    }
    colourRing.setParent(&colours); // drawn under the swatches, over the box
    colourRing.setSiblingIndex(0);

    // Language tabs, and the locale buttons of the tab in use.
    plat::GameObject* tabs[2];
    // In these arrays index 0 is the front side and 1 the back. The handover at the end relies on
    // that order.
    plat::Label* tabIcons[2];
    const char* tabNames[] = {"Tab front", "Tab back"};
    const char* tabKeys[] = {"ui_frontLanguage", "ui_backLanguage"};
    for (int t = 0; t < 2; ++t) {
        // The front tab hangs from the left edge and the back tab from the right. Each is 12 short
        // of half the inner width, which leaves 24 between them.
        plat::GameObject& tab = Widgets::placed(box, tabNames[t], {t == 0 ? 0.f : 1.f, 1}, {t == 0 ? pad : -pad, -680},
                                                {inner / 2 - 12, 160});
        Widgets::fill(tab, palette.surfaceVariant, 24, true);
        // Some languages name a side in several words: the caption steps down to stay on its line.
        plat::Label& caption = widgets.label(Widgets::placed(tab, "Text", {0.5f, 1}, {0, -12}, {inner / 2 - 48, 56}),
                                             tabKeys[t], 34, palette.textSecondary, plat::TextAnchor::MiddleCenter);
        caption.bestFit = true;
        caption.minFontSize = 22;
        // No text is set here: settings receives this label below, as the tab's icon field.
        tabIcons[t] =
            &Widgets::addLabel(Widgets::placed(tab, "Text language", {0.5f, 0}, {0, 24}, {inner / 2 - 48, 64}), 40,
                               palette.textPrimary, plat::TextAnchor::MiddleCenter);
        // Draws nothing. It marks a spot of the same 16 by 16 size as the language dot made below.
        Widgets::placed(tab, "dot pos", {0.5f, 0}, {0, 8}, {16, 16});
        Controls::onTap(tab.add<plat::Button>(),
                        settingsCall(ref, t == 0 ? &FolderSpecificSettings::onLanguageFTabPress
                                                 : &FolderSpecificSettings::onLanguageBTabPress));
        tabs[t] = &tab;
    }
    // One dot serves both tabs. It belongs to the box and is made after the tabs, so it is drawn
    // over them.
    plat::GameObject& dot = Widgets::placed(box, "Language dot", {0.5f, 0.5f}, {}, {16, 16});
    Widgets::fill(dot, palette.accent, 8);
    dot.setActive(false);

    // Holds four rows of four at 104 a row, so a seventeenth locale would fall below this area.
    plat::GameObject& languages = Widgets::placed(box, "Languages", {0.5f, 1}, {0, -860}, {inner, 4 * 104});
    // Made before the locale buttons, so it is already the first sibling and is drawn under them.
    // It shows 6 around the chosen one.
    plat::GameObject& languageRing =
        highlight(languages, "Language highlight", {languageWidth + 12, languageHeight + 12}, widgets);
    const std::vector<SpeechLocale> locales = speechLocales(panel.scene());
    for (std::size_t i = 0; i < locales.size(); ++i) {
        // Columns start flush with the left of the inner width and are 196 apart. Locale 5, column
        // 1 of row 1, gets x = 286 - inner / 2 and y = -112.
        const float x = (languageWidth + 16) * float(i % 4) - inner / 2 + languageWidth / 2;
        plat::GameObject& button = Widgets::placed(languages, locales[i].code, {0.5f, 1}, {x, -104 * float(i / 4) - 8},
                                                   {languageWidth, languageHeight});
        plat::RectTransform::of(button).setPivot({0.5f, 1});
        Widgets::fill(button, palette.surfaceVariant, 20, true);
        plat::Label& text = Widgets::addLabel(Widgets::stretched(button, "Text", {8, 0, 8, 0}), 30, palette.textPrimary,
                                              plat::TextAnchor::MiddleCenter);
        // The label is shown as it stands, without a lookup by text key.
        text.setText(locales[i].label);
        // The tap passes the button object itself, which carries the locale code as its name, so
        // the name must stay the bare code.
        const plat::Ref<plat::GameObject> self = &button;
        Controls::onTap(button.add<plat::Button>(), [ref, self] {
            if (ref && self)
                ref->onSetLanguagePress(*self);
        });
    }

    // Three buttons share the inner width, apart by the gap between them.
    constexpr float buttonGap = 24;
    const plat::Vec2 buttonSize{(inner - 2 * buttonGap) / 3, 112};
    Controls::onTap(widgets.textButton(box, "Button delete", "ui_delete", Widgets::ButtonStyle::Tonal, {0, 0},
                                       {pad, pad}, buttonSize),
                    settingsCall(ref, &FolderSpecificSettings::onDeleteFolder));
    // Measured from the right edge past the save button and one gap, which puts it in the middle
    // of the three.
    Controls::onTap(widgets.textButton(box, "Button close", "ui_close", Widgets::ButtonStyle::Tonal, {1, 0},
                                       {-(pad + buttonSize.x + buttonGap), pad}, buttonSize),
                    settingsCall(ref, &FolderSpecificSettings::closeFolderSettings));
    plat::Button& save = widgets.textButton(box, "Button save", "ui_save", Widgets::ButtonStyle::Filled, {1, 0},
                                            {-pad, pad}, buttonSize);
    Controls::onTap(save, settingsCall(ref, &FolderSpecificSettings::onSaveChanges));

    // From here on settings reaches the controls through these fields, so a control replaced above
    // must also be handed over here.
    settings.folderSettingsPopup = &popup;
    settings.folderNameInput = &name;
    settings.colorPickerHighlight = &colourRing;
    settings.colorPickerContent = &colours;
    settings.languagePickerTabF = tabs[0];
    settings.languagePickerTabB = tabs[1];
    settings.languagePickerTabFIcon = tabIcons[0];
    settings.languagePickerTabBIcon = tabIcons[1];
    // The accent at a fifth of full opacity marks the tab in use. The inactive colour equals the
    // fill the tabs were built with, so both look inactive until settings paints one.
    settings.langTabActiveColour = {palette.accent.r, palette.accent.g, palette.accent.b, 0.2f};
    settings.langTabInActiveColour = palette.surfaceVariant;
    settings.languagePickerHighlight = &languageRing;
    settings.languagePickerContent = &languages;
    settings.languageDot = &dot;
    settings.saveChangesGO = &save.gameObject();
}

// A question or a name, with a cancel and a confirm button.
Popup& smallDialog(plat::GameObject& panel, const Widgets& widgets, const char* name, const char* titleKey,
                   const char* confirmName, const char* confirmKey, std::function<void()> confirm) {
    // The buttons hang from the bottom right, so they keep their place at the lower edge when the
    // new-folder box is made taller for sharing.
    Popup& popup = OverlaysBuilder::buildDialog(panel, name, 480, widgets);
    plat::GameObject& box = *popup.panelContainer;
    widgets.label(Widgets::placed(box, "Text title", {0.5f, 1}, {0, -pad}, {inner, 120}), titleKey, 46,
                  widgets.palette().textPrimary, plat::TextAnchor::UpperLeft);
    const plat::Vec2 buttonSize{248, 112};
    const plat::Ref<Popup> self = &popup;
    // Cancel closes the popup by itself and tells settings nothing.
    Controls::onTap(widgets.textButton(box, "Button cancel", "ui_cancel", Widgets::ButtonStyle::Tonal, {1, 0},
                                       {-(pad + buttonSize.x + 24), pad}, buttonSize),
                    [self] {
                        if (self)
                            self->close();
                    });
    // Confirm runs just the call it was given; closing the popup is left to that operation.
    Controls::onTap(
        widgets.textButton(box, confirmName, confirmKey, Widgets::ButtonStyle::Filled, {1, 0}, {-pad, pad}, buttonSize),
        std::move(confirm));
    return popup;
}

} // namespace

// Call it once per panel, since each call adds another component and another set of popups.
FolderSpecificSettings& FolderSettingsBuilder::build(plat::GameObject& panel, const Widgets& widgets) {
    FolderSpecificSettings& settings = panel.add<FolderSpecificSettings>();
    const plat::Ref<FolderSpecificSettings> ref = &settings;
    buildSettingsPopup(panel, widgets, settings);
    settings.deleteConfirmationPopup =
        &smallDialog(panel, widgets, "Popup delete folder", "", "Button yes", "ui_yes",
                     settingsCall(ref, &FolderSpecificSettings::onDeleteFolderConfirm));
    // The question names the folder and what goes with it, so it takes the room above the buttons.
    plat::GameObject& question = *settings.deleteConfirmationPopup->panelContainer->find("Text title");
    // The label is found by the name smallDialog gives it, so the two names must change together.
    // The height grows from 120 to 260.
    plat::RectTransform::of(question).setSizeDelta({inner, 260});
    settings.deleteConfirmationQuestion = question.get<plat::Label>();
    Popup& create = smallDialog(panel, widgets, "Popup new folder", "ui_addFolder", "Button create", "ui_ok",
                                settingsCall(ref, &FolderSpecificSettings::onCreateNewFolder));
    plat::InputField& name = nameField(*create.panelContainer, widgets, "InputField name", 150);
    // Having a submit listener also makes DesktopKeys::enter leave the key to this field, so one
    // Enter does not press the create button as well.
    name.onSubmit.subscribe(&name, [ref](const std::string&) { // Enter creates too
        if (ref)
            ref->onCreateNewFolder();
    });
    settings.newFolderInput = &name;
    settings.createOptionsPopup = &create;
    // Must follow the assignments above: it reads folderSettingsPopup and createOptionsPopup, and
    // skips its additions to a popup that is null.
    FolderShareBuilder::build(panel, widgets, settings);
    return settings;
}

} // namespace vendrel
