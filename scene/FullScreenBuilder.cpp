// FullScreenBuilder: the card viewer's full-screen overlay, in a portrait and a landscape layout.
#include "scene/FullScreenBuilder.h"

#include <string>
#include <tuple>

#include "model/CardColourSettings.h"
#include "platform/gui/Button.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/Image.h"
#include "platform/gui/Label.h"
#include "platform/gui/RectTransform.h"
#include "scene/CardViewPanelBuilder.h"
#include "scene/Controls.h"
#include "scene/Widgets.h"
#include "study/CardElementsSingular.h"
#include "study/CardGesture.h"
#include "study/FullScreenMode.h"
#include "ui/localisation/RtlText.h"
#include "ui/orientation/OrientationState.h"
#include "ui/panels/PanelFade.h"
#include "ui/widgets/SwitchToggle.h"

namespace vendrel {
namespace {

constexpr float menuSize = FullScreenMode::MENU_TRAVEL; // the menu's strip hides entirely when it slides away
// The handle sticks out from the strip by handleSize, and menuLength runs along the screen edge,
// so the landscape layout uses the same numbers with width and height swapped.
constexpr float handleSize = 48, menuLength = 480;

// An icon button shrunk to fit the menu's strip.
plat::Button& menuButton(plat::GameObject& strip, std::string name, Widgets::Icon icon, plat::Vec2 anchor,
                         const Widgets& widgets) {
    // The anchor is a fraction of the strip, with no offset, so the same call serves a row of
    // buttons in portrait and a column in landscape.
    plat::Button& button = widgets.iconButton(strip, std::move(name), icon, widgets.palette().surface, anchor, {});
    plat::RectTransform::of(button.gameObject()).setLocalScale({0.55f, 0.55f, 1});
    return button;
}

// Builds one layout's overlay under the viewer's panel, hidden, and wires the parts that belong to
// it alone. The enter button and the auto switch are shared by both layouts, so build fills those
// in on the returned mode.
FullScreenMode& buildInstance(CardGesture& viewer, OrientationEvent::Mode layout, const Widgets& widgets) {
    const Palette& palette = widgets.palette();
    const bool portrait = layout == OrientationEvent::Mode::Portrait;
    plat::GameObject& panel = Widgets::stretched(viewer.gameObject(), portrait ? FullScreenMode::PORTRAIT_NAME
                                                                               : "full screen mode landscape");
    plat::CanvasGroup& group = panel.add<plat::CanvasGroup>();
    // Hidden through the group rather than by deactivating the panel: the active flag is left to
    // say which orientation applies, and the enter tap reads it. With raycasts off, the closed
    // overlay lets touches through to the viewer beneath.
    group.alpha = 0;
    group.interactable = group.blocksRaycasts = false;
    Widgets::fill(panel, palette.background, 0, true);
    panel.add<PanelFade>();

    // The large face; a tap turns the viewer's card, which this overlay then mirrors.
    const Widgets::Insets faceInsets = portrait ? Widgets::Insets{48, 160, 48, menuSize + handleSize + 48}
                                                : Widgets::Insets{menuSize + handleSize + 48, 48, 160, 48};
    plat::GameObject& face = Widgets::stretched(panel, "Face", faceInsets);
    Widgets::fill(face, {0, 0, 0, 0}, 48, true);
    const CardFaceView view = CardViewPanelBuilder::buildFace(face, "card face", palette.surface);
    CardElementsSingular& elements = panel.add<CardElementsSingular>();
    elements.face = view;
    // The tap callback outlives this call, so it keeps a Ref to the card instead of the local
    // viewer reference, and does nothing if the card or the CardGesture instance is missing at tap
    // time.
    const plat::Ref<plat::GameObject> cardA = viewer.cardA;
    Controls::onTap(face.add<plat::Button>(), [cardA] {
        if (CardGesture::instance && cardA)
            CardGesture::instance->toggleFlipState(*cardA);
    });

    // The label fits the margin the face leaves free: in portrait it spans 32 to 128 of the 160 at
    // the bottom, in landscape 16 to 156 of the 160 at the right.
    plat::Label& number =
        Widgets::addLabel(portrait ? Widgets::placed(panel, "Text num label", {0.5f, 0}, {0, 32}, {400, 96})
                                   : Widgets::placed(panel, "Text num label", {1, 0.5f}, {-16, 0}, {140, 96}),
                          48, palette.textPrimary, plat::TextAnchor::MiddleCenter);
    // Keeps the number on one line, even in the narrow 140 of the landscape label.
    number.wordWrap = false;
    for (const auto& [name, anchor, x] : {std::tuple{"Image left arrow", plat::Vec2{0, 0.5f}, 12.f},
                                          std::tuple{"Image right arrow", plat::Vec2{1, 0.5f}, -12.f}})
        Widgets::fill(Widgets::placed(panel, name, anchor, {x, 0}, {16, 200}), palette.accent, 8);

    // The memo, over the face while the viewer shows it.
    const Widgets::Insets memoInsets{faceInsets.left + 48, faceInsets.bottom + 48, faceInsets.right + 48,
                                     faceInsets.top + 48};
    // The insets run left, bottom, right, top, each 48 deeper than the face's, so in portrait the
    // memo starts 96 from the left and 208 from the bottom.
    plat::GameObject& memo = Widgets::stretched(panel, "comment", memoInsets);
    // Until the memo is shown, its group must not block raycasts, or it would swallow the taps
    // meant to turn the face.
    plat::CanvasGroup& memoGroup = memo.add<plat::CanvasGroup>();
    memoGroup.alpha = 0;
    memoGroup.interactable = memoGroup.blocksRaycasts = false;
    Widgets::fill(memo, palette.surface, 32, true);
    plat::GameObject& memoContent =
        Widgets::stretched(Widgets::stretched(Widgets::stretched(memo, "Scroll View comment"), "Viewport"), "Content");
    RtlText& memoLabel = Widgets::addLabel<RtlText>(Widgets::stretched(memoContent, "Text", {48, 48, 48, 48}), 52,
                                                    palette.textPrimary, plat::TextAnchor::MiddleCenter);
    CardViewPanelBuilder::makeScrolling(memoLabel, palette.textSecondary);

    // The menu: a strip that slides away by its own depth, leaving its handle in view.
    plat::GameObject& menu = portrait ? Widgets::placed(panel, "menu", {0.5f, 1}, {}, {menuLength, menuSize})
                                      : Widgets::placed(panel, "menu", {0, 0.5f}, {}, {menuSize, menuLength});
    // The menu object stays in place while the slider inside it, of the same size, is the part
    // that moves. Buttons and handle hang from the slider so that they travel with it.
    plat::GameObject& slider = portrait ? Widgets::placed(menu, "slider", {0.5f, 1}, {}, {menuLength, menuSize})
                                        : Widgets::placed(menu, "slider", {0, 0.5f}, {}, {menuSize, menuLength});
    if (!portrait) {
        // Its right edge meets the screen's left edge at a local x of 0: shown at the menu's full depth.
        plat::RectTransform::of(slider).setPivot({1, 0.5f});
        plat::RectTransform::of(slider).setAnchoredPosition({menuSize, 0});
    }
    Widgets::fill(slider, palette.surface, 0, true);
    // Portrait puts the two buttons side by side, at 120 and 360 along the 480 strip. Landscape
    // stacks them, and as y grows upwards, 0.75 puts the close button on top.
    const plat::Vec2 first = portrait ? plat::Vec2{0.25f, 0.5f} : plat::Vec2{0.5f, 0.75f};
    const plat::Vec2 second = portrait ? plat::Vec2{0.75f, 0.5f} : plat::Vec2{0.5f, 0.25f};
    plat::Button& close = menuButton(slider, "Button close", Widgets::Icon::Close, first, widgets);
    plat::Button& comment = menuButton(slider, "Button comment", Widgets::Icon::Menu, second, widgets);
    // A zero-sized object on the button's top right corner, so the dot's offset is measured from
    // that corner. The dot is 36 wide and centred 20 in, which leaves 2 between it and both edges,
    // before the button's 0.55 scale shrinks it all.
    plat::GameObject& mark = Widgets::placed(comment.gameObject(), "Image icon", {1, 1}, {}, {0, 0});
    Widgets::fill(Widgets::placed(mark, "Image comment highlight", {0.5f, 0.5f}, {-20, -20}, {36, 36}), palette.accent,
                  18);
    // The handle lies just outside the slider's inner edge: below it in portrait, to its right in
    // landscape. When the slider has moved out by its full depth, these 48 units are what remains
    // on screen to tap.
    plat::GameObject& handle =
        portrait ? Widgets::placed(slider, "Button menu", {0.5f, 0}, {0, -handleSize}, {200, handleSize})
                 : Widgets::placed(slider, "Button menu", {1, 0.5f}, {handleSize, 0}, {handleSize, 200});
    // The pivot decides which edge the offset places. In landscape the right edge sits 48 beyond
    // the slider, so the handle covers 0 to 48 past it; in portrait the bottom edge sits 48 below.
    if (portrait)
        plat::RectTransform::of(handle).setPivot({0.5f, 0});
    else
        plat::RectTransform::of(handle).setPivot({1, 0.5f});
    Widgets::fill(handle, palette.surface, handleSize / 2, true);
    Widgets::fill(Widgets::placed(handle, "Grip", {0.5f, 0.5f}, {}, portrait ? plat::Vec2{64, 8} : plat::Vec2{8, 64}),
                  palette.divider, 4);

    FullScreenMode& mode = panel.add<FullScreenMode>();
    mode.cardElements = &elements;
    mode.commentText = &memoLabel;
    mode.numText = &number;
    mode.cardView = viewer.cardA;
    // Looks the colour set up on each call, so later changes to the settings are picked up. Opaque
    // white stands in while no CardColourSettings exists.
    mode.faceColour = [](int colorID, bool back) {
        if (!CardColourSettings::instance)
            return plat::Color{1, 1, 1, 1};
        const ColorSet& set = CardColourSettings::instance->colorSetFor(colorID);
        return back ? set.back : set.front;
    };
    // Close and handle act on this layout's own mode through a checked Ref, whereas the comment
    // button goes to the shared viewer, which owns the memo's state for both layouts.
    const plat::Ref<FullScreenMode> self = &mode;
    Controls::onTap(close, [self] {
        if (self)
            self->close();
    });
    Controls::onTap(handle.add<plat::Button>(), [self] {
        if (self)
            self->onToggleFSMenu();
    });
    Controls::onTap(comment, [] {
        if (CardGesture::instance)
            CardGesture::instance->toggleComment();
    });
    return mode;
}

} // namespace

void FullScreenBuilder::build(CardGesture& viewer, plat::Button& enter, SwitchToggle& autoFullScreen,
                              const Widgets& widgets) {
    const plat::Ref<FullScreenMode> portrait = &buildInstance(viewer, OrientationEvent::Mode::Portrait, widgets);
    const plat::Ref<FullScreenMode> landscape = &buildInstance(viewer, OrientationEvent::Mode::Landscape, widgets);
    // Both modes get the same switch and button, so whichever layout is in use follows one
    // setting.
    for (FullScreenMode* mode : {portrait.get(), landscape.get()}) {
        mode->switchToggle = &autoFullScreen;
        mode->enterFullScreenButton = &enter.gameObject();
    }
    // The orientation state is looked up among the viewer's parents and may be absent; both
    // overlays are still built and wired then, but are not registered with it.
    if (OrientationState* orientation = viewer.gameObject().getInParent<OrientationState>()) {
        orientation->fullScreenPortrait = &portrait->gameObject();
        orientation->fullScreenLandscape = &landscape->gameObject();
    }
    // The layout the orientation state shows is the one that opens.
    Controls::onTap(enter, [portrait, landscape] {
        // Opens a layout only if its own active flag is set. With the landscape panel inactive,
        // for example, a tap opens the portrait one alone.
        for (const plat::Ref<FullScreenMode>& mode : {portrait, landscape})
            if (mode && mode->gameObject().activeSelf())
                mode->open();
    });
}

} // namespace vendrel
