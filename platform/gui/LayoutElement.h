// LayoutElement: an object's own say in its parent layout group: a preferred size, or staying out of the layout.
#pragma once
#include "platform/scene/Component.h"

namespace plat {

class LayoutElement : public Component {
public:
    float preferredWidth = -1, preferredHeight = -1; // negative: not given
    bool ignoreLayout = false;                       // the group neither places nor counts it

protected:
    void awake() override;
    void onDestroy() override;
};

} // namespace plat
