// ui/messages/ErrorMessageUI.cpp — finding the box's parts, and showing and hiding it.
#include "ui/messages/ErrorMessageUI.h"

#include "platform/gui/RectTransform.h"
#include "platform/scene/GameObject.h"

namespace vendrel {
namespace {

// Looks up the box's parts by name once at creation; show() then fills them and close() only
// deactivates the panel. A missing container or label stays null and is skipped, so the rest of
// the box still appears.
plat::Label* labelAt(plat::GameObject* container, std::string_view name) {
    plat::GameObject* object = container ? container->find(name) : nullptr;
    return object ? object->get<plat::Label>() : nullptr;
}

} // namespace

void ErrorMessageUI::awake() {
    instance = this;
    panel = &gameObject();
    panelContainer = gameObject().find("container");
    label = labelAt(panelContainer.get(), "Text message");
    errlabel = labelAt(panelContainer.get(), "Text number");
    // Comes after panel is set, since close() goes through it.
    close();
}

void ErrorMessageUI::onDestroy() {
    if (instance == this)
        instance = nullptr;
}

void ErrorMessageUI::show(const std::string& message, const std::string& errorNumber) {
    if (label)
        label->setText(message);
    if (errlabel)
        errlabel->setText(errorNumber);
    panel->setActive(true);
    plat::RectTransform::of(*panel).setLocalScale({1, 1, 1});
    // The last sibling is drawn over the others, so the box covers them.
    panel->setAsLastSibling();
    if (panelContainer)
        popIn_.play(*panelContainer);
}

void ErrorMessageUI::close() {
    panel->setActive(false);
}

} // namespace vendrel
