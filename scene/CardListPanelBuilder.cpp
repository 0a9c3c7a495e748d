// CardListPanelBuilder: the objects of the card list and what its controls call.
#include "scene/CardListPanelBuilder.h"

#include "library/FolderCardList.h"
#include "library/FolderCardListItem.h"
#include "library/MultiCardActionMenu.h"
#include "library/ScrollViewItemDragCardListView.h"
#include "library/ScrollViewItemHighlight.h"
#include "model/CardColourSettings.h"
#include "platform/gui/Button.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/EventTrigger.h"
#include "platform/gui/HorizontalLayoutGroup.h"
#include "platform/gui/Image.h"
#include "platform/gui/LayoutElement.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/ScrollRect.h"
#include "platform/gui/VerticalLayoutGroup.h"
#include "scene/Controls.h"
#include "scene/DragParts.h"
#include "scene/OverlaysBuilder.h"
#include "scene/Widgets.h"
#include "ui/widgets/SwitchToggle.h"
#include "study/CardGesture.h"
#include "ui/messages/Popup.h"
#include "ui/orientation/UIOrientationLayout.h"
#include "ui/panels/PanelFade.h"
#include "ui/panels/PanelManager.h"
#include "ui/pools/GenericPool.h"

namespace vendrel {
namespace {

// Builds the card list as a tree of objects under the viewer panel and hands the finished parts to
// a FolderCardList, which works with them afterwards. The panel and its header come first, then
// the scroll view with its drag zones, the memo viewer, the action menus and the row pool, and
// last the FolderCardList whose fields point at those parts. Taps for the list are wired before
// that object exists, so their handlers look it up through FolderCardList::instance when they
// fire. Templates for rows may run after the build has returned, so they carry their own copy of
// the palette.
constexpr float headerHeight = 240, targetRowHeight = 132;

// Binds a member function to one object for use as a tap handler. The Ref is captured by value and
// tested at each call, so a handler whose target tests as empty does nothing. The operation takes
// no arguments, so the target has to learn by other means which object was tapped.
template <class T> std::function<void()> call(void (T::*operation)(), plat::Ref<T> target) {
    return [operation, target] {
        if (target)
            (target.get()->*operation)();
    };
}

// Like call(), but finds the target at tap time instead of storing it. This lets the header and
// the row template be wired before the FolderCardList is made, and a tap while instance is null
// does nothing.
std::function<void()> listCall(void (FolderCardList::*operation)()) {
    return [operation] {
        if (FolderCardList::instance)
            (FolderCardList::instance->*operation)();
    };
}

// A hidden, clear object over the box whose rectangle is hit, so a tap on it reaches no row below.
plat::GameObject& cover(plat::GameObject& parent, const char* name, plat::Color colour) {
    // The object comes back active and filled with the given colour; the caller switches it off
    // when it should start hidden.
    plat::GameObject& object = Widgets::stretched(parent, name);
    Widgets::fill(object, colour, 0, true);
    return object;
}

// The pooled row content: number, texts, marks, tap targets, drag handle and selection pad.
plat::Template contentTemplate(Palette palette) {
    // The palette is taken by value here and again in the capture, because the lambda is stored in
    // the template and can outlive any reference to the caller's palette. Later siblings lie over
    // earlier ones, so the order in which the parts are made decides which of them gets a tap.
    return {"slider", [palette](plat::GameObject& slider) {
                plat::GameObject& view = Widgets::stretched(slider, "Button view", {0, 8, 0, 8});
                Widgets::fill(view, palette.surface, 24, true);
                // The row's general tap target. Parts made after it that are hit themselves, such
                // as the back side and the drag handle, take the tap instead of it.
                Controls::onTap(view.add<plat::Button>(), listCall(&FolderCardList::onListItemSelection));
                Widgets::addLabel(Widgets::placed(slider, "Text num", {0, 0.5f}, {16, 0}, {96, 96}), 34,
                                  palette.textSecondary, plat::TextAnchor::MiddleCenter);

                // The insets keep the texts clear of their neighbours: the number ends at 16 + 96
                // = 112 from the left, below the 120 here, and the icons begin 112 + 72 = 184 from
                // the right, below the 200 here. Widening either neighbour means changing these as
                // well.
                plat::GameObject& texts = Widgets::stretched(slider, "card content", {120, 20, 200, 20});
                auto& sides = texts.add<plat::HorizontalLayoutGroup>();
                sides.spacing = 16;
                sides.controlChildWidth = sides.controlChildHeight = true;
                for (const char* side : {"front", "back"}) {
                    const std::string box = std::string("Image bg ") + side;
                    plat::GameObject& bg = Widgets::stretched(texts, box);
                    bg.add<plat::LayoutElement>().preferredWidth = 1; // the sides share the width equally
                    // Comparing with a std::string compares the characters; two const char
                    // pointers would be compared by address.
                    const bool back = side == std::string("back");
                    // The front is clear and not hit, so a tap on it falls through to "Button
                    // view" and selects the row. The back is a half-clear white that is hit, and
                    // its own button calls onListItemBackSelection instead.
                    Widgets::fill(bg, {1, 1, 1, back ? 0.45f : 0.f}, 16, back);
                    if (back)
                        Controls::onTap(bg.add<plat::Button>(), listCall(&FolderCardList::onListItemBackSelection));
                    // The text colour is a fixed dark grey, not one from the palette, so it stays
                    // the same whichever palette the template was given.
                    auto& text = Widgets::addLabel(Widgets::stretched(bg, std::string("Text content ") + side,
                                                                      {16, 0, 16, 0}),
                                                   40, {33 / 255.f, 33 / 255.f, 33 / 255.f, 1});
                    text.wordWrap = true;
                }

                // The box is 184 high for three icons of 48 at steps of 60: they start 8, 68 and
                // 128 below its top, so the last ends at 176 and leaves the same 8 below as above.
                // A fourth icon needs a taller box or a smaller step.
                plat::GameObject& icons = Widgets::placed(slider, "icons", {1, 0.5f}, {-112, 0}, {72, 184});
                const char* names[] = {"icon has bookmark", "icon has comment", "icon has picture"};
                for (int i = 0; i < 3; ++i) {
                    plat::GameObject& icon =
                        Widgets::placed(icons, names[i], {0.5f, 1}, {0, -8 - 60.f * float(i)}, {48, 48});
                    // The bookmark and comment icons are clear but hit, which gives the whole 48
                    // by 48 square as a tap area around the smaller mark. The picture icon is an
                    // indicator without a button, so it takes no tap.
                    Widgets::fill(icon, {0, 0, 0, 0}, 24, i < 2);
                    if (i < 2)
                        icon.add<plat::Button>();
                    plat::GameObject& mark = Widgets::placed(icon, i == 0 ? "Image bookmarked" : "Image", {0.5f, 0.5f},
                                                             {}, {36, 36});
                    if (i == 0) {
                        // The ribbon is coloured on and off; its notch takes the row's card colour.
                        Widgets::fill(mark, {0, 0, 0, 0});
                        Widgets::bookmarkGlyph(mark, {26, 34}, palette.surface);
                    } else if (i == 1) {
                        // A memo: three lines of text.
                        Widgets::fill(mark, {0, 0, 0, 0});
                        // The lines start 6, 17 and 28 below the top, and the last ends at 33
                        // within the 36 high mark. The third is shorter, 22 against 32, and moved
                        // 5 to the left so the left edges agree: -5 - 11 = -16 and 0 - 16 = -16.
                        for (int line = 0; line < 3; ++line)
                            Widgets::fill(Widgets::placed(mark, "Line " + std::to_string(line), {0.5f, 1},
                                                          {line == 2 ? -5.f : 0.f, -6 - 11.f * float(line)},
                                                          {line == 2 ? 22.f : 32.f, 5}),
                                          palette.accent, 2);
                    } else {
                        Widgets::fill(mark, palette.accent, 18);
                    }
                }

                // The handle's clear image has to be hit, as the EventTrigger gets pointer events
                // through it. It covers 8 to 104 from the right edge, which leaves 8 before the
                // icons at 112.
                plat::GameObject& handle = Widgets::placed(slider, "Button drag handle", {1, 0.5f}, {-8, 0}, {96, 184});
                Widgets::fill(handle, {0, 0, 0, 0}, 0, true);
                handle.add<plat::EventTrigger>();
                for (int i = 0; i < 3; ++i)
                    Widgets::fill(Widgets::placed(handle, "Bar " + std::to_string(i), {0.5f, 0.5f},
                                                  {0, 24.f - 24.f * float(i)}, {48, 8}),
                                  palette.textSecondary, 4);

                // The pad covers 8 to 120 from the left, and so lies over the row number at 16 to
                // 112. Its image starts out not hit, which lets taps pass to the row; the item
                // receives the image, the button and both marks to work with.
                plat::GameObject& pad = Widgets::placed(slider, "selection pad", {0, 0.5f}, {8, 0}, {112, 184});
                plat::Image& padImage = Widgets::fill(pad, {0, 0, 0, 0}, 0, false);
                plat::Button& padButton = pad.add<plat::Button>();
                plat::GameObject& ring = Widgets::placed(pad, "icon container", {0.5f, 0.5f}, {}, {72, 72});
                Widgets::fill(ring, palette.surfaceVariant, 36);
                plat::GameObject& tick = Widgets::placed(ring, "tick", {0.5f, 0.5f}, {}, {48, 48});
                Widgets::fill(tick, palette.accent, 24);
                // The lambda captures locals by reference, so it must have run before this
                // template function returns.
                auto& item = pad.add<FolderCardListItem>([&](FolderCardListItem& f) {
                    f.iconContainer = &ring;
                    f.tickIcon = &tick;
                    f.button = &padButton;
                    f.image = &padImage;
                });
                const plat::Ref<FolderCardListItem> itemRef = &item;
                Controls::onTap(padButton, call(&FolderCardListItem::onItemActiveToggle, itemRef));
                // Puts a new row in its state outside selection. It has to follow the add above,
                // which fills in the marks, button and image of the item.
                item.onItemMoveDisabled();
            }};
}

// The four actions on the ticked cards.
Popup& actionPopup(plat::GameObject& parent, const Widgets& widgets, plat::Ref<MultiCardActionMenu> menu) {
    // The height is five entries plus the padding at top and bottom: four for the action rows and
    // one for Cancel. With 128 per entry the rows take 512, and the 112 high Cancel button fits in
    // the remaining 128 with 16 to spare. Adding an action means raising the 5.
    constexpr float entry = 128;
    Popup& popup = OverlaysBuilder::buildDialog(parent, "Popup actions", 5 * entry + 2 * OverlaysBuilder::dialogPadding,
                                                widgets);
    plat::GameObject& box = *popup.panelContainer;
    // Each entry ties an object name and a text key to the menu operation its row calls. The rows
    // are laid out in this order from the top down, and a tap on one does not itself close the
    // popup; that is left to the operation.
    const struct {
        const char* name;
        const char* key;
        void (MultiCardActionMenu::*action)();
    } entries[] = {{"Button move", "ui_moveToFolder", &MultiCardActionMenu::onMoveSelect},
                   {"Button copy", "ui_copyToFolder", &MultiCardActionMenu::onDuplicateSelect},
                   {"Button move after", "ui_moveAfterCard", &MultiCardActionMenu::onMoveAfterSelect},
                   {"Button delete", "ui_delete", &MultiCardActionMenu::onDeleteSelect}};
    float y = -OverlaysBuilder::dialogPadding;
    for (const auto& e : entries) {
        Controls::onTap(widgets.textButton(box, e.name, e.key, Widgets::ButtonStyle::Row, {0.5f, 1}, {0, y},
                                           {OverlaysBuilder::dialogWidth - 2 * OverlaysBuilder::dialogPadding, entry}),
                        call(e.action, menu));
        y -= entry;
    }
    const plat::Ref<Popup> self = &popup;
    Controls::onTap(widgets.textButton(box, "Button cancel", "ui_cancel", Widgets::ButtonStyle::Tonal, {1, 0},
                                       {-OverlaysBuilder::dialogPadding, OverlaysBuilder::dialogPadding}, {300, 112}),
                    call(&Popup::close, self));
    return popup;
}

// Shown instead of the move-after list while the deck is reordered or filtered, with the options that do it.
Popup& filterWarning(plat::GameObject& parent, const Widgets& widgets) {
    Popup& popup = OverlaysBuilder::buildDialog(parent, "Popup filter active", 640, widgets);
    plat::GameObject& box = *popup.panelContainer;
    const float inner = OverlaysBuilder::dialogWidth - 2 * OverlaysBuilder::dialogPadding;
    widgets.label(Widgets::placed(box, "Text message", {0.5f, 1}, {0, -OverlaysBuilder::dialogPadding}, {inner, 200}),
                  "ui_filterActive", 42, widgets.palette().textPrimary, plat::TextAnchor::UpperLeft);
    plat::GameObject& icons = Widgets::placed(box, "icons", {0.5f, 1}, {0, -280}, {inner, 160});
    auto& row = icons.add<plat::HorizontalLayoutGroup>();
    row.spacing = 12;
    row.controlChildWidth = row.controlChildHeight = true;
    // The first of each pair is the object name and the second the text key. The menu finds the
    // icons by these names, so a name changed here must be changed there too.
    const std::pair<const char*, const char*> options[] = {{"icon shuffle", "ui_shuffle"},
                                                           {"icon bookmarkedOnly", "ui_bookmarkedOnly"},
                                                           {"icon flip", "ui_reverseOrder"},
                                                           {"icon alphabetical order", "ui_alphabeticalOrder"},
                                                           {"icon colors", "ui_cardColour"}};
    for (const auto& [name, key] : options) {
        plat::GameObject& icon = Widgets::stretched(icons, name);
        Widgets::fill(icon, widgets.palette().surfaceVariant, 20);
        widgets.label(Widgets::stretched(icon, "Text", {8, 0, 8, 0}), key, 26, widgets.palette().accent,
                      plat::TextAnchor::MiddleCenter);
    }
    // The icons' parent is named as the menu looks the icons up: "container/icons/...".
    const plat::Ref<Popup> self = &popup;
    Controls::onTap(widgets.textButton(box, "Button ok", "ui_ok", Widgets::ButtonStyle::Filled, {1, 0},
                                       {-OverlaysBuilder::dialogPadding, OverlaysBuilder::dialogPadding}, {248, 112}),
                    call(&Popup::close, self));
    return popup;
}

// The list of target folders (or cards) of an action.
MultiCardActionMenu& targetPanel(plat::GameObject& list, const Widgets& widgets) {
    // The panel is used for folders and for cards alike, so the title given here is a starting
    // text; the menu gets the title label in order to change it with the action.
    PanelFade& fade = widgets.panel(list, "Panel move target", "ui_moveToFolder", false);
    plat::GameObject& panel = fade.gameObject();
    plat::GameObject& bar = Widgets::titleBar(fade);
    plat::GameObject* content = &Widgets::scrollView(Widgets::column(panel), {}, widgets.palette().background);
    Widgets::stackRows(*content, 16, Widgets::margin, Widgets::margin);
    auto& menu = panel.add<MultiCardActionMenu>();
    const plat::Ref<MultiCardActionMenu> menuRef = &menu;
    Controls::onTap(widgets.iconButton(bar, "Button close", Widgets::Icon::Close, widgets.palette().surface,
                                       {1, 0.5f}, {-24, 0}),
                    call(&MultiCardActionMenu::closeMoveFolderList, menuRef));
    menu.moveFolderSelectionMenu = &fade;
    // titleLabel keeps its default when the title bar has no child of this name, so renaming "Text
    // title" would cut the menu off from its title without an error here.
    if (plat::GameObject* title = bar.find("Text title"))
        menu.titleLabel = title->get<plat::Label>();
    menu.rowParent = content;
    const Palette palette = widgets.palette();
    // The row template keeps a copy of the palette and a Ref to the menu, since rows are cloned
    // after this function has returned. The parts follow one another from the left: the folder
    // image takes 24 to 80, the number 96 to 192, and the name starts at 200.
    menu.moveFolderItemCloner = {"target", [palette, menuRef](plat::GameObject& row) {
                                     plat::RectTransform::of(row).setSizeDelta({0, targetRowHeight});
                                     plat::GameObject& slider = Widgets::stretched(row, "slider");
                                     plat::GameObject& view = Widgets::stretched(slider, "Button view");
                                     plat::Image& background = Widgets::fill(view, palette.surfaceVariant, 24, true);
                                     // The same handler serves every target row and is not told
                                     // which one was tapped; the menu has to work that out itself.
                                     Controls::onTap(view.add<plat::Button>(),
                                                     call(&MultiCardActionMenu::onApplyActionToFolderSelect, menuRef));
                                     Widgets::fill(Widgets::placed(slider, "Image folder", {0, 0.5f}, {24, 0},
                                                                   {56, 44}),
                                                   palette.accent, 8);
                                     Widgets::addLabel(Widgets::placed(slider, "Text folder number", {0, 0.5f},
                                                                       {96, 0}, {96, 80}),
                                                       36, palette.textSecondary);
                                     auto& name = Widgets::addLabel(
                                         Widgets::stretched(slider, "Text folder name", {200, 0, 24, 0}), 42,
                                         palette.textPrimary);
                                     name.wordWrap = false;
                                     Widgets::followLook(row, background, &Palette::surfaceVariant, {&name});
                                 }};
    return menu;
}

} // namespace

// Returns the FolderCardList added to the new panel. The order inside matters: the action popup
// needs the menu, the FolderCardList needs all the parts it points at, and the switch can be
// subscribed only once that list exists.
FolderCardList& CardListPanelBuilder::build(plat::GameObject& viewerPanel, const Widgets& widgets) {
    const Palette& palette = widgets.palette();
    PanelFade& fade = widgets.panel(viewerPanel, "Card list", "ui_cardList", false);
    plat::GameObject& list = fade.gameObject();
    plat::GameObject& bar = Widgets::titleBar(fade);
    Controls::onTap(widgets.iconButton(bar, "Button close", Widgets::Icon::Back, palette.surface, {0, 0.5f}, {24, 0}),
                    listCall(&FolderCardList::close));
    Controls::onTap(widgets.iconButton(bar, "Button search", Widgets::Icon::Search, palette.surface, {1, 0.5f},
                                       {-24, 0}),
                    Controls::panelSwitch(&PanelManager::openSearchPanelInSpecificMode));

    plat::GameObject& column = Widgets::column(list);
    // On a tablet held sideways the list keeps its place and shows a little smaller, so more rows fit the short side.
    column.add<UIOrientationLayout>([&](UIOrientationLayout& layout) {
        // The place is read while the layout is being set up, so the column must already have its
        // final position. Both orientations use it and differ in scale alone: at 0.85 a row 200
        // high is drawn 170 high.
        const plat::Vec2 place = plat::RectTransform::of(column).anchoredPosition();
        layout.portrait = {UIOrientationSetting::Type::Portait, place, {1, 1, 1}};
        layout.landscape = {UIOrientationSetting::Type::Landscape, place, {0.85f, 0.85f, 1}};
    });
    plat::GameObject& header = Widgets::placed(column, "Header", {0.5f, 1}, {}, {Widgets::columnWidth, headerHeight});
    plat::Label& viewing = Widgets::addLabel(Widgets::placed(header, "Text viewing", {0, 1}, {0, -16}, {480, 80}), 40,
                                             palette.textPrimary);
    viewing.wordWrap = false;
    // The active study options and colour filter, as small tags under the count.
    plat::GameObject& options = Widgets::placed(header, "Options", {0, 0}, {0, 16}, {Widgets::columnWidth, 64});
    auto& optionRow = options.add<plat::HorizontalLayoutGroup>();
    optionRow.spacing = 8;
    // Without this the row would stretch its children over the free width; the tags and dots
    // should keep their own widths and sit side by side. The five tags take 5 * 150 + 4 * 8 = 782
    // when all are shown.
    optionRow.childForceExpandWidth = false;
    // Both lists are filled in the order of the loops below, so a position identifies an option or
    // colour: filterIcons[3] is the tag for "ui_reverseOrder", and colourIcons[2] is the dot for
    // colour set 2. Reordering the keys changes what a position means.
    std::vector<plat::Ref<plat::GameObject>> filterIcons, colourIcons;
    for (const char* key : {"ui_shuffle", "ui_bookmarkedOnly", "ui_backsFirst", "ui_reverseOrder",
                            "ui_alphabeticalOrder"}) {
        plat::GameObject& tag = Widgets::placed(options, key, {0, 0.5f}, {}, {150, 56});
        Widgets::fill(tag, palette.surfaceVariant, 28);
        widgets.label(Widgets::stretched(tag, "Text", {8, 0, 8, 0}), key, 22, palette.accent,
                      plat::TextAnchor::MiddleCenter);
        filterIcons.emplace_back(&tag);
    }
    const std::vector<ColorSet> colours = CardColourSettings::defaultColorSets();
    for (std::size_t id = 0; id < colours.size(); ++id) {
        plat::GameObject& dot = Widgets::placed(options, "colour " + std::to_string(id), {0, 0.5f}, {}, {40, 56});
        Widgets::fill(Widgets::placed(dot, "Dot", {0.5f, 0.5f}, {}, {36, 36}), colours[id].front, 18);
        colourIcons.emplace_back(&dot);
    }

    // Makes a header button whose right edge lies at the offset given, 16 below the top. An offset
    // of -236 leaves room for a 220 wide button and a gap of 16 to its right.
    const auto headerButton = [&](const char* name, const char* key, Widgets::ButtonStyle style, float right,
                                  void (FolderCardList::*action)(), float width = 220) -> plat::GameObject& {
        plat::Button& button =
            widgets.textButton(header, name, key, style, {1, 1}, {right, -16}, {width, 96});
        Controls::onTap(button, listCall(action));
        return button.gameObject();
    };
    // Select and Cancel fill the same rectangle, and OK shares its place with the "Show backs"
    // control. The FolderCardList gets all four objects, so that it can show the ones that belong
    // to its current mode.
    plat::GameObject& start =
        headerButton("Button select", "ui_select", Widgets::ButtonStyle::Tonal, 0, &FolderCardList::onMoveMultipleCards);
    plat::GameObject& cancel = headerButton("Button cancel", "ui_cancel", Widgets::ButtonStyle::Tonal, 0,
                                            &FolderCardList::onMoveMultipleCardsCancel);
    plat::GameObject& confirm = headerButton("Button confirm", "ui_ok", Widgets::ButtonStyle::Filled, -236,
                                             &FolderCardList::onMoveMultipleCardsConfirm);
    // The width is two buttons of 220 and a gap of 16, 456 in all, which is why the left one sits
    // at -236 and the right one at 0.
    plat::GameObject& selectAllNone = Widgets::placed(header, "Select all none", {1, 0}, {0, 0}, {456, 96});
    // The braced list compiles only if both tuples have the same type, hence 0.f and not 0 for the
    // second offset, and operations with the same signature.
    for (const auto& [name, key, x, action] :
         {std::tuple{"Button select all", "ui_selectAll", -236.f, &FolderCardList::onMoveMultipleCardsSelectAll},
          std::tuple{"Button select none", "ui_selectNone", 0.f, &FolderCardList::onMoveMultipleCardsSelectNone}})
        Controls::onTap(widgets.textButton(selectAllNone, name, key, Widgets::ButtonStyle::Tonal, {1, 0.5f}, {x, 0},
                                           {220, 96}),
                        listCall(action));
    // Replaces the offset of 16 given when the row was made. The tags are 64 high, so they now
    // take 8 to 72 above the header's lower edge.
    plat::RectTransform::of(options).setAnchoredPosition({0, 8});
    // Whether rows show the backs too, left of Select; the list is built again at a flip.
    plat::GameObject& backs = Widgets::placed(header, "Show backs", {1, 1}, {-236, -16}, {260, 96});
    plat::Label& backsText = widgets.label(Widgets::placed(backs, "Text", {0, 0.5f}, {}, {112, 96}), "ui_showBacks",
                                           32, palette.textPrimary, plat::TextAnchor::MiddleRight);
    backsText.bestFit = true;
    backsText.minFontSize = 20;
    SwitchToggle& backsSwitch =
        widgets.switchToggle(backs, "Switch", std::string(FolderCardList::SHOW_BACKS_KEY), {1, 0.5f}, {0, 0});
    // This comes before the ON_SWITCH subscription at the end, so setting the first state cannot
    // rebuild a list that has not been made yet.
    backsSwitch.setStateImmediate(SwitchToggle::State::On); // a first start shows both sides, as before


    // The last inset leaves the top 240 to the header, so the rows begin below it. The background
    // is clear and lets the panel show through.
    plat::GameObject* content = &Widgets::scrollView(column, {0, 0, 0, headerHeight}, {0, 0, 0, 0});
    // Climbs from the content through its parent to the scroll view object. It relies on
    // scrollView() nesting the content exactly two levels deep; the loading cover, the drag view
    // and the scroll zones are all attached to this object.
    plat::GameObject& view = *content->parent()->parent();
    plat::GameObject& loading = cover(view, "Loading", palette.background);
    Widgets::fill(Widgets::placed(loading, "Spinner", {0.5f, 0.6f}, {}, {96, 96}), palette.accent, 48);
    // Hidden until the list needs it, since its background is hit and would keep taps from the
    // rows. As a child of the scroll view it leaves the header uncovered.
    loading.setActive(false);

    // The drag view is set up after it is added, because the scroll zones need a Ref to it for
    // their handlers.
    auto& drag = view.add<ScrollViewItemDragCardListView>();
    drag.content = content;
    drag.scrollViewItemHighlight = &DragParts::dropMarker(list, palette);
    drag.markerHome = &drag.scrollViewItemHighlight->gameObject();
    const plat::Ref<ScrollViewItemDragCardListView> dragRef = &drag;
    // Both zones share this one stop action, while each has its own start: the upper zone
    // increases the vertical position and the lower one decreases it.
    const auto end = call(&ScrollViewItemDragCardListView::endAutoScrollVerticlePosition, dragRef);
    drag.autoScrollZones = {
        &DragParts::autoScrollZone(view, "Button scroll up card list", true,
                                   call(&ScrollViewItemDragCardListView::startIncreaseVerticlePosition, dragRef), end),
        &DragParts::autoScrollZone(view, "Button scroll down card list", false,
                                   call(&ScrollViewItemDragCardListView::startDecreaseVerticlePosition, dragRef), end)};

    // The memo of a row, over the row; a tap anywhere closes it.
    plat::GameObject& memo = Widgets::stretched(list, "Comment viewer");
    Widgets::fill(memo, palette.scrim, 0, true);
    // The handler outlives this function, so it keeps a Ref by value and tests it before hiding
    // the viewer.
    const plat::Ref<plat::GameObject> memoRef = &memo;
    Controls::onTap(memo.add<plat::Button>(), [memoRef] {
        if (memoRef)
            memoRef->setActive(false);
    });
    // The height of 200 is a starting size. The list is given the box and its label along with the
    // viewer, so it can fill in a memo and fit the box to it.
    plat::GameObject& memoBox = Widgets::placed(memo, "container", {0.5f, 0.5f}, {}, {Widgets::columnWidth, 200});
    Widgets::fill(memoBox, palette.surface, 24);
    plat::Label& memoText =
        Widgets::addLabel(Widgets::stretched(memoBox, "Text memo", {32, 16, 32, 16}), 40, palette.textPrimary);
    memo.setActive(false);

    // The menu has to come first: the action popup's rows are bound to it, and the filter warning
    // is stored in it.
    MultiCardActionMenu& menu = targetPanel(list, widgets);
    Popup& actions = actionPopup(list, widgets, &menu);
    menu.filterActiveWarning = &filterWarning(list, widgets);

    plat::GameObject& poolObject = Widgets::stretched(list, "word list generic pool");
    // The pool supplies the visible content of the rows, made from contentTemplate. The rows
    // themselves are cloned as bare objects, as the empty "row" cloner of the list below shows, so
    // a change to the look of a row belongs in the template.
    auto& pool = poolObject.add<GenericPool>([&](GenericPool& p) {
        p.templates = {contentTemplate(palette)};
        p.isUITransform = true;
    });

    FolderCardList& made = list.add<FolderCardList>([&](FolderCardList& l) {
        l.cloner = {"row", [](plat::GameObject&) {}};
        l.scrollView = &view;
        l.content = content;
        l.viewingLabel = &viewing;
        // The icon lists are moved out of the locals here and in the next line, so neither may be
        // read after this point and the lambda can run usefully just once.
        l.filterSettingsIcons = std::move(filterIcons);
        l.colorSettingsIcons = std::move(colourIcons);
        l.loadingScreen = &loading;
        l.startMoveButton = &start;
        l.confirmMoveButton = &confirm;
        l.cancelMoveButton = &cancel;
        l.selectAllNoneUI = &selectAllNone;
        l.showBacksControl = &backs;
        l.multiCardActionMenu = &menu;
        l.actionPopup = &actions;
        l.commentViewer = &memo;
        l.commentViewerContainer = &memoBox;
        l.commentViewerLabel = &memoText;
        l.sliderObjectPool = &pool;
    });
    // A flip of the switch builds the whole list again, as the rows have to be laid out anew with
    // or without their backs. The list is passed as the subscriber, and the handler also tests its
    // own Ref before using it.
    backsSwitch.ON_SWITCH.subscribe(&made, [target = plat::Ref<FolderCardList>(&made)](SwitchToggle&) {
        if (target)
            target->createList();
    });
    return made;
}

} // namespace vendrel
