// FolderShareBuilder: the objects of folder sharing and what their controls call.
#include "scene/FolderShareBuilder.h"

#include "library/FolderSharing.h"
#include "library/FolderSpecificSettings.h"
#include "platform/gui/Button.h"
#include "platform/gui/InputField.h"
#include "platform/gui/RectTransform.h"
#include "scene/Controls.h"
#include "scene/OverlaysBuilder.h"
#include "scene/Widgets.h"
#include "ui/localisation/RtlText.h"
#include "ui/messages/Popup.h"
#include "ui/widgets/SwitchToggle.h"

namespace vendrel {
namespace {

// Builds the sharing popups on the folders panel and adds sharing controls to two popups that
// already exist. Controls call one FolderSharing component, which receives the labels, buttons and
// popups it has to update. The folder settings must be built before, since their popups gain the
// share button and the share-code field. The folder to share is taken from the settings component
// at the moment of the tap.
constexpr float pad = OverlaysBuilder::dialogPadding, inner = OverlaysBuilder::dialogWidth - 2 * pad;
constexpr plat::Vec2 buttonSize{248, 112};

// The reference is tested at the tap, so a callback that outlives the component does nothing.
std::function<void()> sharingCall(plat::Ref<FolderSharing> sharing, void (FolderSharing::*operation)()) {
    return [sharing, operation] {
        if (sharing)
            (sharing.get()->*operation)();
    };
}

// Text starts at `size` and may shrink to 28 before it overflows its height, which leaves room for
// longer translations and names.
plat::Label& line(plat::GameObject& box, const char* name, float top, float height, float size, plat::Color colour) {
    auto& label = Widgets::addLabel<RtlText>(Widgets::placed(box, name, {0.5f, 1}, {0, -top}, {inner, height}), size,
                                             colour, plat::TextAnchor::UpperLeft);
    label.bestFit = true;
    label.minFontSize = 28;
    return label;
}

// Spans the inner width and hangs from the parent's top, so `top` counts from the box or from the
// "Shared" group, whichever is passed.
plat::Button& wideButton(plat::GameObject& box, const Widgets& widgets, const char* name, const char* key,
                         Widgets::ButtonStyle style, float top) {
    return widgets.textButton(box, name, key, style, {0.5f, 1}, {0, -top}, {inner, buttonSize.y});
}

void buildSharePopup(plat::GameObject& panel, const Widgets& widgets, FolderSharing& sharing) {
    const Palette& palette = widgets.palette();
    const plat::Ref<FolderSharing> ref = &sharing;
    Popup& popup = OverlaysBuilder::buildDialog(panel, "Popup share folder", 980, widgets);
    plat::GameObject& box = *popup.panelContainer;
    widgets.label(Widgets::placed(box, "Text title", {0.5f, 1}, {0, -pad}, {inner, 72}), "ui_shareFolder", 52,
                  palette.textPrimary);
    plat::Label& name = line(box, "Text folder name", pad + 96, 64, 44, palette.textSecondary);
    // Undoes the shrinking set by line(): a long folder name keeps its size on one line and ends
    // in an ellipsis.
    name.bestFit = false;
    name.wordWrap = false;
    name.overflow = plat::Label::Overflow::Ellipsis;
    plat::Label& signIn = line(box, "Text sign in", pad + 176, 104, 36, palette.accent);
    widgets.texts().apply(signIn, "shareSignIn");

    // Sits at 344, the same place as the "Shared" group below, so the two are meant to be shown in
    // turn: this button before there is a code, the group after.
    plat::Button& getCode =
        wideButton(box, widgets, "Button get share code", "ui_getShareCode", Widgets::ButtonStyle::Filled, 344);
    Controls::onTap(getCode, sharingCall(ref, &FolderSharing::onGetShareCode));

    // What a shared folder offers: its code with a copy button, the public switch and the withdrawal.
    plat::GameObject& shared = Widgets::placed(box, "Shared", {0.5f, 1}, {0, -344}, {inner, 440});
    // The 272 kept free on the right is the copy button's 248 and a gap of 24.
    auto& code = Widgets::addLabel(Widgets::placed(shared, "Text share code", {0, 1}, {0, 0}, {inner - 272, 112}), 64,
                                   palette.textPrimary);
    code.wordWrap = false;
    // A code must stay readable in full, so it shrinks from 64 down to 32 on its one line.
    code.bestFit = true;
    code.minFontSize = 32;
    Controls::onTap(
        widgets.textButton(shared, "Button copy", "ui_copy", Widgets::ButtonStyle::Tonal, {1, 1}, {0, 0}, buttonSize),
        sharingCall(ref, &FolderSharing::onCopyShareCodeToClipboard));
    widgets.label(Widgets::placed(shared, "Text public", {0, 1}, {0, -152}, {inner - 180, 72}), "ui_public", 42,
                  palette.textPrimary);
    SwitchToggle& isPublic = widgets.switchToggle(shared, "Switch public", "", {1, 1}, {0, -152});
    // Here 264 counts from the group's top: the button ends at 264 + 112 = 376, within the group's
    // 440.
    Controls::onTap(
        wideButton(shared, widgets, "Button stop sharing", "ui_stopSharing", Widgets::ButtonStyle::Tonal, 264),
        sharingCall(ref, &FolderSharing::onUnshare));
    // Hiding the group hides the code, the copy button, the switch and the withdrawal together.
    shared.setActive(false);

    // Closes through FolderSharing rather than through the popup, so the component takes part in
    // the closing.
    Controls::onTap(widgets.textButton(box, "Button close", "ui_close", Widgets::ButtonStyle::Tonal, {1, 0},
                                       {-pad, pad}, buttonSize),
                    sharingCall(ref, &FolderSharing::closeShareSettings));

    sharing.folderSharePopup = &popup;
    sharing.shareFolderName = &name;
    sharing.signInToShareLabel = &signIn;
    sharing.shareCodeLabel = &code;
    sharing.getShareCodeGO = &getCode.gameObject();
    // Despite the field's name this is the whole "Shared" group, not just the switch; the switch
    // itself goes into isPublicSwitch.
    sharing.publicSwitchGO = &shared;
    sharing.isPublicSwitch = &isPublic;
}

// A notice with a title, a message and an OK button.
Popup& outcomePopup(plat::GameObject& panel, const Widgets& widgets) {
    const Palette& palette = widgets.palette();
    Popup& popup = OverlaysBuilder::buildDialog(panel, "Popup share outcome", 560, widgets);
    plat::GameObject& box = *popup.panelContainer;
    plat::Label& title = line(box, "Text title", pad, 72, 52, palette.textPrimary);
    // Shrinking stays on from line(), so a long title gets smaller on a single line and does not
    // run into the message.
    title.wordWrap = false;
    popup.titleLabel = &title;
    // The object is called "Text folder name", but it carries the popup's message.
    popup.messageLabel = &line(box, "Text folder name", pad + 104, 200, 42, palette.textSecondary);
    const plat::Ref<Popup> self = &popup;
    Controls::onTap(
        widgets.textButton(box, "Button ok", "ui_ok", Widgets::ButtonStyle::Filled, {1, 0}, {-pad, pad}, buttonSize),
        [self] {
            if (self)
                self->close();
        });
    return popup;
}

// The new-folder popup grows a second way to add a folder: from someone's share code.
void buildCodeEntry(const Widgets& widgets, FolderSharing& sharing, Popup& create) {
    // Works on the box smallDialog made 480 high. The name field ends at 150 + 128 = 278, so the
    // new heading starts at 320, the code field at 400 and the download button at 552, above the
    // cancel and confirm buttons at the bottom.
    plat::GameObject& box = *create.panelContainer;
    plat::RectTransform::of(box).setSizeDelta({OverlaysBuilder::dialogWidth, 900});
    widgets.label(Widgets::placed(box, "Text shared folder", {0.5f, 1}, {0, -320}, {inner, 64}), "ui_addSharedFolder",
                  40, widgets.palette().textSecondary);
    plat::InputField& field = widgets.inputField(box, "InputField share code", "ui_enterShareCode", {0, -400});
    plat::RectTransform::of(field.gameObject()).setSizeDelta({inner, 128});
    const plat::Ref<FolderSharing> ref = &sharing;
    // Enter in the field and the button below lead to the same operation. The listener also keeps
    // DesktopKeys from pressing the box's main button on that Enter.
    field.onSubmit.subscribe(&field, [ref](const std::string&) {
        if (ref)
            ref->onShareCodeEnter();
    });
    Controls::onTap(
        wideButton(box, widgets, "Button add shared folder", "ui_download", Widgets::ButtonStyle::Tonal, 552),
        sharingCall(ref, &FolderSharing::onShareCodeEnter));
    sharing.shareCodeInput = &field;
}

} // namespace

// Expects `settings` with its popups already assigned; a null one just goes without its extra
// controls.
FolderSharing& FolderShareBuilder::build(plat::GameObject& panel, const Widgets& widgets,
                                         FolderSpecificSettings& settings) {
    FolderSharing& sharing = panel.add<FolderSharing>();
    buildSharePopup(panel, widgets, sharing);
    sharing.successFailurePopup = &outcomePopup(panel, widgets);
    sharing.connectingPopup = &OverlaysBuilder::buildConnectingPopup(panel, widgets);
    // Both components now point to the same new-folder popup, so either can act on it.
    sharing.createOptionsPopup = settings.createOptionsPopup;
    if (settings.createOptionsPopup)
        buildCodeEntry(widgets, sharing, *settings.createOptionsPopup);

    // The settings popup's share button, in its title row.
    if (settings.folderSettingsPopup) {
        plat::GameObject& box = *settings.folderSettingsPopup->panelContainer;
        const plat::Ref<FolderSpecificSettings> owner = &settings;
        const plat::Ref<FolderSharing> ref = &sharing;
        Controls::onTap(widgets.textButton(box, "Button share", "ui_shareFolder", Widgets::ButtonStyle::Tonal, {1, 1},
                                           {-pad, -pad}, {300, 88}),
                        [owner, ref] {
                            // The folder is read at the tap, because one settings popup serves
                            // whichever folder is selected.
                            if (owner && ref)
                                ref->openShareSettings(owner->selectedFolderGuid);
                        });
        // The title keeps its left edge and ends before the button; a long one steps its size down.
        if (plat::GameObject* title = box.find("Text title")) {
            plat::RectTransform& rect = plat::RectTransform::of(*title);
            // The 324 given up is the share button's 300 and a gap of 24. The title is centred on
            // its anchor, so moving it left by half of that, 162, keeps its left edge at -inner /
            // 2.
            rect.setSizeDelta({inner - 324, 72});
            rect.setAnchoredPosition({-162, -pad});
            if (auto* label = title->get<plat::Label>()) {
                label->bestFit = true;
                label->minFontSize = 32;
            }
        }
    }
    return sharing;
}

} // namespace vendrel
