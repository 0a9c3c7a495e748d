// ui/Popup.h — a dialog (a confirmation, a notice, a request in progress) that pops in and reports its yes button.
#pragma once
#include <string>

#include "platform/gui/Label.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"
#include "ui/PopIn.h"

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

    void setTitle(const std::string& text);   // also logged; ignored without a title label
    void setMessage(const std::string& text); // ignored without a message label

private:
    PopIn popIn_;
};

} // namespace vendrel
