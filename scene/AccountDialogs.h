// AccountDialogs: the dialogs of the account screen: a title, an optional message, input fields and a row of
// buttons, laid out from the top of the box so every dialog has the same rhythm.
#pragma once
#include <string_view>
#include <vector>

#include "platform/scene/Ref.h"

namespace plat {
class Button;
class GameObject;
class InputField;
} // namespace plat

namespace vendrel {

class Popup;
class Widgets;

class AccountDialogs {
public:
    struct Field {
        const char* name;
        std::string_view placeholderKey;
        bool password;
    };
    struct Dialog {
        plat::GameObject* box = nullptr; // the dialog's "container"
        std::vector<plat::InputField*> fields;
        plat::Button* cancel = nullptr;  // "Button cancel", absent when `cancelKey` is empty
        plat::Button* confirm = nullptr; // "Button ok"
    };

    // A dialog under `parent`, hidden at start: "panel/container" holding "Text title", "Text message" (when a
    // message key is given), the fields, "Button cancel" and "Button ok". Cancel closes the dialog.
    static Dialog build(Popup& popup, std::string_view titleKey, std::string_view messageKey,
                        const std::vector<Field>& fields, std::string_view cancelKey, std::string_view confirmKey,
                        const Widgets& widgets);
    // A view that is switched on and off as a whole (not a popup): a dimmed backdrop `name` with its "container",
    // laid out as above, inactive at start.
    static Dialog buildView(plat::GameObject& parent, const char* name, std::string_view titleKey,
                            std::string_view messageKey, const std::vector<Field>& fields, std::string_view cancelKey,
                            std::string_view confirmKey, const Widgets& widgets);
};

} // namespace vendrel
