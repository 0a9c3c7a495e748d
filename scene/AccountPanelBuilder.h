// AccountPanelBuilder: the account panel: the sign-in fields, and back to the folders.
#pragma once

namespace plat {
class GameObject;
}

namespace vendrel {

class PanelFade;
class Widgets;

class AccountPanelBuilder {
public:
    // "Panel account": "Title bar/Button back" opens the folders; "Content/InputField email" and
    // "Content/InputField password" take the sign-in. Hidden at start.
    static PanelFade& build(plat::GameObject& panels, const Widgets& widgets);
};

} // namespace vendrel
