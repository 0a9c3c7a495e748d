// Widgets: the building blocks the scene's builders share: boxes, fills, labels, buttons, icons, fields and panels.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gui/Color.h"
#include "platform/gui/Label.h"
#include "platform/gui/TextAnchor.h"
#include "platform/input/Vec2.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "scene/SceneText.h"
#include "ui/theme/Theme.h"

namespace plat {
class Button;
class Image;
class InputField;
class VerticalLayoutGroup;
} // namespace plat

namespace vendrel {

class PanelFade;
class SwitchToggle;

// Sizes are canvas units of the 1080 x 1920 portrait layout. Colours come from the palette by role only.
class Widgets {
public:
    struct Insets {
        float left = 0, bottom = 0, right = 0, top = 0;
    };
    enum class Icon { Menu, Search, Back, Close, Add, Quiz };
    enum class ButtonStyle {
        Filled, // the accent: the main action of a screen or dialog
        Tonal,  // a quieter action beside it
        Row,    // a full-width entry of a menu or list, text at the left
    };

    static constexpr float titleBarHeight = 176;
    static constexpr float columnWidth = 984; // content keeps this width, so a wide window shows it centred
    static constexpr float margin = 48;

    Widgets(const SceneText& texts, const Palette& palette) : texts_(texts), palette_(palette) {}

    const Palette& palette() const { return palette_; }
    const SceneText& texts() const { return texts_; }

    // An object filling its parent less the insets.
    static plat::GameObject& stretched(plat::GameObject& parent, std::string name, Insets insets);
    // Makes the object cover its parent (less the insets), as `stretched` makes a new one.
    static void stretch(plat::GameObject& object, Insets insets);
    static void stretch(plat::GameObject& object) { stretch(object, Insets{}); }
    static plat::GameObject& stretched(plat::GameObject& parent, std::string name) {
        return stretched(parent, std::move(name), Insets{});
    }
    // An object of a fixed size whose anchor and pivot are the same point of the parent (0..1 on each axis),
    // moved from there by `offset`.
    static plat::GameObject& placed(plat::GameObject& parent, std::string name, plat::Vec2 anchor, plat::Vec2 offset,
                                    plat::Vec2 size);
    // A vertical scroll view "Scroll View/Viewport/Content" filling `parent` less the insets, hit on its empty part
    // too (in `background`); the content spans the viewport's width from its top. Returns the content.
    static plat::GameObject& scrollView(plat::GameObject& parent, Insets insets, plat::Color background);
    // The content's children stacked from its top, `spacing` apart, the content as tall as they need.
    static plat::VerticalLayoutGroup& stackRows(plat::GameObject& content, float spacing, float top, float bottom);
    // The content column below a panel's title bar.
    static plat::GameObject& column(plat::GameObject& panel, std::string name = "Content");

    // A bookmark ribbon "Image bookmark" centred in the parent, its foot notched in `behind` (the colour it sits on,
    // kept by the child "Notch"); returns the ribbon's image, which callers colour on and off.
    static plat::Image& bookmarkGlyph(plat::GameObject& parent, plat::Vec2 size, plat::Color behind);
    // A plain colour over the object's rectangle; hits only when asked, so decoration never takes a tap.
    static plat::Image& fill(plat::GameObject& object, plat::Color color, float cornerRadius = 0,
                             bool raycastTarget = false);
    // Makes an object made at run time (a list row) follow the look, as the scene's own objects do: its image in
    // the palette role `surface`, its labels in the primary text colour. One follower per row, since each one costs
    // a pass over the others when the look changes.
    static void followLook(plat::GameObject& row, plat::Image& image, plat::Color Palette::*surface,
                           std::vector<plat::Ref<plat::Label>> labels);
    // A label of type L (a plain Label, or a rich RtlText) without text, which never takes a tap.
    template <class L = plat::Label>
    static L& addLabel(plat::GameObject& object, float size, plat::Color color,
                       plat::TextAnchor alignment = plat::TextAnchor::MiddleLeft);
    // A label showing the text of the localisation key.
    template <class L = plat::Label>
    L& label(plat::GameObject& object, std::string_view key, float size, plat::Color color,
             plat::TextAnchor alignment = plat::TextAnchor::MiddleLeft) const {
        L& made = addLabel<L>(object, size, color, alignment);
        texts_.apply(made, key);
        return made;
    }

    plat::Button& textButton(plat::GameObject& parent, std::string name, std::string_view key, ButtonStyle style,
                             plat::Vec2 anchor, plat::Vec2 offset, plat::Vec2 size) const;
    // A square button with an icon drawn from rectangles, on a background of `behind` (the colour it sits on).
    plat::Button& iconButton(plat::GameObject& parent, std::string name, Icon icon, plat::Color behind,
                             plat::Vec2 anchor, plat::Vec2 offset) const;
    // An on/off switch: a pill whose "Handle slot/Handle" slides, stored under `preferenceKey`; tapping the pill
    // flips it.
    SwitchToggle& switchToggle(plat::GameObject& parent, std::string name, std::string preferenceKey, plat::Vec2 anchor,
                               plat::Vec2 offset) const;
    // A rounded field with its text and placeholder labels ("Text", "Placeholder").
    plat::InputField& inputField(plat::GameObject& parent, std::string name, std::string_view placeholderKey,
                                 plat::Vec2 offset) const;

    // A full-screen panel with its canvas group, fade and background, shown at start or not, and its title bar
    // ("Title bar" holding "Text title"); controls go into the title bar returned by titleBar().
    PanelFade& panel(plat::GameObject& parent, std::string name, std::string_view titleKey, bool shown) const;
    static plat::GameObject& titleBar(PanelFade& panel);
    // Narrows the panel's title, centred, so it ends before the buttons at either end of its bar; called once the
    // bar has its buttons.
    static void fitTitleBetweenButtons(PanelFade& panel);

private:
    void drawIcon(plat::GameObject& button, Icon icon, plat::Color behind) const;

    const SceneText& texts_;
    const Palette& palette_;
};

template <class L>
L& Widgets::addLabel(plat::GameObject& object, float size, plat::Color color, plat::TextAnchor alignment) {
    L& made = object.add<L>();
    made.fontSize = size;
    made.color = color;
    made.alignment = alignment;
    made.raycastTarget = false;
    return made;
}

} // namespace vendrel
