// MultiStudyPanelBuilder: the objects of the multi-folder study panel and what its controls call.
#include "scene/MultiStudyPanelBuilder.h"

#include "platform/gui/Button.h"
#include "scene/Controls.h"
#include "scene/Widgets.h"
#include "ui/PanelFade.h"
#include "ui/PanelManager.h"

namespace vendrel {

PanelFade& MultiStudyPanelBuilder::build(plat::GameObject& panels, const Widgets& widgets) {
    PanelFade& fade = widgets.panel(panels, "Panel multi study", "ui_multiStudy", false);
    Controls::onTap(widgets.iconButton(Widgets::titleBar(fade), "Button back", Widgets::Icon::Back,
                                       widgets.palette().surface, {0, 0.5f}, {24, 0}),
                    Controls::panelSwitch(&PanelManager::closeMultiFolderStudyMode));
    return fade;
}

} // namespace vendrel
