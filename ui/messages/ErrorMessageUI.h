// ui/messages/ErrorMessageUI.h — the app's one message box: a message and a short error-number line, in front of everything.
#pragma once
#include <string>

#include "platform/gui/Label.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "ui/animation/PopIn.h"

namespace vendrel {

// Found at creation: the own object is the panel, its child "container" the box, holding "Text message" and
// "Text number". The box starts hidden.
class ErrorMessageUI : public plat::Component {
public:
    static inline ErrorMessageUI* instance = nullptr;

    plat::Ref<plat::Label> label;    // the message
    plat::Ref<plat::Label> errlabel; // the error number, often empty
    plat::Ref<plat::GameObject> panel;
    plat::Ref<plat::GameObject> panelContainer;

    // Replaces what is shown, brings the box to the front and pops it in again.
    void show(const std::string& message, const std::string& errorNumber);
    void close();

protected:
    void awake() override;
    void onDestroy() override;

private:
    PopIn popIn_;
};

} // namespace vendrel
