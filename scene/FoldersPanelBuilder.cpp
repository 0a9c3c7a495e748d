// FoldersPanelBuilder: the objects of the folders panel and its menu, and what their controls call.
#include "scene/FoldersPanelBuilder.h"

#include "cloud/CloudPush.h"
#include "cloud/RateApp.h"
#include "cloud/SNSLog.h"
#include "cloud/SharingSNSContent.h"
#include "library/AutoBackup.h"
#include "library/FolderList.h"
#include "library/FolderSpecificSettings.h"
#include "library/ListItemInfo.h"
#include "library/ScrollViewItemDragFolderListView.h"
#include "library/ScrollViewItemHighlight.h"
#include "platform/gui/Button.h"
#include "platform/gui/EventTrigger.h"
#include "platform/gui/InputField.h"
#include "platform/gui/Label.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/ScrollRect.h"
#include "platform/gui/VerticalLayoutGroup.h"
#include "scene/BackupPanelBuilder.h"
#include "scene/Controls.h"
#include "scene/DragParts.h"
#include "scene/FolderSettingsBuilder.h"
#include "scene/Widgets.h"
#include "ui/bridges/WebView.h"
#include "ui/localisation/LocalisationData.h"
#include "ui/localisation/RtlText.h"
#include "ui/messages/UIMessagePool.h"
#include "ui/messages/Popup.h"
#include "ui/panels/PanelFade.h"
#include "ui/panels/PanelManager.h"
#include "ui/panels/PopoutMenu.h"
#include "ui/theme/DarkMode.h"
#include "ui/widgets/SwitchToggle.h"

namespace vendrel {
namespace {

// Seven rows and the padding stay inside a landscape screen (1080 high) below the title bar.
// Nine entries fit under the title bar of a landscape window, 1080 canvas units high.
constexpr float menuWidth = 640, entryHeight = 96, menuPadding = 24;
constexpr float rowHeight = 168, controlsHeight = 144, settingsHeight = 96, controlsGap = 24;

// A small count with a glyph before it: a card (upright) or a folder (wide).
plat::Label& count(plat::GameObject& slider, std::string name, float right, plat::Vec2 glyph, const Palette& palette) {
    // On the row's lower line, beside the date, so the name above has the row's width up to its buttons.
    constexpr float bottom = 12, height = 56;
    plat::GameObject& text = Widgets::placed(slider, std::move(name), {1, 0}, {right, bottom}, {72, height});
    plat::Label& label = Widgets::addLabel(text, 36, palette.textPrimary, plat::TextAnchor::MiddleLeft);
    label.wordWrap = false;
    label.bestFit = true; // a count of many digits gets smaller, not longer
    label.minFontSize = 20;
    label.overflow = plat::Label::Overflow::Ellipsis;
    plat::GameObject& icon = Widgets::placed(slider, text.name() + " icon", {1, 0},
                                             {right - 72 - 8, bottom + (height - glyph.y) / 2}, glyph);
    Widgets::fill(icon, palette.textSecondary, 6);
    return label;
}

// What a folder row shows, attached by FolderList to the rows near the viewport (the row itself is a bare
// placeholder with the folder's ListItemInfo): its tap opens the folder, its arrow expands it.
plat::Template rowTemplate(Palette palette, plat::Ref<FolderSpecificSettings> settings,
                           plat::Ref<ScrollViewItemDragFolderListView> drag) {
    return plat::Template{
        "slider", [palette, settings, drag](plat::GameObject& slider) {
            // Content moves from row to row, so the row is looked up at the tap.
            const plat::Ref<plat::GameObject> content = &slider;
            const auto row = [content]() -> plat::GameObject* { return content ? content->parent() : nullptr; };
            plat::Image& background = Widgets::fill(slider, palette.surface, 28, true);
            Controls::onTap(slider.add<plat::Button>(), [row] {
                const plat::GameObject* folderRow = row();
                const auto* info = folderRow ? folderRow->get<ListItemInfo>() : nullptr;
                if (info && library::FolderList::instance)
                    library::FolderList::instance->onSelect(*info);
            });

            plat::GameObject& arrowButton =
                Widgets::placed(slider, "Button drilldown arrow", {0, 0.5f}, {16, 0}, {72, 72});
            Widgets::fill(arrowButton, palette.surfaceVariant, 36, true);
            Controls::onTap(arrowButton.add<plat::Button>(), [row] {
                if (plat::GameObject* folderRow = row(); folderRow && library::FolderList::instance)
                    library::FolderList::instance->toggleDrillDown(*folderRow);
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
            nameRect.setOffsetMax({-204, 0}); // up to the settings button
            auto& nameLabel = Widgets::addLabel<RtlText>(Widgets::stretched(name, "Placeholder"), 48,
                                                         palette.textPrimary, plat::TextAnchor::MiddleLeft);
            nameLabel.overflow = plat::Label::Overflow::Ellipsis;

            // Centred on its x, so the left edge of a date lines up with the name of an arrowless row.
            plat::GameObject& created = Widgets::placed(slider, "Text created", {0, 0}, {230, 12}, {260, 56});
            plat::RectTransform::of(created).setPivot({0.5f, 0});
            plat::Label& date = Widgets::addLabel(created, 30, palette.textPrimary, plat::TextAnchor::MiddleLeft);

            // Spaced so a four-digit count ends before the folder glyph, which ends before the settings button.
            plat::Label& cards = count(slider, "Text card amount", -368, {28, 40}, palette);
            plat::Label& folders = count(slider, "Text folder amount", -236, {40, 30}, palette);
            plat::GameObject& share = Widgets::placed(slider, "Button folder share", {1, 1}, {-16, -16}, {28, 28});
            Widgets::fill(share, palette.accent, 14);

            // Settings ("...") and the drag handle (three bars) at the right end.
            plat::GameObject& more = Widgets::placed(slider, "Button folder settings", {1, 0.5f}, {-112, 0}, {88, 120});
            Widgets::fill(more, {0, 0, 0, 0}, 0, true);
            for (int i = 0; i < 3; ++i)
                Widgets::fill(
                    Widgets::placed(more, "Dot " + std::to_string(i), {0.5f, 0.5f}, {20.f * float(i - 1), 0}, {12, 12}),
                    palette.textSecondary, 6);
            Controls::onTap(more.add<plat::Button>(), [settings, row] {
                if (plat::GameObject* folderRow = row(); settings && folderRow)
                    settings->openFolderSettingsPress(*folderRow);
            });
            plat::GameObject& handle = Widgets::placed(slider, "Button drag handle", {1, 0.5f}, {-16, 0}, {88, 120});
            Widgets::fill(handle, {0, 0, 0, 0}, 0, true);
            for (int i = 0; i < 3; ++i)
                Widgets::fill(Widgets::placed(handle, "Bar " + std::to_string(i), {0.5f, 0.5f},
                                              {0, 18.f - 18.f * float(i)}, {44, 6}),
                              palette.textSecondary, 3);
            auto& trigger = handle.add<plat::EventTrigger>();
            trigger.add(plat::PointerEventType::PointerDown).callback.subscribe([drag](plat::PointerEventData&) {
                if (drag)
                    drag->onDrag();
            });
            trigger.add(plat::PointerEventType::PointerUp).callback.subscribe([drag](plat::PointerEventData&) {
                if (drag)
                    drag->onRelease();
            });

            // The content's labels share one follower and the primary colour.
            Widgets::followLook(slider, background, &Palette::surface, {&nameLabel, &date, &cards, &folders});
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

    // New folders are named in the new-folder popup.
    const plat::Ref<FolderSpecificSettings> settings = &FolderSettingsBuilder::build(panel, widgets);
    Controls::onTap(widgets.textButton(column, "Button add folder", "ui_addFolder", Widgets::ButtonStyle::Filled,
                                       {0.5f, 1}, {0, 0}, {Widgets::columnWidth, controlsHeight}),
                    [settings] {
                        if (settings)
                            settings->openAddFolderOptions();
                    });

    plat::GameObject& strip = Widgets::placed(column, "Settings", {0.5f, 1}, {0, -(controlsHeight + controlsGap)},
                                              {Widgets::columnWidth, settingsHeight});
    folderList.switchToggleDisplayFolderCreationDate =
        &setting(strip, widgets, "creation date", "ui_showCreationDate",
                 std::string(library::FolderList::DATE_PREFERENCE_KEY), 0);
    folderList.minchoFontToggle = &setting(strip, widgets, "serif font", "ui_serifFont", "minchoFont", 1);

    const float top = controlsHeight + settingsHeight + 2 * controlsGap;
    // The background takes hits, so a drag on the empty part scrolls too.
    plat::GameObject& content = Widgets::scrollView(column, {0, 0, 0, top}, widgets.palette().background);
    plat::GameObject& view = *content.parent()->parent();
    Widgets::stackRows(content, 24, Widgets::margin, Widgets::margin);

    auto& drag = view.add<ScrollViewItemDragFolderListView>();
    drag.content = &content;
    drag.scrollViewItemHighlight = &DragParts::dropMarker(panel, widgets.palette());
    drag.markerHome = &drag.scrollViewItemHighlight->gameObject();
    const plat::Ref<ScrollViewItemDragFolderListView> dragRef = &drag;
    const auto zoneCall = [dragRef](void (ScrollViewItemDragFolderListView::*operation)()) {
        return [dragRef, operation] {
            if (dragRef)
                (dragRef.get()->*operation)();
        };
    };
    drag.autoScrollZones = {
        &DragParts::autoScrollZone(view, "Button scroll up", true,
                                   zoneCall(&ScrollViewItemDragFolderListView::startIncreaseVerticlePosition),
                                   zoneCall(&ScrollViewItemDragFolderListView::endAutoScrollVerticlePosition)),
        &DragParts::autoScrollZone(view, "Button scroll down", false,
                                   zoneCall(&ScrollViewItemDragFolderListView::startDecreaseVerticlePosition),
                                   zoneCall(&ScrollViewItemDragFolderListView::endAutoScrollVerticlePosition))};

    folderList.scrollRect = &view;
    folderList.rowParent = &content;
    folderList.cloner = rowTemplate(widgets.palette(), settings, dragRef);
    folderList.rowHeight = rowHeight;
    return folderList;
}

// The app's languages, each in its own name, in two columns; a tap switches every text at once.
PopoutMenu& buildLanguageMenu(plat::GameObject& panel, const Widgets& widgets) {
    static constexpr std::pair<const char*, const char*> languages[] = {
        {"eng", "English"},  {"jpn", "日本語"},   {"kor", "한국어"},      {"vnm", "Tiếng Việt"},
        {"fre", "Français"}, {"ger", "Deutsch"}, {"brz", "Português (Brasil)"}, {"spn", "Español"},
        {"arb", "العربية"},  {"chz", "简体中文"}, {"hnd", "हिन्दी"},       {"itl", "Italiano"}};
    plat::GameObject& object = Widgets::stretched(panel, "Language menu");
    PopoutMenu& menu = object.add<PopoutMenu>();
    const plat::Ref<PopoutMenu> menuRef = &menu;
    plat::GameObject& blocker = Widgets::stretched(object, "Image blocker");
    Widgets::fill(blocker, widgets.palette().scrim, 0, true);
    Controls::onTap(blocker.add<plat::Button>(), [menuRef] {
        if (menuRef)
            menuRef->closeMenu();
    });
    constexpr float columnWidth = 456, rows = std::size(languages) / 2; // two columns fit a 1080-wide canvas
    plat::GameObject& card = Widgets::placed(object, "menu", {0.5f, 0.5f}, {},
                                             {2 * columnWidth + 3 * menuPadding, rows * entryHeight + 2 * menuPadding});
    Widgets::fill(card, widgets.palette().surface, 32, true);
    for (std::size_t i = 0; i < std::size(languages); ++i) {
        const auto [key, name] = languages[i];
        const plat::Vec2 offset{menuPadding + float(i % 2) * (columnWidth + menuPadding),
                                -(menuPadding + entryHeight * float(i / 2))};
        plat::Button& button = widgets.textButton(card, std::string("Button ") + key, "", Widgets::ButtonStyle::Row,
                                                  {0, 1}, offset, {columnWidth, entryHeight});
        if (plat::Label* label = button.gameObject().getInChildren<plat::Label>())
            label->setText(name);
        Controls::onTap(button, [menuRef, language = std::string(key)] {
            if (LocalisationData::instance)
                LocalisationData::instance->setLanguage(language);
            if (menuRef)
                menuRef->closeMenu();
        });
    }
    return menu;
}

// The support page lies on the service's host; without a service there is no page to open.
void openSupportPage(WebView& web) {
    const std::string& service = CloudPush::APP_URL;
    const std::size_t scheme = service.find("://");
    if (scheme == std::string::npos) {
        if (UIMessagePool::instance)
            UIMessagePool::instance->show(LocalisationData::get("ui_helpNeedsService"), {1, 1, 1, 1}, 2.5f);
        return;
    }
    web.url = service.substr(0, service.find('/', scheme + 3)) + WebView::supportPath;
    web.onLoadUrl();
}

PopoutMenu& buildMenu(plat::GameObject& panel, const Widgets& widgets, plat::Ref<Popup> confirmPopup,
                      plat::Ref<AutoBackup> backups) {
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
    const float height = 9 * entryHeight + 2 * menuPadding;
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
    entry("Button upload", "ui_upload", 2,
          [confirmPopup, texts = widgets.texts(), signIn = Controls::panelSwitch(&PanelManager::openLogin)] {
              if (!confirmPopup)
                  return;
              // Read at the tap, so the popup speaks the language chosen since the scene was built. An upload needs
              // an account: signed out, yes opens the account screen on its sign-in form.
              confirmPopup->ask(texts.get("ui_upload"), texts.get("upload?"), [signIn] {
                  if (CloudPush* cloud = CloudPush::instance; cloud && cloud->hasCredentials())
                      cloud->uploadData();
                  else
                      signIn();
              });
          });
    // The look is a setting people flip back and forth, so its row stays open and the whole row flips the switch.
    plat::Button& darkRow =
        widgets.textButton(card, "Button dark mode", "ui_darkMode", Widgets::ButtonStyle::Row, {0.5f, 1},
                           {0, -(menuPadding + entryHeight * 3)}, {menuWidth - 2 * menuPadding, entryHeight});
    constexpr float switchInset = 32;
    SwitchToggle& switchMade = widgets.switchToggle(
        darkRow.gameObject(), "Switch dark mode", std::string(DarkMode::PREFERENCE_KEY), {1, 0.5f}, {-switchInset, 0});
    // The label ends before the switch, so a right-aligned (right-to-left) label does not run under it.
    if (plat::GameObject* text = darkRow.gameObject().find("Text"))
        Widgets::stretch(*text,
                         {44, 0, switchInset + plat::RectTransform::of(switchMade.gameObject()).sizeDelta().x + 16, 0});
    const plat::Ref<SwitchToggle> darkSwitch = &switchMade;
    Controls::onTap(darkRow, [darkSwitch] {
        if (darkSwitch)
            darkSwitch->onToggle();
    });
    entry("Button backups", "ui_backups", 4, [backups] {
        if (backups)
            backups->openPanel();
    });
    entry("Button rate", "ui_rateApp", 5, [] {
        if (RateApp::instance)
            RateApp::instance->showRatingPrompt();
    });
    entry("Button share app", "ui_shareApp", 6, [] {
        if (SharingSNSContent::instance)
            SharingSNSContent::instance->openShareView();
        if (SNSLog::instance)
            SNSLog::instance->sendLog();
    });
    const plat::Ref<PopoutMenu> languages = &buildLanguageMenu(panel, widgets);
    entry("Button language", "ui_language", 7, [languages] {
        if (languages)
            languages->openMenu();
    });
    const plat::Ref<WebView> web = &object.add<WebView>();
    entry("Button help", "ui_help", 8, [web] {
        if (web)
            openSupportPage(*web);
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

    const plat::Ref<AutoBackup> backups = &BackupPanelBuilder::build(panel, widgets);
    const plat::Ref<PopoutMenu> menu = &buildMenu(panel, widgets, std::move(confirmPopup), backups);
    backups->gameObject().setAsLastSibling(); // over the menu it is opened from
    Controls::onTap(menuButton, [menu] {
        if (menu)
            menu->openMenu();
    });
    return fade;
}

} // namespace vendrel
