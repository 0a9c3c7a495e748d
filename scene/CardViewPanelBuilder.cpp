// CardViewPanelBuilder: the objects of the card viewer's panel and what its controls call.
#include "scene/CardViewPanelBuilder.h"

#include "platform/gui/Button.h"
#include "scene/Controls.h"
#include "scene/Widgets.h"
#include "ui/PanelFade.h"
#include "ui/PanelManager.h"

namespace vendrel {

PanelFade& CardViewPanelBuilder::build(plat::GameObject& panels, const Widgets& widgets) {
    PanelFade& fade = widgets.panel(panels, "Panel card view", "ui_cardViewer", false);
    plat::GameObject& bar = Widgets::titleBar(fade);
    const plat::Color barColour = widgets.palette().surface;
    Controls::onTap(widgets.iconButton(bar, "Button back", Widgets::Icon::Back, barColour, {0, 0.5f}, {24, 0}),
                    Controls::panelSwitch(&PanelManager::openFolders));
    Controls::onTap(widgets.iconButton(bar, "Button add", Widgets::Icon::Add, barColour, {1, 0.5f}, {-24, 0}),
                    Controls::panelSwitch(&PanelManager::openCardEdit));

    // The card: a tall rounded face in the middle of the space below the bar.
    plat::GameObject& content = Widgets::column(fade.gameObject());
    plat::GameObject& card = Widgets::stretched(content, "Card", {0, 2 * Widgets::margin, 0, 2 * Widgets::margin});
    Widgets::fill(card, widgets.palette().surface, 48, true);
    return fade;
}

} // namespace vendrel
