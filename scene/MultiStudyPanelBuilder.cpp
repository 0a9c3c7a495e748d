// MultiStudyPanelBuilder: the objects of the multi-folder study panel, its folder picker and its viewers, and what
// their controls call.
#include "scene/MultiStudyPanelBuilder.h"

#include "media/FileBrowserImageLoader.h"
#include "platform/gui/Button.h"
#include "platform/gui/HorizontalLayoutGroup.h"
#include "platform/gui/Image.h"
#include "platform/gui/LayoutElement.h"
#include "platform/gui/RectMask.h"
#include "platform/gui/RectTransform.h"
#include "scene/CardViewPanelBuilder.h"
#include "scene/Controls.h"
#include "scene/DarkModeBuilder.h"
#include "scene/VoiceRecordingBuilder.h"
#include "scene/Widgets.h"
#include "study/CardScrubberDetached.h"
#include "study/MultiFolderCardItem.h"
#include "study/MultiFolderCardMode.h"
#include "study/MultiFolderCardSwipe.h"
#include "ui/localisation/RtlText.h"
#include "ui/panels/PanelFade.h"
#include "ui/panels/PanelManager.h"
#include "ui/widgets/ButtonActiveColour.h"

namespace vendrel {
namespace {

// Builds the multi-folder study panel and hands MultiFolderCardMode what it needs to run it. build
// lays out the title bar, the add button, the hint and an empty row for viewers, then buildPicker
// puts the folder list over them. Viewers and picker rows are not made here: viewerTemplate and
// rowTemplate are stored in the mode as cloners, and their code runs whenever one is cloned, long
// after build has returned. Controls reach the mode or their viewer through a plat::Ref tested at
// tap time, so a tap that outlives its target does nothing.
constexpr float addButtonHeight = 128, gap = 24;
constexpr float rowHeight = 144;
constexpr float headerHeight = 104, footerHeight = 216, smallButton = 68;
// The footer is cut into four equal shares, numbered 0 to 3 from the left. A fifth button needs a
// larger count here, or its centre falls outside the strip.
constexpr int footerCells = 4;
// Fully transparent, yet a surface filled with it can still take taps. The card, the scrubber
// strip and the picker rows use it that way.
constexpr plat::Color clear{0, 0, 0, 0};

// Widgets for the templates, which build long after the scene's builders are gone. Built in the light palette, as
// the scene is; the look then recolours them.
const Widgets& templateWidgets() {
    // Both are made at the first call and kept for the rest of the run. The texts come first
    // because the widgets are constructed from them, and statics are destroyed in reverse order,
    // so the texts also outlast the widgets.
    static const SceneText texts;
    static const Widgets widgets(texts, Theme::light);
    return widgets;
}

// A control's call of a viewer's operation; nothing once the viewer is gone.
std::function<void()> itemCall(plat::Ref<MultiFolderCardItem> item, void (MultiFolderCardItem::*operation)()) {
    // The Ref is captured by value and tested at each tap, not when the control is wired. The
    // member pointer lets one helper serve flipping, stepping, memo, bookmark, speech and removal
    // alike.
    return [item, operation] {
        if (item)
            (item.get()->*operation)();
    };
}

// A round button, centred in its share of the viewer's width, for a shape drawn in the text colour.
plat::GameObject& footerButton(plat::GameObject& strip, std::string name, int cell, const Palette& palette) {
    plat::GameObject& object = Widgets::placed(
        strip, std::move(name), {(float(cell) + 0.5f) / float(footerCells), 0.5f}, {}, {smallButton, smallButton});
    // With the pivot in the middle, the button is centred on its fraction of the strip. Cells 0 to
    // 3 of four give 0.125, 0.375, 0.625 and 0.875 of the width, whatever width the viewer gets.
    plat::RectTransform::of(object).setPivot({0.5f, 0.5f});
    Widgets::fill(object, palette.surfaceVariant, smallButton / 2, true);
    return object;
}

// A small stroke for drawing icons, placed from the parent's centre. The corner radius is half the
// shorter side, so the ends are round: a bar of 40 by 6 gets radius 3. It is filled without the
// tap flag, so taps go to the button below it.
void bar(plat::GameObject& parent, std::string name, plat::Vec2 centre, plat::Vec2 size, const Palette& palette) {
    Widgets::fill(Widgets::placed(parent, std::move(name), {0.5f, 0.5f}, centre, size), palette.textPrimary,
                  std::min(size.x, size.y) / 2);
}

// A small arrow button at one end of the position row; `next` points right.
plat::Button& arrowButton(plat::GameObject& row, std::string name, bool next, const Palette& palette) {
    plat::GameObject& object =
        Widgets::placed(row, std::move(name), {next ? 1.f : 0.f, 0.5f}, {next ? -8.f : 8.f, 0}, {72, 72});
    Widgets::fill(object, palette.surfaceVariant, 36, true);
    // Mirrors the chevron. For next the side is -1, so both strokes sit 2 right of the centre and
    // the upper one turns by -45 degrees, the lower one by 45, meeting at a tip on the right. For
    // previous every sign flips and the tip is on the left.
    const float side = next ? -1 : 1;
    for (const float up : {1.f, -1.f}) {
        plat::GameObject& stroke =
            Widgets::placed(object, up > 0 ? "Upper" : "Lower", {0.5f, 0.5f}, {side * -2, up * 7}, {26, 7});
        Widgets::fill(stroke, palette.textPrimary, 3.5f);
        plat::RectTransform::of(stroke).setLocalEulerAngles({0, 0, side * up * 45});
    }
    return object.add<plat::Button>();
}

// A long text shrinks to a readable size, then scrolls under a finger or the wheel, with the viewer's scroll cue.
RtlText& scrollingText(plat::GameObject& object, float size, float smallest, plat::Color colour) {
    RtlText& text = Widgets::addLabel<RtlText>(object, size, colour, plat::TextAnchor::MiddleCenter);
    text.bestFit = true;
    text.minFontSize = smallest;
    // The cue takes the text's own colour at half opacity, so it is quieter than the words it
    // belongs to.
    CardViewPanelBuilder::addScrollCue(text, {colour.r, colour.g, colour.b, 0.5f});
    return text;
}

// The card of a viewer: one face filled by the viewer, a tap flips it, a sideways drag steps through the folder.
void buildCard(plat::GameObject& viewer, MultiFolderCardItem& item, const Palette& palette) {
    const plat::Ref<MultiFolderCardItem> self = &item;
    // The insets run left, bottom, right, top. The card therefore fills what the footer and the
    // header leave free, and a change to either height moves the card with it.
    plat::GameObject& card = Widgets::stretched(viewer, "Card", {16, footerHeight, 16, headerHeight});
    Widgets::fill(card, clear, 32, true);
    Controls::onTap(card.add<plat::Button>(), itemCall(self, &MultiFolderCardItem::flipCard));
    // The swipe sits on the same object as the tap button, so both gestures start anywhere on the
    // card. It gets the viewer as a Ref, like the controls.
    card.add<MultiFolderCardSwipe>().item = self;

    plat::GameObject& face = Widgets::stretched(card, "Face");
    face.add<plat::RectMask>(); // a placed photo stays on its card
    item.cardBackgroundImage = &Widgets::fill(face, palette.surfaceVariant, 32);
    item.cardText = &scrollingText(Widgets::stretched(face, "Text", {24, 24, 24, 24}), 52, 28, item.frontTextColour);

    // The bottom inset of 128 keeps the photo off the caption, which starts 12 above the face's
    // edge and is 104 high, so it ends at 116 and leaves a gap of 12. White leaves the photo's
    // colours as they are.
    plat::Image& photo = Widgets::fill(Widgets::stretched(face, "Photo", {16, 128, 16, 16}), {1, 1, 1, 1});
    photo.preserveAspect = true;
    // The loader is added now and not at the first photo, so that it is already on the image when
    // the look goes over the finished viewer. The image itself stays disabled, or an empty white
    // box would cover the text.
    photo.gameObject().add<FileBrowserImageLoader>();
    photo.setEnabled(false);
    item.cardPhotoImage = &photo;
    plat::GameObject& caption = Widgets::placed(face, "Caption", {0.5f, 0}, {0, 12}, {0, 104});
    // The caption is first placed at the bottom centre with no width, then its anchors are spread
    // over the face. From there its width is the face's minus 24: a face 500 wide gives a caption
    // of 476, with 12 free on each side.
    plat::RectTransform::of(caption).setAnchorMin({0, 0});
    plat::RectTransform::of(caption).setAnchorMax({1, 0});
    plat::RectTransform::of(caption).setSizeDelta({-24, 104});
    item.photoCaptionBg = &Widgets::fill(caption, palette.surfaceVariant, 20);
    item.photoCaptionBg->setEnabled(false);
    RtlText& captionText = Widgets::addLabel<RtlText>(Widgets::stretched(caption, "Text", {16, 8, 16, 8}), 40,
                                                      item.frontTextColour, plat::TextAnchor::MiddleCenter);
    captionText.bestFit = true;
    captionText.minFontSize = 24;
    captionText.overflow = plat::Label::Overflow::Ellipsis;
    item.cardPhotoText = &captionText;

    // The memo lies over the card, edged and headed so it does not read as a face, until a tap on it hides it.
    plat::GameObject& memo = Widgets::stretched(viewer, "Memo", {16, footerHeight, 16, headerHeight});
    Widgets::fill(memo, palette.divider, 32, true);
    // The sheet lies 4 inside the memo, whose divider colour shows around it as the edge. Its
    // radius of 28 is the memo's 32 less those 4, so the edge keeps its thickness round the
    // corners.
    plat::GameObject& sheet = Widgets::stretched(memo, "Sheet", {4, 4, 4, 4});
    Widgets::fill(sheet, palette.surface, 28);
    // The heading comes from the template widgets because it has a text key, while the memo's own
    // words are set by the viewer. The memo text starts 72 below the sheet's top to stay clear of
    // it.
    plat::Label& heading = templateWidgets().label(Widgets::stretched(sheet, "Text heading", {16, 0, 16, 16}),
                                                   "ui_memo", 32, palette.textSecondary, plat::TextAnchor::UpperCenter);
    heading.wordWrap = false;
    heading.overflow = plat::Label::Overflow::Ellipsis;
    RtlText& memoText = scrollingText(Widgets::stretched(sheet, "Text", {24, 24, 24, 72}), 40, 24, palette.textPrimary);
    // The memo covers the same area as the card and takes taps itself, so a tap that hides it does
    // not also flip the card underneath. The footer's memo button calls the same toggle.
    Controls::onTap(memo.add<plat::Button>(), itemCall(self, &MultiFolderCardItem::toggleMemo));
    memo.setActive(false);
    item.memoPanel = &memo;
    item.memoText = &memoText;
}

// Below the card: arrows with the position bar between them, then memo, bookmark, speech and recording.
void buildFooter(plat::GameObject& viewer, MultiFolderCardItem& item, const Palette& palette) {
    const plat::Ref<MultiFolderCardItem> self = &item;
    // The same way of stretching as the caption: placed with zero width, then anchored from edge
    // to edge. The zero then means exactly as wide as the viewer, and the height stays fixed.
    plat::GameObject& footer = Widgets::placed(viewer, "Footer", {0.5f, 0}, {}, {0, footerHeight});
    plat::RectTransform::of(footer).setAnchorMin({0, 0});
    plat::RectTransform::of(footer).setAnchorMax({1, 0});

    // Keeps the lower 112 of the footer for the buttons, which leaves this row 104 high. The
    // buttons below use the matching inset of 216 - 112 = 104 from the top, so the two strips meet
    // without overlapping; change both together.
    plat::GameObject& position = Widgets::stretched(footer, "Position", {0, 112, 0, 0});
    Controls::onTap(arrowButton(position, "Button previous", false, palette),
                    itemCall(self, &MultiFolderCardItem::previousCard));
    Controls::onTap(arrowButton(position, "Button next", true, palette),
                    itemCall(self, &MultiFolderCardItem::nextCard));
    // Each arrow takes 8 + 72 = 80 from its end of the row, so an inset of 104 leaves 24 between
    // an arrow and the strip. Without it a drag near the end would compete with the arrow's tap.
    plat::GameObject& scrubber = Widgets::stretched(position, "Scrubber", {104, 0, 104, 0});
    Widgets::fill(scrubber, clear, 0, true); // the whole strip takes the finger, not only the thin track
    // The track and the cursor's dot run above the position text.
    constexpr float trackY = 22;
    plat::GameObject& track = Widgets::placed(scrubber, "Track", {0.5f, 0.5f}, {0, trackY}, {0, 6});
    plat::RectTransform::of(track).setAnchorMin({0, 0.5f});
    plat::RectTransform::of(track).setAnchorMax({1, 0.5f});
    Widgets::fill(track, palette.divider, 3);
    // The cursor itself stays on the strip's middle line and its dot is a child raised by trackY.
    // Whatever moves the cursor sideways carries the dot along the track, with no need to know the
    // track's height.
    plat::GameObject& cursor = Widgets::placed(scrubber, "Cursor", {0.5f, 0.5f}, {}, {36, 36});
    Widgets::fill(Widgets::placed(cursor, "Dot", {0.5f, 0.5f}, {0, trackY}, {36, 36}), palette.accent, 18);
    // The text reaches from 4 to 48 above the strip's bottom. The strip's middle is at 52, so the
    // track runs at 74 and the dot, 36 high, goes down to 56, which keeps it clear of the text.
    plat::Label& cursorText =
        Widgets::addLabel(Widgets::placed(scrubber, "Text position", {0.5f, 0}, {0, 4}, {240, 44}), 30,
                          palette.textSecondary, plat::TextAnchor::MiddleCenter);
    cursorText.wordWrap = false;
    cursorText.bestFit = true;
    cursorText.minFontSize = 20;
    CardScrubberDetached& positionBar = scrubber.add<CardScrubberDetached>();
    positionBar.cursor = &plat::RectTransform::of(cursor);
    positionBar.cursorText = &cursorText;
    // The viewer keeps the position bar too, as both have to show the same place in the folder:
    // the bar through its cursor and text, the viewer through its card.
    item.scrubber = &positionBar;

    plat::GameObject& buttons = Widgets::stretched(footer, "Buttons", {0, 0, 0, footerHeight - 112});
    plat::GameObject& memo = footerButton(buttons, "Button memo", 0, palette);
    // Three lines at heights 14, 0 and -14 make a sheet of text. As children of the button they
    // are drawn over its round surface.
    for (int i = 0; i < 3; ++i)
        bar(memo, "Line " + std::to_string(i), {0, 14.f - 14.f * float(i)}, {40, 6}, palette);
    Controls::onTap(memo.add<plat::Button>(), itemCall(self, &MultiFolderCardItem::toggleMemo));
    item.memoButton = &memo;

    plat::GameObject& bookmark = footerButton(buttons, "Button bookmark", 1, palette);
    ButtonActiveColour& marked = bookmark.add<ButtonActiveColour>();
    // The dot alone is listed, so marking a card recolours the dot and leaves the round button as
    // it is. Another image that should change with the mark has to be added to this list.
    marked.images.push_back(
        &Widgets::fill(Widgets::placed(bookmark, "Dot", {0.5f, 0.5f}, {}, {36, 36}), palette.divider, 18));
    marked.activeColour = palette.accent;
    marked.inactiveColour = palette.divider;
    // Set last, once the image and both colours are in place, so a new viewer starts out unmarked
    // with its dot in the inactive colour.
    marked.setState(ButtonActiveColour::State::Inactive);
    Controls::onTap(bookmark.add<plat::Button>(), itemCall(self, &MultiFolderCardItem::toggleBookmark));
    item.bookmarkButton = &marked;

    // A speaker: a box and three rising bars.
    plat::GameObject& speak = footerButton(buttons, "Button speak", 2, palette);
    bar(speak, "Box", {-16, 0}, {14, 22}, palette);
    // The bars stand at 0, 10 and 20 from the centre and are 14, 24 and 34 high, growing away from
    // the box at -16.
    for (int i = 0; i < 3; ++i)
        bar(speak, "Wave " + std::to_string(i), {float(i) * 10.f, 0}, {5, 14.f + 10.f * float(i)}, palette);
    Controls::onTap(speak.add<plat::Button>(), itemCall(self, &MultiFolderCardItem::playTTS));

    plat::GameObject& voice = footerButton(buttons, "Button voice", 3, palette);
    VoiceRecordingBuilder::drawPlayIcon(voice, palette.textPrimary);
    Controls::onTap(voice.add<plat::Button>(), itemCall(self, &MultiFolderCardItem::playVoiceRecording));
    // Hidden until the viewer shows it through voiceRecButton. The other buttons have fixed cells,
    // so the fourth share stays empty meanwhile and nothing shifts when this one appears.
    voice.setActive(false);
    item.voiceRecButton = &voice;
}

// Captures nothing: palette and widgets are fetched from templateWidgets when a viewer is cloned,
// so the template may outlive the builder that made it. Card and footer are built after the item,
// because they fill in its fields and wire their controls to it.
plat::Template viewerTemplate() {
    return plat::Template{
        "viewer", [](plat::GameObject& viewer) {
            const Palette& palette = templateWidgets().palette();
            Widgets::fill(viewer, palette.surface, 32, true);
            // No size of its own: the row shares its width out equally.
            auto& share = viewer.add<plat::LayoutElement>();
            share.preferredWidth = share.preferredHeight = 0;
            MultiFolderCardItem& item = viewer.add<MultiFolderCardItem>();
            const plat::Ref<MultiFolderCardItem> self = &item;

            plat::GameObject& header = Widgets::stretched(viewer, "Header", {0, 0, 0, 0});
            plat::RectTransform& headerRect = plat::RectTransform::of(header);
            // The header was stretched over the whole viewer. Raising the lower anchor to the top
            // edge turns it into a strip there, with its pivot on that edge, so it hangs down by
            // headerHeight.
            headerRect.setAnchorMin({0, 1});
            headerRect.setSizeDelta({0, headerHeight});
            headerRect.setPivot({0.5f, 1});
            headerRect.setAnchoredPosition({});
            RtlText& name = Widgets::addLabel<RtlText>(Widgets::stretched(header, "Text folder name", {24, 0, 104, 0}),
                                                       40, palette.textPrimary, plat::TextAnchor::MiddleLeft);
            name.wordWrap = false;
            name.bestFit = true;
            name.minFontSize = 28;
            name.overflow = plat::Label::Overflow::Ellipsis;
            item.folderNameText = &name;
            plat::Button& close = templateWidgets().iconButton(header, "Button close", Widgets::Icon::Close,
                                                               palette.surface, {1, 0.5f}, {-8, 0});
            plat::RectTransform::of(close.gameObject()).setLocalScale({0.66f, 0.66f, 1});
            Controls::onTap(close, itemCall(self, &MultiFolderCardItem::removeFromList));

            buildCard(viewer, item, palette);
            buildFooter(viewer, item, palette);
            // Called last, with every part of the viewer in place, because all of it was filled in
            // the light palette above and the look has to reach each surface and text.
            DarkModeBuilder::follow(viewer);
        }};
}

// One picker row: the folder's number among its siblings, its name and its card count; a tap anywhere on it picks
// the folder.
plat::Template rowTemplate(plat::Ref<MultiFolderCardMode> mode) {
    return plat::Template{
        "folder", [mode](plat::GameObject& row) {
            const Palette& palette = templateWidgets().palette();
            plat::RectTransform::of(row).setSizeDelta({0, rowHeight});
            plat::GameObject& slider = Widgets::stretched(row, "slider");
            Widgets::fill(slider, palette.surfaceVariant, 28, true);
            plat::Label& number =
                Widgets::addLabel(Widgets::placed(slider, "Text folder number", {0, 0.5f}, {24, 0}, {96, 72}), 40,
                                  palette.textSecondary, plat::TextAnchor::MiddleLeft);
            number.wordWrap = false;
            number.bestFit = true;
            number.minFontSize = 24;
            // The insets follow the neighbours. The number ends at 24 + 96 = 120 and the name
            // starts at 128; the count takes 24 + 120 = 144 from the right and the name stops at
            // 160. A long name is cut with an ellipsis instead of running under them.
            RtlText& name = Widgets::addLabel<RtlText>(Widgets::stretched(slider, "Text folder name", {128, 0, 160, 0}),
                                                       44, palette.textPrimary, plat::TextAnchor::MiddleLeft);
            name.wordWrap = false;
            name.overflow = plat::Label::Overflow::Ellipsis;
            plat::Label& count =
                Widgets::addLabel(Widgets::placed(slider, "Text card count", {1, 0.5f}, {-24, 0}, {120, 72}), 40,
                                  palette.textPrimary, plat::TextAnchor::MiddleRight);
            count.wordWrap = false;
            count.bestFit = true;
            count.minFontSize = 20;
            // Over the row's texts, so a tap anywhere on the row picks its folder.
            plat::GameObject& view = Widgets::stretched(slider, "Button view");
            Widgets::fill(view, clear, 28, true);
            // The mode is handed the row object itself to tell which folder was picked. Both Refs
            // are tested, as the row or the mode may be gone by the time of the tap.
            const plat::Ref<plat::GameObject> self = &row;
            Controls::onTap(view.add<plat::Button>(), [mode, self] {
                if (mode && self)
                    mode->onFolderSelect(*self);
            });
            DarkModeBuilder::follow(row);
        }};
}

// The picker: a dialog over the panel listing the whole tree, with a cancel button.
void buildPicker(PanelFade& fade, MultiFolderCardMode& mode, const Widgets& widgets) {
    const Palette& palette = widgets.palette();
    plat::GameObject& picker = Widgets::stretched(fade.gameObject(), "Folder picker");
    Widgets::fill(picker, palette.scrim, 0, true); // takes the taps meant for the viewers behind it
    plat::GameObject& dialog = Widgets::stretched(picker, "Dialog", {48, 120, 48, Widgets::titleBarHeight + 48});
    Widgets::fill(dialog, palette.surface, 32, true);
    plat::Label& title =
        widgets.label(Widgets::placed(dialog, "Text title", {0.5f, 1}, {0, -24}, {Widgets::columnWidth - 96, 96}),
                      "ui_chooseFolder", 48, palette.textPrimary, plat::TextAnchor::MiddleCenter);
    // Stretched across the dialog in place of the fixed width given above, with 48 free on each
    // side, so the title follows the dialog when the window is narrow or wide.
    plat::RectTransform::of(title.gameObject()).setAnchorMin({0, 1});
    plat::RectTransform::of(title.gameObject()).setAnchorMax({1, 1});
    plat::RectTransform::of(title.gameObject()).setSizeDelta({-96, 96});
    title.wordWrap = false;
    title.bestFit = true;
    title.minFontSize = 32;
    title.overflow = plat::Label::Overflow::Ellipsis;
    // The list keeps clear of what is fixed in the dialog: the cancel button ends at 24 + 128 =
    // 152 from the bottom and the title at 24 + 96 = 120 from the top, and each gets 24 more as a
    // gap.
    plat::GameObject& content = Widgets::scrollView(dialog, {24, 176, 24, 144}, palette.surface);
    Widgets::stackRows(content, 16, 0, 0);
    const plat::Ref<MultiFolderCardMode> modeRef = &mode;
    Controls::onTap(widgets.textButton(dialog, "Button cancel", "ui_cancel", Widgets::ButtonStyle::Tonal, {0.5f, 0},
                                       {0, 24}, {480, 128}),
                    [modeRef] {
                        if (modeRef)
                            modeRef->onFolderListCancel();
                    });
    picker.setActive(false);
    mode.panelFolderList = &picker;
    mode.folderRowParent = &content;
    // The row template is stored in the mode and refers back to it through the Ref, not through a
    // plain reference, since its taps come long after this function has ended.
    mode.folderCloner = rowTemplate(modeRef);
}

} // namespace

PanelFade& MultiStudyPanelBuilder::build(plat::GameObject& panels, const Widgets& widgets) {
    PanelFade& fade = widgets.panel(panels, "Panel multi study", "ui_multiStudy", false);
    Controls::onTap(widgets.iconButton(Widgets::titleBar(fade), "Button back", Widgets::Icon::Back,
                                       widgets.palette().surface, {0, 0.5f}, {24, 0}),
                    Controls::panelSwitch(&PanelManager::closeMultiFolderStudyMode));
    Widgets::fitTitleBetweenButtons(fade);
    plat::GameObject& panel = fade.gameObject();
    MultiFolderCardMode& mode = panel.add<MultiFolderCardMode>();
    const plat::Ref<MultiFolderCardMode> modeRef = &mode;

    // The content spans the whole width, so a wide window gives the viewers the room.
    plat::GameObject& content = Widgets::stretched(
        panel, "Content", {Widgets::margin, Widgets::margin, Widgets::margin, Widgets::titleBarHeight + gap});
    plat::Button& add = widgets.textButton(content, "Button add folder", "ui_chooseFolder",
                                           Widgets::ButtonStyle::Filled, {0.5f, 1}, {}, {640, addButtonHeight});
    Controls::onTap(add, [modeRef] {
        if (modeRef)
            modeRef->addNewFolderToList();
    });
    plat::Label& hint = widgets.label(
        Widgets::placed(content, "Text hint", {0.5f, 0.5f}, {}, {Widgets::columnWidth - 2 * Widgets::margin, 400}),
        "ui_multiStudyHint", 44, widgets.palette().textSecondary, plat::TextAnchor::MiddleCenter);

    // Viewers share the width equally: one takes it all, three a third each.
    plat::GameObject& viewers = Widgets::stretched(content, "Viewers", {0, 0, 0, addButtonHeight + gap});
    auto& row = viewers.add<plat::HorizontalLayoutGroup>();
    row.spacing = gap;
    // The row sets the size of its children, so viewers bring none of their own. In a row 1092
    // wide, three viewers share 1092 - 2 * 24 = 1044 and get 348 each.
    row.controlChildWidth = row.controlChildHeight = true;
    row.childForceExpandWidth = row.childForceExpandHeight = true;

    // Built after the content, so the picker is the later child of the panel and lies over the add
    // button, the hint and the viewers.
    buildPicker(fade, mode, widgets);
    mode.cardCloner = viewerTemplate();
    mode.cardParent = &viewers;
    mode.addFolderButton = &add.gameObject();
    // The same sum as the top inset of the viewers, 128 + 24 = 152. The mode is told how much
    // height the button takes up there, so the two have to change together.
    mode.addFolderButtonRoom = addButtonHeight + gap;
    mode.emptyHint = &hint.gameObject();
    return fade;
}

} // namespace vendrel
