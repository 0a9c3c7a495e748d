// BackupPanelBuilder: the objects of the backups panel and what its controls call.
#include "scene/BackupPanelBuilder.h"

#include "library/AutoBackup.h"
#include "platform/gui/Button.h"
#include "platform/gui/Image.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/ScrollRect.h"
#include "platform/gui/VerticalLayoutGroup.h"
#include "scene/Controls.h"
#include "scene/OverlaysBuilder.h"
#include "scene/Widgets.h"
#include "ui/messages/Popup.h"
#include "ui/panels/PanelFade.h"

namespace vendrel {
namespace {

// Builds the backups panel around one AutoBackup component, which gets the row parent, the restore
// popup and the row cloner once they exist. The captions and the rows are both laid out by the
// same column helper, so their counts line up. Taps on the close button, a row or the popup's
// answers all end in an AutoBackup method, through a ref that is tested at the moment of the tap.
constexpr float rowHeight = 144, captionHeight = 80, countWidth = 200;

// Binds a member function to the ref, not to a raw pointer, so a tap that finds the ref empty does
// nothing.
std::function<void()> backupCall(plat::Ref<AutoBackup> backup, void (AutoBackup::*operation)()) {
    return [backup, operation] {
        if (backup)
            (backup.get()->*operation)();
    };
}

// The label, then the two counts at the right, in the columns of the captions.
void columns(plat::GameObject& parent, const Palette& palette, float size, plat::Color colour,
             plat::Label* out[3]) {
    const char* names[] = {"Text datetime", "Text folder count", "Text card count"};
    // Fills all three entries of `out`, so the caller's array must hold three. With countWidth 200
    // the right insets are 432, 232 and 32: the label stops 432 from the right edge, the folder
    // count spans 432 to 232 and the card count 232 to 32.
    for (int i = 0; i < 3; ++i) {
        // Each cell spans its parent's height: a caption strip or a row.
        const float right = 32 + countWidth * float(i == 0 ? 2 : 2 - i);
        plat::GameObject& cell = Widgets::stretched(parent, names[i], {i == 0 ? 32.f : 0.f, 0, right, 0});
        if (i > 0) {
            plat::RectTransform& rect = plat::RectTransform::of(cell);
            // Both horizontal anchors now sit on the right edge, so a count keeps its width
            // however wide the parent is; only the label stretches.
            rect.setAnchorMin({1, 0});
            rect.setOffsetMin({-right - countWidth, 0});
        }
        out[i] = &Widgets::addLabel(cell, size, i == 0 ? colour : palette.textSecondary,
                                    i == 0 ? plat::TextAnchor::MiddleLeft : plat::TextAnchor::MiddleRight);
        out[i]->wordWrap = false;
    }
}

} // namespace

AutoBackup& BackupPanelBuilder::build(plat::GameObject& parent, const Widgets& widgets) {
    const Palette& palette = widgets.palette();
    PanelFade& fade = widgets.panel(parent, "Panel backups", "ui_backups", false);
    plat::GameObject& panel = fade.gameObject();
    AutoBackup& backup = panel.add<AutoBackup>();
    const plat::Ref<AutoBackup> ref = &backup;
    Controls::onTap(widgets.iconButton(Widgets::titleBar(fade), "Button close", Widgets::Icon::Close, palette.surface,
                                       {1, 0.5f}, {-24, 0}),
                    backupCall(ref, &AutoBackup::closePanel));

    plat::GameObject& column = Widgets::column(panel);
    plat::GameObject& captions =
        Widgets::placed(column, "Captions", {0.5f, 1}, {0, -Widgets::margin}, {Widgets::columnWidth, captionHeight});
    plat::Label* caption[3];
    columns(captions, palette, 34, palette.textSecondary, caption);
    widgets.texts().apply(*caption[1], "ui_folderCount");
    widgets.texts().apply(*caption[2], "ui_cardCount");

    // The top inset is the captions' own offset and height plus a gap of 16, so the rows scroll
    // below the captions and never under them.
    plat::GameObject& content =
        Widgets::scrollView(column, {0, 0, 0, Widgets::margin + captionHeight + 16}, palette.background);
    Widgets::stackRows(content, 16, 0, Widgets::margin);

    Popup& confirm = OverlaysBuilder::buildConfirmPopup(panel, widgets, "Popup restore");
    // The title names the backup; the question below it wraps in every language.
    widgets.texts().apply(*confirm.messageLabel, "ui_restoreBackup?");
    confirm.ON_CONFIRM.subscribe(&backup, [ref] {
        if (ref)
            ref->onRestoreConfirm();
    });
    // The button is looked up by name; without a "Button no" in the popup, no cancel call is
    // bound.
    if (plat::GameObject* no = confirm.panelContainer->find("Button no"))
        Controls::onTap(*no->get<plat::Button>(), backupCall(ref, &AutoBackup::onRestoreCancel));

    backup.rowParent = &content;
    backup.restoreConfirmation = &confirm;
    backup.restoreConfirmationInfo = confirm.titleLabel;
    // The palette is captured by value, because this function outlives the build call and runs for
    // rows made later.
    backup.cloner = {"backup", [palette, ref](plat::GameObject& row) {
                         plat::RectTransform::of(row).setSizeDelta({0, rowHeight});
                         plat::Image& background = Widgets::fill(row, palette.surfaceVariant, 28, true);
                         // The tap hands over the row itself, which is how onRestoreBackUpPress
                         // learns which backup was chosen.
                         const plat::Ref<plat::GameObject> self = &row;
                         Controls::onTap(row.add<plat::Button>(), [ref, self] {
                             if (ref && self)
                                 ref->onRestoreBackUpPress(*self);
                         });
                         plat::Label* cells[3];
                         columns(row, palette, 40, palette.textPrimary, cells);
                         Widgets::followLook(row, background, &Palette::surfaceVariant, {cells[0], cells[1], cells[2]});
                     }};
    return backup;
}

} // namespace vendrel
