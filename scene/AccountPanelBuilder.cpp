// AccountPanelBuilder: the objects of the account panel and what its controls call.
#include "scene/AccountPanelBuilder.h"

#include "platform/gui/Button.h"
#include "platform/gui/InputField.h"
#include "scene/Controls.h"
#include "scene/Widgets.h"
#include "ui/PanelFade.h"
#include "ui/PanelManager.h"

namespace vendrel {

PanelFade& AccountPanelBuilder::build(plat::GameObject& panels, const Widgets& widgets) {
    PanelFade& fade = widgets.panel(panels, "Panel account", "ui_account", false);
    Controls::onTap(widgets.iconButton(Widgets::titleBar(fade), "Button back", Widgets::Icon::Back,
                                       widgets.palette().surface, {0, 0.5f}, {24, 0}),
                    Controls::panelSwitch(&PanelManager::openFolders));

    plat::GameObject& content = Widgets::column(fade.gameObject());
    widgets.inputField(content, "InputField email", "ui_email", {0, -Widgets::margin});
    widgets.inputField(content, "InputField password", "ui_password", {0, -Widgets::margin - 176}).password = true;
    return fade;
}

} // namespace vendrel
