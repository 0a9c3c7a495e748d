// ui/messages/HeightFit.h — a box that holds a list keeps inside a window shorter than the box.
#pragma once
#include "platform/scene/Component.h"

namespace vendrel {

// On a box of fixed size whose contents follow its edges (a title at its top, a list filling the rest): in a parent
// shorter than the box plus `margin` above and below, the box takes the parent's height less the margins, and its
// list shows fewer rows; in a taller one it keeps the height it was built with.
class HeightFit : public plat::Component {
public:
    float margin = 32; // canvas units kept free above and below

protected:
    void start() override;
    void update() override;

private:
    float height_ = 0; // as built
};

} // namespace vendrel
