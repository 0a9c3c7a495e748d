// FoldersPanelBuilder: the objects of the folders panel and its menu, and what their controls call.
#include "scene/FoldersPanelBuilder.h"

#include "platform/gui/Button.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/ScrollRect.h"
#include "platform/gui/VerticalLayoutGroup.h"
#include "scene/Controls.h"
#include "scene/Widgets.h"
#include "ui/DarkMode.h"
#include "ui/PanelFade.h"
#include "ui/PanelManager.h"
#include "ui/PopoutMenu.h"
#include "ui/Popup.h"
#include "ui/SwitchToggle.h"

namespace vendrel {
namespace {

constexpr float menuWidth = 640, entryHeight = 128, menuPadding = 24;

// The scroll view of the folder rows: a viewport over a content that grows with its rows.
void buildList(plat::GameObject& column, const Widgets& widgets) {
    plat::GameObject& view = Widgets::stretched(column, "Scroll View");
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
    entry("Button upload", "ui_upload", 2,
          [confirmPopup, texts = widgets.texts()] {
              if (!confirmPopup)
                  return;
              // Read at the tap, so the popup speaks the language chosen since the scene was built.
              confirmPopup->setTitle(texts.get("ui_upload"));
              confirmPopup->setMessage(texts.get("upload?"));
              confirmPopup->show();
          });
    // The look is a setting people flip back and forth, so its row stays open and the whole row flips the switch.
    plat::Button& darkRow = widgets.textButton(card, "Button dark mode", "ui_darkMode", Widgets::ButtonStyle::Row,
                                               {0.5f, 1}, {0, -(menuPadding + entryHeight * 3)},
                                               {menuWidth - 2 * menuPadding, entryHeight});
    const plat::Ref<SwitchToggle> darkSwitch =
        &widgets.switchToggle(darkRow.gameObject(), "Switch dark mode", std::string(DarkMode::PREFERENCE_KEY),
                              {1, 0.5f}, {-32, 0});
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

    buildList(Widgets::column(panel), widgets);

    const plat::Ref<PopoutMenu> menu = &buildMenu(panel, widgets, std::move(confirmPopup));
    Controls::onTap(menuButton, [menu] {
        if (menu)
            menu->openMenu();
    });
    return fade;
}

} // namespace vendrel
