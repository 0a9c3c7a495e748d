// scene/DesktopKeys.h — the keys a desktop user expects, mapped onto what taps and swipes already do.
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace plat {
class GameObject;
class InputField;
} // namespace plat

namespace vendrel {

// On the canvas. Each frame it finds the front-most open thing (a dialog, the message box, a sheet, a pop-out menu
// or a panel with input) and, by the keys pressed:
// - Escape closes it: a dialog says no, a sheet or menu closes, a panel taps its own back or close button; the
//   folder list, which has neither, stays;
// - Enter taps a dialog's main action (the right-most of its bottom row), unless a field of it takes Enter itself;
// - Tab moves the caret to the next field of it (Shift is not told apart: the order wraps around);
// - Left and Right move the card viewer (or its full-screen view) to the previous and next card, and Space turns
//   the card, while no field is being edited.
// When a new thing comes to the front holding text fields, the caret goes into its first field.
class DesktopKeys : public plat::Component {
protected:
    void update() override;

private:
    plat::GameObject* frontmost() const;
    void escape(plat::GameObject& target);
    void enter(plat::GameObject& target);
    void moveToNextField(plat::GameObject& target);
    void viewerKeys(plat::GameObject& target);

    plat::Ref<plat::GameObject> lastFront_;
};

} // namespace vendrel
