// ui/messages/Popup.cpp — showing, closing and confirming a dialog.
#include "ui/messages/Popup.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"

namespace vendrel {

// Shows and hides a dialog and runs the action held for its yes button. ask() stores that action,
// onYes() takes it out, and close() drops whatever is still held.
void Popup::show() {
    if (panel)
        panel->setActive(true);
    if (panelContainer)
        popIn_.play(*panelContainer);
}

void Popup::close() {
    pending_ = nullptr;
    if (panel)
        panel->setActive(false);
    if (destroyOnClose)
        gameObject().destroy();
}

void Popup::onYes() {
    // Taken out before close() clears it; the local also outlives the popup if closing destroys
    // it.
    const std::function<void()> answer = std::move(pending_);
    if (ON_CONFIRM.hasListeners())
        ON_CONFIRM.raise();
    close();
    // Runs last, so the answer can ask a new question without close() dropping it.
    if (answer)
        answer();
}

void Popup::ask(const std::string& title, const std::string& message, std::function<void()> onConfirm) {
    setTitle(title);
    setMessage(message);
    show();
    pending_ = std::move(onConfirm);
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
