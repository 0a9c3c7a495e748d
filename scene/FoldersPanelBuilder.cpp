// FoldersPanelBuilder: the objects of the folders panel and its menu, and what their controls call.
#include "scene/FoldersPanelBuilder.h"

#include "library/FolderChildList.h"
#include "library/FolderList.h"
#include "library/ListItemInfo.h"
#include "platform/gui/Button.h"
#include "platform/gui/InputField.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/ScrollRect.h"
#include "platform/gui/VerticalLayoutGroup.h"
#include "scene/Controls.h"
#include "scene/Widgets.h"
#include "ui/DarkMode.h"
#include "ui/DarkModeInstantiatable.h"
#include "ui/PanelFade.h"
#include "ui/PanelManager.h"
#include "ui/PopoutMenu.h"
#include "ui/Popup.h"
#include "ui/RtlText.h"
#include "ui/SwitchToggle.h"

namespace vendrel {
namespace {

constexpr float menuWidth = 640, entryHeight = 128, menuPadding = 24;
constexpr float rowHeight = 168, controlsHeight = 144, settingsHeight = 96, controlsGap = 24;

// Follows the look like the panel it sits in, though it is made after the look was applied.
void followLook(plat::GameObject& row, plat::Image& image, std::vector<plat::Ref<plat::Label>> labels) {
    row.add<DarkModeInstantiatable>([&](DarkModeInstantiatable& look) {
        look.images = {&image};
        look.colorLightModeImage = Theme::light.surface;
        look.colorDarkModeImage = Theme::dark.surface;
        look.labels = std::move(labels);
        look.colorLightModeLabel = Theme::light.textPrimary;
        look.colorDarkModeLabel = Theme::dark.textPrimary;
    });
}

// A small count with a glyph before it: a card (upright) or a folder (wide).
plat::Label& count(plat::GameObject& slider, std::string name, float right, plat::Vec2 glyph, const Palette& palette) {
    plat::GameObject& text = Widgets::placed(slider, std::move(name), {1, 0.5f}, {right, 0}, {72, 56});
    plat::Label& label = Widgets::addLabel(text, 36, palette.textPrimary, plat::TextAnchor::MiddleLeft);
    label.wordWrap = false;
    label.bestFit = true; // a count of many digits gets smaller, not longer
    label.minFontSize = 20;
    label.overflow = plat::Label::Overflow::Ellipsis;
    plat::GameObject& icon = Widgets::placed(slider, text.name() + " icon", {1, 0.5f}, {right - 72 - 8, 0}, glyph);
    Widgets::fill(icon, palette.textSecondary, 6);
    return label;
}

// One folder row: the row's tap opens the folder, its arrow expands it; FolderList fills in the rest.
plat::Template rowTemplate(Palette palette) {
    return plat::Template{
        "folder", [palette](plat::GameObject& row) {
            // The list lays rows out by their own height.
            plat::RectTransform::of(row).setSizeDelta({0, rowHeight});
            const plat::Ref<plat::GameObject> self = &row;
            auto& info = row.add<ListItemInfo>();
            const plat::Ref<ListItemInfo> infoRef = &info;
            plat::GameObject& slider = Widgets::stretched(row, "slider");
            plat::Image& background = Widgets::fill(slider, palette.surface, 28, true);
            Controls::onTap(slider.add<plat::Button>(), [infoRef] {
                if (infoRef && library::FolderList::instance)
                    library::FolderList::instance->onSelect(*infoRef);
            });

            plat::GameObject& arrowButton =
                Widgets::placed(slider, "Button drilldown arrow", {0, 0.5f}, {16, 0}, {72, 72});
            Widgets::fill(arrowButton, palette.surfaceVariant, 36, true);
            Controls::onTap(arrowButton.add<plat::Button>(), [self] {
                if (self && library::FolderList::instance)
                    library::FolderList::instance->toggleDrillDown(*self);
            });
            // A chevron pointing right; turned a quarter clockwise it points down at the open rows.
            plat::GameObject& arrow = Widgets::stretched(arrowButton, "Image");
            for (const float side : {1.f, -1.f}) {
                plat::GameObject& bar =
                    Widgets::placed(arrow, side > 0 ? "Upper" : "Lower", {0.5f, 0.5f}, {0, side * 8}, {30, 8});
                Widgets::fill(bar, palette.textSecondary, 4);
                plat::RectTransform::of(bar).setLocalEulerAngles({0, 0, -side * 45});
            }

            plat::GameObject& name = Widgets::stretched(slider, "InputField folder name");
            plat::RectTransform& nameRect = plat::RectTransform::of(name);
            nameRect.setAnchorMin({0, 0.4f});
            nameRect.setOffsetMin({100, 0});
            nameRect.setOffsetMax({-300, 0});
            auto& nameLabel = Widgets::addLabel<RtlText>(Widgets::stretched(name, "Placeholder"), 48,
                                                         palette.textPrimary, plat::TextAnchor::MiddleLeft);
            nameLabel.overflow = plat::Label::Overflow::Ellipsis;

            // Centred on its x, so the left edge of a date lines up with the name of an arrowless row.
            plat::GameObject& created = Widgets::placed(slider, "Text created", {0, 0}, {230, 12}, {260, 56});
            plat::RectTransform::of(created).setPivot({0.5f, 0});
            plat::Label& date = Widgets::addLabel(created, 30, palette.textPrimary, plat::TextAnchor::MiddleLeft);

            plat::Label& cards = count(slider, "Text card amount", -200, {28, 40}, palette);
            plat::Label& folders = count(slider, "Text folder amount", -88, {40, 30}, palette);
            plat::GameObject& share = Widgets::placed(slider, "Button folder share", {1, 0.5f}, {-28, 0}, {36, 36});
            Widgets::fill(share, palette.accent, 18);

            auto& children = row.add<FolderChildList>();
            children.drillDownButton = &arrowButton;
            // One look follower per row: every subscription to the look costs a pass over all the others, and a large
            // library has thousands of rows. So the row's labels share the primary text colour.
            followLook(row, background, {&nameLabel, &date, &cards, &folders});
        }};
}

// A switch at the right of a labelled half of the settings strip.
SwitchToggle& setting(plat::GameObject& strip, const Widgets& widgets, std::string name, std::string_view key,
                      std::string preferenceKey, float anchorX) {
    const float half = Widgets::columnWidth / 2 - controlsGap / 2;
    plat::GameObject& cell = Widgets::placed(strip, name, {anchorX, 0.5f}, {}, {half, settingsHeight});
    widgets.label(Widgets::placed(cell, "Text " + name, {0, 0.5f}, {24, 0}, {half - 180, settingsHeight}), key, 34,
                  widgets.palette().textPrimary);
    return widgets.switchToggle(cell, "Switch " + name, std::move(preferenceKey), {1, 0.5f}, {-16, 0});
}

// The add-folder control, the two display switches and, below them, the scroll view of the folder rows.
library::FolderList& buildList(plat::GameObject& panel, plat::GameObject& column, const Widgets& widgets) {
    auto& folderList = panel.add<library::FolderList>();
    const plat::Ref<library::FolderList> listRef = &folderList;

    plat::InputField& field = widgets.inputField(column, "InputField new folder", "ui_folderName", {0, 0});
    // Pinned to the column's top left, leaving room for the add button at the right.
    plat::RectTransform& fieldRect = plat::RectTransform::of(field.gameObject());
    fieldRect.setAnchorMin({0, 1});
    fieldRect.setAnchorMax({0, 1});
    fieldRect.setPivot({0, 1});
    fieldRect.setSizeDelta({Widgets::columnWidth - 300 - controlsGap, controlsHeight});
    const plat::Ref<plat::InputField> fieldRef = &field;
    plat::Button& add = widgets.textButton(column, "Button add folder", "ui_addFolder", Widgets::ButtonStyle::Filled,
                                           {1, 1}, {0, 0}, {300, controlsHeight});
    const auto addFromField = [listRef, fieldRef] {
        if (!listRef || !fieldRef)
            return;
        const std::string name = fieldRef->text();
        fieldRef->setText({});
        listRef->onAdd(name);
    };
    Controls::onTap(add, addFromField);
    field.onSubmit.subscribe(&field, [addFromField](const std::string&) { addFromField(); }); // Enter adds too

    plat::GameObject& strip = Widgets::placed(column, "Settings", {0.5f, 1}, {0, -(controlsHeight + controlsGap)},
                                              {Widgets::columnWidth, settingsHeight});
    folderList.switchToggleDisplayFolderCreationDate =
        &setting(strip, widgets, "creation date", "ui_showCreationDate",
                 std::string(library::FolderList::DATE_PREFERENCE_KEY), 0);
    folderList.minchoFontToggle = &setting(strip, widgets, "serif font", "ui_serifFont", "minchoFont", 1);

    const float top = controlsHeight + settingsHeight + 2 * controlsGap;
    plat::GameObject& view = Widgets::stretched(column, "Scroll View", {0, 0, 0, top});
    Widgets::fill(view, widgets.palette().background, 0, true); // so a drag on the empty part scrolls too
    plat::ScrollRect& scroll = view.add<plat::ScrollRect>();
    plat::GameObject& viewport = Widgets::stretched(view, "Viewport");
    plat::GameObject& content = Widgets::placed(viewport, "Content", {0.5f, 1}, {}, {0, 0});
    plat::RectTransform& contentRect = plat::RectTransform::of(content);
    contentRect.setAnchorMin({0, 1});
    contentRect.setAnchorMax({1, 1});
    auto& rows = content.add<plat::VerticalLayoutGroup>();
    rows.padding = {0, 0, Widgets::margin, Widgets::margin};
    rows.spacing = 24;
    rows.controlChildWidth = true;
    rows.childForceExpandHeight = false;
    rows.fitHeight = true;
    scroll.viewport = &plat::RectTransform::of(viewport);
    scroll.content = &contentRect;

    folderList.scrollRect = &view;
    folderList.rowParent = &content;
    folderList.cloner = rowTemplate(widgets.palette());
    return folderList;
}

PopoutMenu& buildMenu(plat::GameObject& panel, const Widgets& widgets, plat::Ref<Popup> confirmPopup) {
    plat::GameObject& object = Widgets::stretched(panel, "Menu");
    PopoutMenu& menu = object.add<PopoutMenu>();
    const plat::Ref<PopoutMenu> menuRef = &menu;
    const auto closeMenu = [menuRef] {
        if (menuRef)
            menuRef->closeMenu();
    };

    plat::GameObject& blocker = Widgets::stretched(object, "Image blocker");
    Widgets::fill(blocker, widgets.palette().scrim, 0, true);
    Controls::onTap(blocker.add<plat::Button>(), closeMenu);

    // The card drops from the menu button's corner, so it scales in towards the top left.
    const float height = 4 * entryHeight + 2 * menuPadding;
    plat::GameObject& card =
        Widgets::placed(object, "menu", {0, 1}, {24, -(Widgets::titleBarHeight - 16)}, {menuWidth, height});
    Widgets::fill(card, widgets.palette().surface, 32, true);
    const auto entry = [&](const char* name, const char* key, int row, std::function<void()> action) {
        const plat::Vec2 offset{0, -(menuPadding + entryHeight * float(row))};
        plat::Button& button = widgets.textButton(card, name, key, Widgets::ButtonStyle::Row, {0.5f, 1}, offset,
                                                  {menuWidth - 2 * menuPadding, entryHeight});
        Controls::onTap(button, [closeMenu, action = std::move(action)] {
            closeMenu();
            action();
        });
    };
    entry("Button account", "ui_account", 0, Controls::panelSwitch(&PanelManager::openLogin));
    entry("Button multi study", "ui_multiStudy", 1, Controls::panelSwitch(&PanelManager::openMultiFolderStudyMode));
    entry("Button upload", "ui_upload", 2, [confirmPopup, texts = widgets.texts()] {
        if (!confirmPopup)
            return;
        // Read at the tap, so the popup speaks the language chosen since the scene was built.
        confirmPopup->setTitle(texts.get("ui_upload"));
        confirmPopup->setMessage(texts.get("upload?"));
        confirmPopup->show();
    });
    // The look is a setting people flip back and forth, so its row stays open and the whole row flips the switch.
    plat::Button& darkRow =
        widgets.textButton(card, "Button dark mode", "ui_darkMode", Widgets::ButtonStyle::Row, {0.5f, 1},
                           {0, -(menuPadding + entryHeight * 3)}, {menuWidth - 2 * menuPadding, entryHeight});
    const plat::Ref<SwitchToggle> darkSwitch = &widgets.switchToggle(
        darkRow.gameObject(), "Switch dark mode", std::string(DarkMode::PREFERENCE_KEY), {1, 0.5f}, {-32, 0});
    Controls::onTap(darkRow, [darkSwitch] {
        if (darkSwitch)
            darkSwitch->onToggle();
    });
    return menu;
}

} // namespace

PanelFade& FoldersPanelBuilder::build(plat::GameObject& panels, const Widgets& widgets, plat::Ref<Popup> confirmPopup) {
    PanelFade& fade = widgets.panel(panels, "Panel folders", "ui_folders", true);
    plat::GameObject& panel = fade.gameObject();
    plat::GameObject& bar = Widgets::titleBar(fade);
    const plat::Color barColour = widgets.palette().surface;
    plat::Button& menuButton =
        widgets.iconButton(bar, "Button menu", Widgets::Icon::Menu, barColour, {0, 0.5f}, {24, 0});
    plat::Button& search =
        widgets.iconButton(bar, "Button search", Widgets::Icon::Search, barColour, {1, 0.5f}, {-24, 0});
    Controls::onTap(search, Controls::panelSwitch(&PanelManager::openSearchPanel));

    buildList(panel, Widgets::column(panel), widgets);

    const plat::Ref<PopoutMenu> menu = &buildMenu(panel, widgets, std::move(confirmPopup));
    Controls::onTap(menuButton, [menu] {
        if (menu)
            menu->openMenu();
    });
    return fade;
}

} // namespace vendrel
