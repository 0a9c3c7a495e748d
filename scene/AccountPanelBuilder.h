// AccountPanelBuilder: the account panel: its sign-in, sign-up and sync forms, its dialogs, and the cloud
// client's components on "core" that they drive.
#pragma once
#include "platform/scene/Ref.h"

namespace plat {
class GameObject;
}

namespace vendrel {

class PanelFade;
class Popup;
class Widgets;

class AccountPanelBuilder {
public:
    // "Panel account": "Title bar/Button back" opens the folders. Inside "Content": "Sign in" (with "InputField
    // email", "InputField password", "Button sign in", "Button forgot password", "Button sign up"), "Sign up"
    // (likewise, "Button sign up" submits and "Button sign in" goes back) and "Sync" ("Text account email",
    // "Text upload time", "Button upload", "Text download time", "Button download", "Button sign out", "Button
    // delete account"). The deletion views and the dialogs lie over it; the are-you-sure question of the sync is
    // "Canvas/Popup are you sure". Hidden at start. Adds CloudPush, CloudPushImages, AccountPanel and
    // SignupPasswordConfirm to "core"; `connecting` is the shared dialog shown while a request runs.
    static PanelFade& build(plat::GameObject& panels, const Widgets& widgets, const plat::Ref<Popup>& connecting);
};

} // namespace vendrel
