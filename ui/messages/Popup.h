// ui/messages/Popup.h — a dialog (a confirmation, a notice, a request in progress) that pops in and reports its yes button.
#pragma once
#include <functional>
#include <string>

#include "platform/gui/Label.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"
#include "ui/animation/PopIn.h"

namespace vendrel {

class Popup : public plat::Component {
public:
    // Scene or template values.
    plat::Ref<plat::GameObject> panel;          // the dialog's root, active while shown
    plat::Ref<plat::GameObject> panelContainer; // the box that pops in
    plat::Ref<plat::Label> titleLabel;          // optional, rich text
    plat::Ref<plat::Label> messageLabel;        // optional
    bool destroyOnClose = false;                // for dialogs made at run time from a template

    plat::Event<> ON_CONFIRM; // the yes button

    // Shows the dialog and pops its box in again, whatever it was doing.
    void show();
    // Hides the dialog, or destroys its object when destroyOnClose.
    void close();
    void onYes(); // ON_CONFIRM, then close
    void onNo();

    void setTitle(const std::string& text); // also logged; ignored without a title label
    // Shows the dialog with these texts; its yes button then runs `onConfirm` once. Closing it any other way, or
    // asking again, drops the action, so a shared dialog never runs an earlier question's answer.
    void ask(const std::string& title, const std::string& message, std::function<void()> onConfirm);
    void setMessage(const std::string& text); // ignored without a message label

private:
    PopIn popIn_;
    std::function<void()> pending_; // the answer to the question asked last, until the dialog closes
};

} // namespace vendrel
