// CardEditorPanelBuilder: the objects of the card editor's panel and what its controls call.
#include "scene/CardEditorPanelBuilder.h"

#include "platform/gui/Button.h"
#include "platform/gui/InputField.h"
#include "scene/Controls.h"
#include "scene/Widgets.h"
#include "ui/PanelFade.h"
#include "ui/PanelManager.h"

namespace vendrel {

PanelFade& CardEditorPanelBuilder::build(plat::GameObject& panels, const Widgets& widgets) {
    PanelFade& fade = widgets.panel(panels, "Panel card editor", "ui_cardEditor", false);
    plat::GameObject& bar = Widgets::titleBar(fade);
    const plat::Vec2 buttonSize{216, 104};
    Controls::onTap(widgets.textButton(bar, "Button cancel", "ui_cancel", Widgets::ButtonStyle::Tonal, {0, 0.5f},
                                       {Widgets::margin, 0}, buttonSize),
                    Controls::panelSwitch(&PanelManager::closeCardEditor));
    Controls::onTap(widgets.textButton(bar, "Button save", "ui_save", Widgets::ButtonStyle::Filled, {1, 0.5f},
                                       {-Widgets::margin, 0}, buttonSize),
                    Controls::panelSwitch(&PanelManager::closeCardEditor));

    plat::GameObject& content = Widgets::column(fade.gameObject());
    const float step = 144 + 32;
    widgets.inputField(content, "InputField front", "ui_front", {0, -Widgets::margin}).multiLine = true;
    widgets.inputField(content, "InputField back", "ui_back", {0, -Widgets::margin - step}).multiLine = true;
    widgets.inputField(content, "InputField memo", "ui_memo", {0, -Widgets::margin - 2 * step});
    return fade;
}

} // namespace vendrel
