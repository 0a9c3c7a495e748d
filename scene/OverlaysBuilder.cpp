// OverlaysBuilder: the objects of the dialogs and floating messages, and what their buttons call.
#include "scene/OverlaysBuilder.h"

#include "platform/gui/Button.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/ScrollRect.h"
#include "platform/scene/Template.h"
#include "scene/Controls.h"
#include "scene/Widgets.h"
#include "ui/localisation/RtlText.h"
#include "ui/messages/DialogFit.h"
#include "ui/messages/ErrorMessageUI.h"
#include "ui/messages/Popup.h"
#include "ui/messages/UIMessage.h"
#include "ui/messages/UIMessagePool.h"

namespace vendrel {
namespace {

// Assembles the dialogs and the floating message pool from Widgets pieces, attaches the component
// that runs each one, and returns that component. The confirmation and connecting popups both
// start from buildDialog, which makes a hidden panel with an empty box, and then fill that box
// through popup.panelContainer. The message box instead carries its component on the backdrop
// itself and is tied to it by object names. Tap handlers hold a plat::Ref to their component and
// test it before calling, since a tap comes long after the builder has returned.
constexpr float dialogWidth = OverlaysBuilder::dialogWidth, dialogPadding = OverlaysBuilder::dialogPadding;
constexpr float dialogRadius = 40;
// Two of these fit side by side in a dialog: 56 + 248 + 24 + 248 + 56 = 632 of the 880 units.
constexpr plat::Vec2 dialogButton{248, 112};

// A dimmed full-screen backdrop that takes every tap, so nothing behind a dialog reacts.
plat::GameObject& backdrop(plat::GameObject& parent, const char* name, const Widgets& widgets) {
    plat::GameObject& object = Widgets::stretched(parent, name);
    Widgets::fill(object, widgets.palette().scrim, 0, true);
    return object;
}

// The box, centred on the backdrop; a box taller than the window scrolls on it with its actions kept in reach.
plat::GameObject& dialogBox(plat::GameObject& parent, float height, const Widgets& widgets) {
    plat::GameObject& box = Widgets::placed(parent, "container", {0.5f, 0.5f}, {}, {dialogWidth, height});
    Widgets::fill(box, widgets.palette().surface, dialogRadius, true);
    plat::ScrollRect& scroll = parent.add<plat::ScrollRect>();
    scroll.content = &plat::RectTransform::of(box);
    scroll.viewport = &plat::RectTransform::of(parent);
    box.add<DialogFit>();
    return box;
}

// `top` counts down from the box's upper edge, hence the minus sign. The width leaves the padding
// on both sides: 880 - 2 * 56 = 768.
plat::GameObject& textArea(plat::GameObject& box, const char* name, float top, float height) {
    return Widgets::placed(box, name, {0.5f, 1}, {0, -top}, {dialogWidth - 2 * dialogPadding, height});
}

} // namespace

// The Popup sits on the outer object and not on the panel, so switching the panel off hides the
// dialog while the component's own object stays active.
Popup& OverlaysBuilder::buildDialog(plat::GameObject& parent, const char* name, float height, const Widgets& widgets) {
    plat::GameObject& object = Widgets::stretched(parent, name);
    Popup& popup = object.add<Popup>();
    plat::GameObject& panel = backdrop(object, "panel", widgets);
    popup.panel = &panel;
    popup.panelContainer = &dialogBox(panel, height, widgets);
    panel.setActive(false);
    return popup;
}

Popup& OverlaysBuilder::buildConfirmPopup(plat::GameObject& canvas, const Widgets& widgets, const char* name) {
    Popup& popup = buildDialog(canvas, name, 560, widgets);
    // buildDialog has already set panelContainer, so it can be dereferenced here without a test.
    plat::GameObject& box = *popup.panelContainer;
    const Palette& palette = widgets.palette();
    auto& title = Widgets::addLabel<RtlText>(textArea(box, "Text title", dialogPadding, 72), 52, palette.textPrimary);
    title.wordWrap = false;
    // The message starts 104 below the title's top, at 160: the title's 72 units and a gap of 32.
    auto& message = Widgets::addLabel<RtlText>(textArea(box, "Text message", dialogPadding + 104, 240), 42,
                                      palette.textSecondary, plat::TextAnchor::UpperLeft);

    const plat::Ref<Popup> self = &popup;
    // Offsets run from the box's lower right corner, so "no" is moved left past "yes" and a gap:
    // 56 + 248 + 24 = 328.
    plat::Button& no = widgets.textButton(box, "Button no", "ui_no", Widgets::ButtonStyle::Tonal, {1, 0},
                                          {-(dialogPadding + dialogButton.x + 24), dialogPadding}, dialogButton);
    plat::Button& yes = widgets.textButton(box, "Button yes", "ui_yes", Widgets::ButtonStyle::Filled, {1, 0},
                                           {-dialogPadding, dialogPadding}, dialogButton);
    Controls::onTap(no, [self] {
        if (self)
            self->onNo();
    });
    Controls::onTap(yes, [self] {
        if (self)
            self->onYes();
    });

    popup.titleLabel = &title;
    popup.messageLabel = &message;
    return popup;
}

Popup& OverlaysBuilder::buildConnectingPopup(plat::GameObject& canvas, const Widgets& widgets) {
    Popup& popup = buildDialog(canvas, "Popup connecting", 240, widgets);
    // The text area fills the box between equal paddings: 56 + 128 + 56 = 240, the height asked
    // for above. A change to one needs the other.
    auto& message = widgets.label<RtlText>(textArea(*popup.panelContainer, "Text message", dialogPadding, 128),
                                           "ui_connecting", 46, widgets.palette().textPrimary,
                                           plat::TextAnchor::MiddleCenter);
    message.bestFit = true;
    return popup;
}

ErrorMessageUI& OverlaysBuilder::buildMessageBox(plat::GameObject& canvas, const Widgets& widgets) {
    plat::GameObject& object = backdrop(canvas, "Message box", widgets);
    // Room for the longest message, a storage failure in German: six lines above the close button.
    plat::GameObject& box = dialogBox(object, 760, widgets);
    const Palette& palette = widgets.palette();
    Widgets::addLabel<RtlText>(textArea(box, "Text message", dialogPadding, 500), 44, palette.textPrimary,
                               plat::TextAnchor::UpperLeft);
    // The number shares the bottom row with the close button: it ends at 56 + 400 = 456 from the
    // left, and the button begins at 880 - 56 - 248 = 576.
    Widgets::addLabel(
        Widgets::placed(box, "Text number", {0, 0}, {dialogPadding, dialogPadding}, {400, dialogButton.y}), 36,
        palette.textSecondary);
    plat::Button& close = widgets.textButton(box, "Button close", "ui_close", Widgets::ButtonStyle::Filled, {1, 0},
                                             {-dialogPadding, dialogPadding}, dialogButton);
    // Its awake finds the box and labels above by name, and hides the box.
    ErrorMessageUI& messageBox = object.add<ErrorMessageUI>();
    // Taken after the component is added, because the button was made first and its handler needs
    // the component to exist.
    const plat::Ref<ErrorMessageUI> self = &messageBox;
    Controls::onTap(close, [self] {
        if (self)
            self->close();
    });
    return messageBox;
}

UIMessagePool& OverlaysBuilder::buildFloatingMessages(plat::GameObject& canvas) {
    // The messages start in the lower part of the screen and drift up from there.
    plat::GameObject& object = Widgets::placed(canvas, "Floating messages", {0.5f, 0.2f}, {}, {0, 0});
    UIMessagePool& pool = object.add<UIMessagePool>();
    pool.isUITransform = true;
    // Callers colour the text white or green, so the pill is dark in either theme. The template outlives the
    // build and holds nothing of the builder.
    pool.templates.push_back(plat::Template{"Floating message", [](plat::GameObject& root) {
                                                plat::RectTransform::of(root).setSizeDelta({dialogWidth, 128});
                                                // The radius is half the height of 128, which makes
                                                // the ends fully round.
                                                Widgets::fill(root, Theme::dark.surfaceVariant, 64);
                                                auto& text = Widgets::addLabel<RtlText>(
                                                    Widgets::stretched(root, "Text", {40, 0, 40, 0}), 40,
                                                    Theme::dark.textPrimary, plat::TextAnchor::MiddleCenter);
                                                // The pill has a fixed height with room for a single
                                                // line of text, so wrapping is off.
                                                text.wordWrap = false;
                                                // Added last, when the background and the "Text"
                                                // child are already in place.
                                                root.add<UIMessage>();
                                            }});
    return pool;
}

} // namespace vendrel
