// SearchPanelBuilder: the objects of the search panel and what its controls call.
#include "scene/SearchPanelBuilder.h"

#include "platform/gui/Button.h"
#include "scene/Controls.h"
#include "scene/Widgets.h"
#include "ui/PanelFade.h"
#include "ui/PanelManager.h"

namespace vendrel {

PanelFade& SearchPanelBuilder::build(plat::GameObject& panels, const Widgets& widgets) {
    PanelFade& fade = widgets.panel(panels, "Panel search", "ui_search", false);
    Controls::onTap(widgets.iconButton(Widgets::titleBar(fade), "Button close", Widgets::Icon::Close,
                                       widgets.palette().surface, {1, 0.5f}, {-24, 0}),
                    Controls::panelSwitch(&PanelManager::closeSearchPanel));
    widgets.inputField(Widgets::column(fade.gameObject()), "InputField search", "ui_searchPlaceholder",
                       {0, -Widgets::margin});
    return fade;
}

} // namespace vendrel
