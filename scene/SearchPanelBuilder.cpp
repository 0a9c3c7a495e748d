// SearchPanelBuilder: the objects of the search panel and what its controls call.
#include "scene/SearchPanelBuilder.h"

#include <tuple>

#include "library/ImageVisibilityInScrollView.h"
#include "library/SearchContent.h"
#include "platform/gui/Button.h"
#include "platform/gui/Image.h"
#include "platform/gui/InputField.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/ScrollRect.h"
#include "platform/gui/VerticalLayoutGroup.h"
#include "scene/Controls.h"
#include "scene/Widgets.h"
#include "ui/localisation/RtlText.h"
#include "ui/panels/PanelFade.h"
#include "ui/panels/PanelManager.h"
#include "ui/widgets/SwitchToggle.h"

namespace vendrel {
namespace {

// Builds the search panel as a column of input field, mode buttons, options row and result list,
// with a folder filter menu that can cover the results. A SearchContent on the panel's object is
// the centre of it: the controls call it, and it is given the objects it works on. Result and
// filter rows are not built here but described by two templates, handed over with the parents
// their rows go into. The three tops are distances below the column's top and have to change
// together with the heights.
constexpr float modeHeight = 96, rowHeight = 168, filterRowHeight = 120;
constexpr float modesTop = 168, optionsTop = 288, resultsTop = 464;

// Labels made at run time by the templates read their keys' texts when made.
const SceneText runTimeTexts;

// A vertical list filling `parent` below `top`; returns its content.
plat::GameObject& listView(plat::GameObject& parent, float top, plat::Color background) {
    plat::GameObject& content = Widgets::scrollView(parent, {0, 0, 0, top}, background);
    // Both the result list and the filter menu come through here, so a change of spacing shows in
    // both.
    Widgets::stackRows(content, 16, 16, Widgets::margin);
    return content;
}

// The template runs long after build() has returned, so it keeps its own copy of the palette and a
// checked reference to the SearchContent. A reference to the builder's palette might no longer be
// valid by then.
plat::Template resultRow(Palette palette, plat::Ref<SearchContent> search) {
    return {"result", [palette, search](plat::GameObject& row) {
                plat::RectTransform::of(row).setSizeDelta({0, rowHeight});
                plat::GameObject& slider = Widgets::stretched(row, "slider");
                plat::GameObject& view = Widgets::stretched(slider, "Button view");
                Widgets::fill(view, palette.surface, 24, true);
                view.add<ImageVisibilityInScrollView>(); // rows out of sight draw no background
                Controls::onTap(view.add<plat::Button>(), [search] {
                    if (search)
                        search->onListItemSelection();
                });
                // Insets run left, bottom, right, top. In a row of 168 the content text lies from
                // 56 to 156 above the bottom edge and the folder name from 12 to 56, so the two
                // meet without overlapping. The 140 on the right keeps both clear of the icons,
                // which end 72 from that edge.
                auto& content = Widgets::addLabel(Widgets::stretched(slider, "Text content", {32, 56, 140, 12}), 44,
                                                  palette.textPrimary);
                content.wordWrap = false;
                auto& folder = Widgets::addLabel(Widgets::stretched(slider, "Text folder name", {32, 12, 140, 112}),
                                                 30, palette.textPrimary);
                folder.wordWrap = false;
                plat::GameObject& icons = Widgets::placed(slider, "icons", {1, 0.5f}, {-24, 0}, {48, 156});
                // Bookmark in the bookmark's gold, memo in the accent, photo as a small square.
                const std::tuple<const char*, plat::Color, float> marks[] = {
                    {"Image bookmarked", {1, 0.8299755f, 0.3160377f, 1}, 18},
                    {"Image comment", palette.accent, 18},
                    {"Image photo", palette.textSecondary, 6}};
                // The marks go down the strip in steps of 50: at 8, 58 and 108 below its top. The
                // last one ends at 144, inside the strip's 156. A fourth would not fit without a
                // taller strip.
                for (int i = 0; i < 3; ++i) {
                    const auto& [name, colour, radius] = marks[i];
                    Widgets::fill(Widgets::placed(icons, name, {0.5f, 1}, {0, -8 - 50.f * float(i)}, {36, 36}), colour,
                                  radius);
                }
            }};
}

// Template of one folder in the filter menu: its name and a switch. It makes its own Widgets when
// it runs, because the one passed to build() may be gone by then; the texts come from
// runTimeTexts, which lasts as long as the program.
plat::Template filterRow(Palette palette) {
    return {"filter", [palette](plat::GameObject& row) {
                const Widgets widgets(runTimeTexts, palette);
                plat::RectTransform::of(row).setSizeDelta({0, filterRowHeight});
                plat::Image& background = Widgets::fill(row, palette.surfaceVariant, 24);
                auto& name = Widgets::addLabel(Widgets::stretched(row, "Text", {32, 0, 200, 0}), 40,
                                               palette.textPrimary);
                name.wordWrap = false;
                // The palette's field is passed, not a colour, so the background can be looked up
                // again in another palette.
                Widgets::followLook(row, background, &Palette::surfaceVariant, {&name});
                // On until switched off: a folder without a stored choice is searched.
                widgets.switchToggle(row, "Button switch", "", {1, 0.5f}, {-32, 0})
                    .setStateImmediate(SwitchToggle::State::On);
            }};
}

} // namespace

PanelFade& SearchPanelBuilder::build(plat::GameObject& panels, const Widgets& widgets) {
    const Palette& palette = widgets.palette();
    PanelFade& fade = widgets.panel(panels, "Panel search", "ui_search", false);
    Controls::onTap(widgets.iconButton(Widgets::titleBar(fade), "Button close", Widgets::Icon::Close,
                                       palette.surface, {1, 0.5f}, {-24, 0}),
                    Controls::panelSwitch(&PanelManager::closeSearchPanel));
    plat::GameObject& column = Widgets::column(fade.gameObject());
    plat::InputField& input = widgets.inputField(column, "InputField search", "ui_searchPlaceholder", {0, 0});
    // Added before any control is wired, since the input, the mode buttons, the filter button and
    // the result template all hold the reference made from it.
    SearchContent& search = fade.gameObject().add<SearchContent>();
    const plat::Ref<SearchContent> ref = &search;
    input.onValueChanged.subscribe(&search, [ref](const std::string&) {
        if (ref)
            ref->onSearchTermChange();
    });

    plat::GameObject& modes =
        Widgets::placed(column, "Modes", {0.5f, 1}, {0, -modesTop}, {Widgets::columnWidth, modeHeight});
    const char* keys[] = {"searchAll", "searchFront", "searchBack", "searchComment"};
    // Four buttons share the column's width with three gaps of 16. Button 3 starts at 3 *
    // (modeWidth + 16) and so ends at 4 * modeWidth + 48, exactly the column's width.
    const float modeWidth = (Widgets::columnWidth - 3 * 16) / 4;
    for (int m = 0; m < 4; ++m) {
        plat::GameObject& button = Widgets::placed(modes, std::string("Button ") + keys[m], {0, 0.5f},
                                                   {(modeWidth + 16) * float(m), 0}, {modeWidth, modeHeight});
        Widgets::fill(button, palette.surfaceVariant, modeHeight / 2, true);
        widgets.label(Widgets::stretched(button, "Text", {12, 0, 12, 0}), keys[m], 36, palette.textPrimary,
                      plat::TextAnchor::MiddleCenter);
        Controls::onTap(button.add<plat::Button>(), [ref, m] {
            if (ref)
                ref->onModeChange(m);
        });
        // Appended in the order of keys, so buttonObjects[m] is the button that calls
        // onModeChange(m). Reordering keys changes what each number means to the SearchContent.
        search.buttonObjects.emplace_back(&button);
    }

    plat::GameObject& options =
        Widgets::placed(column, "Options", {0.5f, 1}, {0, -optionsTop}, {Widgets::columnWidth, modeHeight});
    widgets.label(Widgets::placed(options, "Text case", {0, 0.5f}, {0, 0}, {320, modeHeight}), "ui_caseSensitive", 36,
                  palette.textPrimary);
    search.caseSensitiveSwitch = &widgets.switchToggle(options, "Switch case", std::string(SearchContent::CASE_SENSITIVE_KEY),
                                                       {0, 0.5f}, {340, 0});
    plat::Button& filters = widgets.textButton(options, "Button filters", "ui_searchFolders",
                                               Widgets::ButtonStyle::Tonal, {1, 0.5f}, {0, 0}, {420, modeHeight});
    Controls::onTap(filters, [ref] {
        if (ref)
            ref->toggleDropDownMenu();
    });
    // Fits between the options and the results: 288 + 96 + 16 puts it at 400, and its height of 56
    // ends it at 456, 8 above the results at 464.
    plat::Label& mode = Widgets::addLabel(
        Widgets::placed(column, "Text mode", {0, 1}, {0, -(optionsTop + modeHeight + 16)}, {600, 56}), 32,
        palette.textSecondary);

    plat::GameObject& results = listView(column, resultsTop, palette.background);
    // Made after the results, so it is drawn over them, and its filled background takes presses
    // that would otherwise reach the rows behind. It starts 8 below the options row, which leaves
    // the button that toggles it free to be tapped again.
    plat::GameObject& menu = Widgets::stretched(column, "Folder filter", {0, 0, 0, optionsTop + modeHeight + 8});
    Widgets::fill(menu, palette.background, 24, true);
    plat::GameObject& filterRows = listView(menu, 0, palette.background);
    menu.setActive(false);

    search.input = &input;
    search.rowParent = &results;
    // The template goes with rowParent: rows made from it size only their height, and their width
    // is left to the list they are put into.
    search.cloner = resultRow(palette, ref);
    search.modeLabel = &mode;
    plat::GameObject& noMatch =
        Widgets::placed(column, "Text no match", {0.5f, 1}, {0, -(resultsTop + 48)}, {Widgets::columnWidth, 160});
    widgets.label(noMatch, "ui_searchNoMatch", 40, palette.textSecondary, plat::TextAnchor::MiddleCenter);
    noMatch.setActive(false);
    search.noMatchNote = &noMatch;
    search.dropdownMenu = &menu;
    search.filtersButton = &filters.gameObject();
    search.folderSearchFilterCloner = filterRow(palette);
    search.folderSearchFilterParent = &filterRows;
    return fade;
}

} // namespace vendrel
