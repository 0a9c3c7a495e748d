// ui/Popup.cpp — showing, closing and confirming a dialog.
#include "ui/Popup.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"

namespace vendrel {

// Switches a dialog's panel on and off and passes on its yes button; both buttons end in close(),
// and unset parts are skipped.
void Popup::show() {
    if (panel)
        panel->setActive(true);
    if (panelContainer)
        popIn_.play(*panelContainer);
}

void Popup::close() {
    if (panel)
        panel->setActive(false);
    if (destroyOnClose)
        gameObject().destroy();
}

void Popup::onYes() {
    // Listeners run before close(), which may destroy this object.
    if (ON_CONFIRM.hasListeners())
        ON_CONFIRM.raise();
    close();
}

void Popup::onNo() {
    close();
}

void Popup::setTitle(const std::string& text) {
    if (!titleLabel)
        return;
    plat::Log::info(text);
    titleLabel->setText(text);
}

void Popup::setMessage(const std::string& text) {
    if (messageLabel)
        messageLabel->setText(text);
}

} // namespace vendrel
