// ScrollViewItemHighlight: the drop marker of the card and folder drags: a line above, a box in, or a line below.
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace vendrel {

class ScrollViewItemHighlight : public plat::Component {
public:
    enum class Mode { None = 0, Above = 1, In = 2, Below = 3 };

    plat::Ref<plat::GameObject> highlight; // scene value: has "Image top", "Image middle", "Image bottom"

    Mode mode() const { return mode_; }
    void setMode(Mode mode);
    // Makes the marker fill `parent` (or go back under it while idle).
    void setParent(plat::GameObject& parent);

protected:
    void start() override;

private:
    Mode mode_ = Mode::None;
};

} // namespace vendrel
