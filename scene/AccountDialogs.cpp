// AccountDialogs: title, message, fields and buttons stacked down a dialog box whose height follows them.
#include "scene/AccountDialogs.h"

#include "platform/gui/Button.h"
#include "platform/gui/InputField.h"
#include "platform/gui/RectTransform.h"
#include "platform/scene/GameObject.h"
#include "scene/Controls.h"
#include "scene/OverlaysBuilder.h"
#include "scene/Widgets.h"
#include "ui/localisation/RtlText.h"
#include "ui/messages/Popup.h"

namespace vendrel {
namespace {

// Builds the title, message, fields and buttons of a dialog into a box and returns pointers to the
// parts that callers wire up. heightFor adds up the same heights and gaps that fill then walks
// from the top, so the two have to change together. build resizes the box of an existing popup and
// ties cancel to closing it; buildView makes its own backdrop and box and leaves both buttons for
// the caller to connect.
constexpr float width = OverlaysBuilder::dialogWidth, padding = OverlaysBuilder::dialogPadding;
constexpr float innerWidth = width - 2 * padding;
constexpr float titleHeight = 72, messageHeight = 200, fieldHeight = 144, gap = 32;
constexpr plat::Vec2 buttonSize{300, 112};

// The buttons hang from the bottom edge, so this sum is what keeps them 32 below the last row.
// With a message and one field it gives 72 + 32 + 232 + 176 + 112 = 624, plus the padding twice.
float heightFor(bool message, std::size_t fields) {
    return padding + titleHeight + gap + (message ? messageHeight + gap : 0) + float(fields) * (fieldHeight + gap) +
           buttonSize.y + padding;
}

// Fills a box of heightFor(...) from its top.
AccountDialogs::Dialog fill(plat::GameObject& box, std::string_view titleKey, std::string_view messageKey,
                            const std::vector<AccountDialogs::Field>& fields, std::string_view cancelKey,
                            std::string_view confirmKey, const Widgets& widgets) {
    const Palette& palette = widgets.palette();
    AccountDialogs::Dialog dialog;
    dialog.box = &box;
    float top = padding;
    auto& title =
        widgets.label<RtlText>(Widgets::placed(box, "Text title", {0.5f, 1}, {0, -top}, {innerWidth, titleHeight}),
                               titleKey, 52, palette.textPrimary);
    title.wordWrap = false;
    title.bestFit = true;
    top += titleHeight + gap;
    // Without a message `top` stays put, so the first field moves up into its place, matching the
    // zero term in heightFor.
    if (!messageKey.empty()) {
        widgets.label<RtlText>(Widgets::placed(box, "Text message", {0.5f, 1}, {0, -top}, {innerWidth, messageHeight}),
                               messageKey, 42, palette.textSecondary, plat::TextAnchor::UpperLeft);
        top += messageHeight + gap;
    }
    for (const AccountDialogs::Field& field : fields) {
        plat::InputField& input = widgets.inputField(box, field.name, field.placeholderKey, {0, -top});
        plat::RectTransform::of(input.gameObject()).setSizeDelta({innerWidth, fieldHeight});
        input.password = field.password;
        // Kept in the order of the argument, because callers pick their fields by index.
        dialog.fields.push_back(&input);
        top += fieldHeight + gap;
    }
    dialog.confirm = &widgets.textButton(box, "Button ok", confirmKey, Widgets::ButtonStyle::Filled, {1, 0},
                                         {-padding, padding}, buttonSize);
    // Cancel sits left of confirm with 24 between them. Without a key the pointer stays null, so
    // callers may only use it when they passed one.
    if (!cancelKey.empty())
        dialog.cancel = &widgets.textButton(box, "Button cancel", cancelKey, Widgets::ButtonStyle::Tonal, {1, 0},
                                            {-(padding + buttonSize.x + 24), padding}, buttonSize);
    return dialog;
}

} // namespace

AccountDialogs::Dialog AccountDialogs::build(Popup& popup, std::string_view titleKey, std::string_view messageKey,
                                             const std::vector<Field>& fields, std::string_view cancelKey,
                                             std::string_view confirmKey, const Widgets& widgets) {
    plat::GameObject& box = *popup.panelContainer;
    plat::RectTransform::of(box).setSizeDelta({width, heightFor(!messageKey.empty(), fields.size())});
    Dialog dialog = fill(box, titleKey, messageKey, fields, cancelKey, confirmKey, widgets);
    if (dialog.cancel) {
        // The tap comes after this call has returned, so the handler holds a Ref and tests it
        // before closing.
        const plat::Ref<Popup> self = &popup;
        Controls::onTap(*dialog.cancel, [self] {
            if (self)
                self->close();
        });
    }
    return dialog;
}

AccountDialogs::Dialog AccountDialogs::buildView(plat::GameObject& parent, const char* name, std::string_view titleKey,
                                                 std::string_view messageKey, const std::vector<Field>& fields,
                                                 std::string_view cancelKey, std::string_view confirmKey,
                                                 const Widgets& widgets) {
    plat::GameObject& view = Widgets::stretched(parent, name);
    Widgets::fill(view, widgets.palette().scrim, 0, true);
    plat::GameObject& box =
        Widgets::placed(view, "container", {0.5f, 0.5f}, {}, {width, heightFor(!messageKey.empty(), fields.size())});
    Widgets::fill(box, widgets.palette().surface, 40, true);
    Dialog dialog = fill(box, titleKey, messageKey, fields, cancelKey, confirmKey, widgets);
    // Switched off once its contents are built. To show the dialog this backdrop, the parent of
    // the returned box, has to be activated.
    view.setActive(false);
    return dialog;
}

} // namespace vendrel
