// OverlaysBuilder: what shows over the panels: the confirmation popup, the message box and the floating messages.
#pragma once

namespace plat {
class GameObject;
}

namespace vendrel {

class ErrorMessageUI;
class Popup;
class UIMessagePool;
class Widgets;

class OverlaysBuilder {
public:
    // "Popup confirm": its "panel" (hidden at start) dims the screen and holds "container" with "Text title",
    // "Text message", "Button no" and "Button yes".
    static Popup& buildConfirmPopup(plat::GameObject& canvas, const Widgets& widgets,
                                    const char* name = "Popup confirm");
    // An empty dialog under `parent`: its "panel" (hidden at start) dims the screen and holds the "container" box
    // of that height, which the caller fills.
    static Popup& buildDialog(plat::GameObject& parent, const char* name, float height, const Widgets& widgets);
    static constexpr float dialogWidth = 880, dialogPadding = 56;
    // "Popup connecting": a dialog with "Text message" saying a request is on its way, and no buttons.
    static Popup& buildConnectingPopup(plat::GameObject& canvas, const Widgets& widgets);
    // "Message box": "container" with "Text message", "Text number" and "Button close"; it hides itself at start.
    static ErrorMessageUI& buildMessageBox(plat::GameObject& canvas, const Widgets& widgets);
    // "Floating messages": the pool of short messages, each a "Floating message" pill with its "Text".
    static UIMessagePool& buildFloatingMessages(plat::GameObject& canvas);
};

} // namespace vendrel
