// ui/messages/DialogFit.h — keeps a dialog usable in a window shorter than the dialog.
#pragma once
#include <vector>

#include "platform/gui/Image.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace plat {
class RectTransform;
class ScrollRect;
} // namespace plat

namespace vendrel {

// On a dialog's box, whose parent (the full-window backdrop) scrolls it with a ScrollRect. A box taller than the
// window then scrolls as a whole, and its row of actions (the children anchored to its bottom edge: Save, Close,
// OK...) stays at the window's bottom on a bar of the box's colour, so the actions are always in reach while the
// body scrolls under them. Each opening shows the box from its top.
class DialogFit : public plat::Component {
protected:
    void start() override;
    void onEnable() override;
    void update() override;

private:
    struct Action {
        plat::Ref<plat::GameObject> object;
        float y = 0; // where the builder put it
    };
    plat::ScrollRect* scroll() const;
    void findActions();
    void place();

    std::vector<Action> actions_;
    plat::Ref<plat::GameObject> bar_;
    plat::Ref<plat::Image> barImage_;
    float barHeight_ = 0;
    int pinFrames_ = 0;
    bool started_ = false, popping_ = false;
};

} // namespace vendrel
