// Widgets: how the scene's boxes, labels, buttons, icons, fields and panels are made and laid out.
#include "scene/Widgets.h"

#include <algorithm>

#include "platform/gui/Button.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/Image.h"
#include "platform/gui/InputField.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/ScrollRect.h"
#include "platform/gui/VerticalLayoutGroup.h"
#include "platform/scene/Scene.h"
#include "scene/Controls.h"
#include "ui/panels/PanelFade.h"
#include "ui/theme/DarkModeInstantiatable.h"
#include "ui/widgets/SwitchToggle.h"

namespace vendrel {
namespace {

// Makes the scene's GUI objects by creating game objects, setting their rectangles and adding
// components. `stretched` and `placed` create nearly all the objects; `fill` and the label methods
// then give them a background and text. The buttons, switch, input field and panel are composed
// from these pieces, taking colours from the palette passed to the constructor. Parts of a panel
// are found again by object name: `titleBar` and `fitTitleBetweenButtons` look up names that
// `panel` gave, so they work only on a panel made there, and the fitting comes after the buttons
// are in the bar.
constexpr float iconButtonSize = 132;
constexpr float iconStroke = 8;
// The floor for button captions: best fit may shrink them from 42 or 44 down to this size.
constexpr float smallestButtonText = 24;

// One stroke of an icon: a rounded bar centred at `centre`, turned by `degrees`.
void stroke(plat::GameObject& icon, std::string name, plat::Vec2 centre, plat::Vec2 size, float degrees,
            plat::Color color) {
    // Anchor and pivot are both the middle, so `centre` is measured from the icon's centre and the
    // turn below leaves the bar's centre in place.
    plat::GameObject& bar = Widgets::placed(icon, std::move(name), {0.5f, 0.5f}, centre, size);
    plat::RectTransform::of(bar).setLocalEulerAngles({0, 0, degrees});
    // Half the shorter side rounds the ends whichever way the bar lies: 56 x 8 and 8 x 52 both get
    // a radius of 4.
    Widgets::fill(bar, color, std::min(size.x, size.y) / 2);
}

} // namespace

plat::GameObject& Widgets::stretched(plat::GameObject& parent, std::string name, Insets insets) {
    plat::GameObject& object = parent.scene().create(std::move(name), &parent);
    stretch(object, insets);
    return object;
}

void Widgets::stretch(plat::GameObject& object, Insets insets) {
    plat::RectTransform& rect = plat::RectTransform::of(object);
    rect.setAnchorMin({0, 0});
    rect.setAnchorMax({1, 1});
    // With the anchors at the parent's corners the size is a difference from the parent's: insets
    // of 44 left and 24 right give -68, so the object is 68 narrower than its parent.
    rect.setSizeDelta({-(insets.left + insets.right), -(insets.bottom + insets.top)});
    // Shifts the middle to even out unequal insets: 44 left and 24 right move it 10 to the right.
    // This holds for a pivot in the middle, which is not set here, so unequal insets need an
    // object with such a pivot.
    rect.setAnchoredPosition({(insets.left - insets.right) / 2, (insets.bottom - insets.top) / 2});
}

plat::GameObject& Widgets::placed(plat::GameObject& parent, std::string name, plat::Vec2 anchor, plat::Vec2 offset,
                                  plat::Vec2 size) {
    plat::GameObject& object = parent.scene().create(std::move(name), &parent);
    plat::RectTransform& rect = plat::RectTransform::of(object);
    rect.setAnchorMin(anchor);
    rect.setAnchorMax(anchor);
    // The pivot follows the anchor, so offsets run from the matching edge whatever the size:
    // anchor {1, 0.5} with offset {-20, 0} keeps the right edge 20 inside the parent's.
    rect.setPivot(anchor);
    rect.setSizeDelta(size);
    rect.setAnchoredPosition(offset);
    return object;
}

plat::GameObject& Widgets::column(plat::GameObject& panel, std::string name) {
    plat::GameObject& object = panel.scene().create(std::move(name), &panel);
    plat::RectTransform& rect = plat::RectTransform::of(object);
    rect.setAnchorMin({0.5f, 0});
    rect.setAnchorMax({0.5f, 1});
    rect.setPivot({0.5f, 1});
    // The width is fixed, while the height follows the panel: a panel 1920 tall gives a column of
    // 1920 - 176 = 1744. The pivot at the top makes the shift below start it right under the bar.
    rect.setSizeDelta({columnWidth, -titleBarHeight});
    rect.setAnchoredPosition({0, -titleBarHeight});
    return object;
}

plat::GameObject& Widgets::scrollView(plat::GameObject& parent, Insets insets, plat::Color background) {
    plat::GameObject& view = stretched(parent, "Scroll View", insets);
    fill(view, background, 0, true);
    plat::ScrollRect& scroll = view.add<plat::ScrollRect>();
    plat::GameObject& viewport = stretched(view, "Viewport");
    plat::GameObject& content = placed(viewport, "Content", {0.5f, 1}, {}, {0, 0});
    plat::RectTransform& contentRect = plat::RectTransform::of(content);
    // Widening the anchors after `placed` turns the zero width into "as wide as the viewport". The
    // pivot stays at the top centre, so the content grows downwards; its height is 0 until
    // something such as `stackRows` sizes it.
    contentRect.setAnchorMin({0, 1});
    contentRect.setAnchorMax({1, 1});
    scroll.viewport = &plat::RectTransform::of(viewport);
    scroll.content = &contentRect;
    return content;
}

plat::VerticalLayoutGroup& Widgets::stackRows(plat::GameObject& content, float spacing, float top, float bottom) {
    auto& rows = content.add<plat::VerticalLayoutGroup>();
    // The order here is not that of Insets: top and bottom come third and fourth.
    rows.padding = {0, 0, top, bottom};
    rows.spacing = spacing;
    rows.controlChildWidth = true;
    // Rows keep their own heights instead of sharing out spare space.
    rows.childForceExpandHeight = false;
    rows.fitHeight = true;
    return rows;
}

void Widgets::followLook(plat::GameObject& row, plat::Image& image, plat::Color Palette::*surface,
                         std::vector<plat::Ref<plat::Label>> labels) {
    // The lambda refers to this call's parameters and moves the labels out of one, so it has to
    // run before `followLook` returns. `surface` is a pointer to a Palette member, which lets one
    // argument pick the same role from both the light and the dark theme.
    row.add<DarkModeInstantiatable>([&](DarkModeInstantiatable& look) {
        look.images = {&image};
        look.colorLightModeImage = Theme::light.*surface;
        look.colorDarkModeImage = Theme::dark.*surface;
        look.labels = std::move(labels);
        look.colorLightModeLabel = Theme::light.textPrimary;
        look.colorDarkModeLabel = Theme::dark.textPrimary;
    });
}

plat::Image& Widgets::bookmarkGlyph(plat::GameObject& parent, plat::Vec2 size, plat::Color behind) {
    plat::GameObject& ribbon = placed(parent, "Image bookmark", {0.5f, 0.5f}, {0, size.y / 24}, size);
    plat::Image& image = fill(ribbon, behind, size.x / 9);
    const float notch = size.x * 0.72f;
    plat::GameObject& cut = placed(ribbon, "Notch", {0.5f, 0}, {0, -notch / 2}, {notch, notch});
    plat::RectTransform::of(cut).setLocalEulerAngles({0, 0, 45});
    fill(cut, behind);
    return image;
}

plat::Image& Widgets::fill(plat::GameObject& object, plat::Color color, float cornerRadius, bool raycastTarget) {
    // Adds a new Image on each call, so an object is filled once; to recolour it later, change the
    // returned image.
    plat::Image& image = object.add<plat::Image>();
    image.color = color;
    image.cornerRadius = cornerRadius;
    image.raycastTarget = raycastTarget;
    return image;
}

plat::Button& Widgets::textButton(plat::GameObject& parent, std::string name, std::string_view key, ButtonStyle style,
                                  plat::Vec2 anchor, plat::Vec2 offset, plat::Vec2 size) const {
    plat::GameObject& object = placed(parent, std::move(name), anchor, offset, size);
    // Insets go left, bottom, right, top: a row's text starts 44 in, the other styles keep 24 at
    // both sides.
    plat::GameObject& text = stretched(object, "Text", {style == ButtonStyle::Row ? 44.f : 24.f, 0, 24, 0});
    const float pill = size.y / 2;
    // Each style's case must set this, since it is dereferenced after the switch; a new
    // ButtonStyle needs its own case here.
    plat::Label* caption = nullptr;
    switch (style) {
    case ButtonStyle::Filled:
        // The background takes the hits in all three styles, because labels made by `addLabel` let
        // taps through.
        fill(object, palette_.accent, pill, true);
        caption = &label(text, key, 42, palette_.accentText, plat::TextAnchor::MiddleCenter);
        break;
    case ButtonStyle::Tonal:
        fill(object, palette_.surfaceVariant, pill, true);
        caption = &label(text, key, 42, palette_.accent, plat::TextAnchor::MiddleCenter);
        break;
    case ButtonStyle::Row:
        fill(object, palette_.surface, 24, true);
        caption = &label(text, key, 44, palette_.textPrimary, plat::TextAnchor::MiddleLeft);
        break;
    }
    // A long word in another language makes the name smaller rather than breaking it.
    caption->bestFit = true;
    caption->minFontSize = smallestButtonText;
    return object.add<plat::Button>();
}

plat::Button& Widgets::iconButton(plat::GameObject& parent, std::string name, Icon icon, plat::Color behind,
                                  plat::Vec2 anchor, plat::Vec2 offset) const {
    plat::GameObject& object = placed(parent, std::move(name), anchor, offset, {iconButtonSize, iconButtonSize});
    // Half the side as radius makes the background a circle. All of it takes taps, well beyond the
    // drawn icon, which is at most about 56 across.
    fill(object, behind, iconButtonSize / 2, true);
    drawIcon(object, icon, behind);
    return object.add<plat::Button>();
}

void Widgets::drawIcon(plat::GameObject& button, Icon icon, plat::Color behind) const {
    plat::GameObject& shape = stretched(button, "Icon");
    const plat::Color ink = palette_.textPrimary;
    switch (icon) {
    case Icon::Menu:
        // The bars lie at y = 20, 0 and -20, so "Bar 1" is the top one.
        for (int i = 0; i < 3; ++i)
            stroke(shape, "Bar " + std::to_string(i + 1), {0, 20.f - 20.f * float(i)}, {56, iconStroke}, 0, ink);
        break;
    case Icon::Search: {
        // A ring (a disc with a hole of the colour behind) and its handle.
        plat::GameObject& ring = placed(shape, "Ring", {0.5f, 0.5f}, {-6, 6}, {46, 46});
        // Radius 23 less the hole's 15 leaves a ring 8 thick, the same as iconStroke.
        fill(ring, ink, 23);
        fill(placed(ring, "Hole", {0.5f, 0.5f}, {}, {30, 30}), behind, 15);
        // The handle's inner end lies near (5, -5), within the ring's band, so it joins the ring
        // without showing in the hole.
        stroke(shape, "Handle", {14, -14}, {26, iconStroke}, -45, ink);
        break;
    }
    case Icon::Back:
        // The two strokes cross near (-12, 0), which forms the tip of an arrowhead pointing left.
        stroke(shape, "Upper", {-2, 10}, {34, iconStroke}, 45, ink);
        stroke(shape, "Lower", {-2, -10}, {34, iconStroke}, -45, ink);
        break;
    case Icon::Close:
        stroke(shape, "Stroke 1", {}, {56, iconStroke}, 45, ink);
        stroke(shape, "Stroke 2", {}, {56, iconStroke}, -45, ink);
        break;
    case Icon::Add:
        stroke(shape, "Across", {}, {52, iconStroke}, 0, ink);
        stroke(shape, "Down", {}, {iconStroke, 52}, 0, ink);
        break;
    case Icon::Quiz: // a tick
        // The short stroke falls and the long one rises to the right; they meet near (-7, -11),
        // the foot of the tick.
        stroke(shape, "Short", {-14, -4}, {28, iconStroke}, -45, ink);
        stroke(shape, "Long", {8, 4}, {48, iconStroke}, 45, ink);
        break;
    }
}

SwitchToggle& Widgets::switchToggle(plat::GameObject& parent, std::string name, std::string preferenceKey,
                                    plat::Vec2 anchor, plat::Vec2 offset) const {
    constexpr plat::Vec2 trackSize{136, 72};
    // The handle's distance from the centre at either end: (136 - 20 - 52) / 2 = 32. Its edge then
    // reaches 32 + 26 = 58 of the track's half width of 68, leaving a gap of 10, the same as above
    // and below it.
    constexpr float knob = 52, travel = (trackSize.x - 2 * 10 - knob) / 2;
    plat::GameObject& track = placed(parent, std::move(name), anchor, offset, trackSize);
    fill(track, palette_.surfaceVariant, trackSize.y / 2, true);
    // The handle's local x runs from the track's centre, wherever the track's own pivot lies.
    plat::GameObject& slot = stretched(track, "Handle slot");
    // Starts at the left end in the colour that is also set as `offColor`, so the switch is built
    // looking off.
    plat::GameObject& handle = placed(slot, "Handle", {0.5f, 0.5f}, {-travel, 0}, {knob, knob});
    fill(handle, palette_.textSecondary, knob / 2);
    SwitchToggle& made = track.add<SwitchToggle>();
    made.handle = &handle;
    made.toggleOffset = travel;
    made.onColor = palette_.accent;
    made.offColor = palette_.textSecondary;
    made.preferenceKey = std::move(preferenceKey);
    // The tap handler keeps a Ref and tests it, so a tap does nothing once the switch is gone.
    const plat::Ref<SwitchToggle> target = &made;
    Controls::onTap(track.add<plat::Button>(), [target] {
        if (target)
            target->onToggle();
    });
    return made;
}

plat::InputField& Widgets::inputField(plat::GameObject& parent, std::string name, std::string_view placeholderKey,
                                      plat::Vec2 offset) const {
    plat::GameObject& object = placed(parent, std::move(name), {0.5f, 1}, offset, {columnWidth, 144});
    fill(object, palette_.surfaceVariant, 28, true);
    plat::InputField& field = object.add<plat::InputField>();
    const Insets padding{40, 0, 40, 0};
    // The typed text has no localisation key, hence `addLabel` rather than `label`. The
    // placeholder shares its padding, so both begin at the same place.
    plat::Label& text = addLabel(stretched(object, "Text", padding), 44, palette_.textPrimary);
    text.wordWrap = false;
    text.overflow = plat::Label::Overflow::Scroll; // follows the caret
    plat::Label& placeholder =
        label(stretched(object, "Placeholder", padding), placeholderKey, 44, palette_.textSecondary);
    placeholder.wordWrap = false;
    placeholder.overflow = plat::Label::Overflow::Ellipsis;
    field.textComponent = &text;
    field.placeholder = &placeholder;
    return field;
}

PanelFade& Widgets::panel(plat::GameObject& parent, std::string name, std::string_view titleKey, bool shown) const {
    plat::GameObject& object = stretched(parent, std::move(name));
    // A hidden panel neither shows nor takes input until the switcher opens it.
    plat::CanvasGroup& group = object.add<plat::CanvasGroup>();
    group.alpha = shown ? 1 : 0;
    // Set together with the alpha: an invisible panel that still blocked raycasts would swallow
    // taps meant for the one on show.
    group.interactable = group.blocksRaycasts = shown;
    // Takes hits so that taps on empty parts of a shown panel do not reach what lies behind it.
    fill(object, palette_.background, 0, true);
    PanelFade& fade = object.add<PanelFade>();

    plat::GameObject& bar = placed(object, "Title bar", {0.5f, 1}, {}, {0, titleBarHeight});
    plat::RectTransform& barRect = plat::RectTransform::of(bar);
    // Replaces the point anchor with the panel's two top corners, so the zero width means full
    // width while the bar still hangs from the top edge. The divider does the same along the bar's
    // foot.
    barRect.setAnchorMin({0, 1});
    barRect.setAnchorMax({1, 1});
    fill(bar, palette_.surface);
    plat::GameObject& divider = placed(bar, "Divider", {0.5f, 0}, {}, {0, 2});
    plat::RectTransform::of(divider).setAnchorMin({0, 0});
    plat::RectTransform::of(divider).setAnchorMax({1, 0});
    fill(divider, palette_.divider);
    // The title leaves room for a control at each end.
    plat::GameObject& title = placed(bar, "Text title", {0.5f, 0.5f}, {}, {columnWidth - 2 * 200, titleBarHeight});
    plat::Label& heading = label(title, titleKey, 54, palette_.textPrimary, plat::TextAnchor::MiddleCenter);
    heading.wordWrap = false;
    // A long title first shrinks from 54 to 40, and only then is cut with an ellipsis.
    heading.bestFit = true;
    heading.minFontSize = 40;
    heading.overflow = plat::Label::Overflow::Ellipsis;
    return fade;
}

plat::GameObject& Widgets::titleBar(PanelFade& panel) {
    // The result of `find` is dereferenced unchecked, so the name must match the one given in
    // `panel`.
    return *panel.gameObject().find("Title bar");
}

void Widgets::fitTitleBetweenButtons(PanelFade& panel) {
    plat::GameObject& bar = titleBar(panel);
    constexpr float gap = 16;
    float reserved = 0; // from either end of the bar, the same at both so the title stays centred
    for (int i = 0; i < bar.childCount(); ++i) {
        plat::GameObject& child = bar.child(i);
        // Only direct children with a Button count, which leaves out the divider and the title
        // itself.
        if (!child.get<plat::Button>())
            continue;
        // Buttons sit at an end of the bar: anchored and pivoted there, moved inwards by their offset.
        const plat::RectTransform& rect = plat::RectTransform::of(child);
        // Offsets at the right end are negative, so they are negated to give a distance from that
        // end.
        const float fromEnd = rect.anchorMin().x < 0.5f ? rect.anchoredPosition().x : -rect.anchoredPosition().x;
        // The widest need wins: a 132 wide button 24 from its end reserves 24 + 132 + 16 = 172,
        // and a bar 1080 wide then leaves the title 1080 - 344 = 736.
        reserved = std::max(reserved, fromEnd + rect.sizeDelta().x + gap);
    }
    plat::RectTransform& title = plat::RectTransform::of(*bar.find("Text title"));
    // Anchoring across the bar makes the width relative to it, so the title follows a change of
    // window width. Without buttons it spans the whole bar.
    title.setAnchorMin({0, 0.5f});
    title.setAnchorMax({1, 0.5f});
    title.setSizeDelta({-2 * reserved, titleBarHeight});
    title.setAnchoredPosition({});
}

} // namespace vendrel
