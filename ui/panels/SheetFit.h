// ui/panels/SheetFit.h — keeps a bottom sheet whole in a window shorter than the sheet's open height.
#pragma once
#include "platform/scene/Component.h"

namespace vendrel {

// On a bottom sheet (PanelAnimationVertical) spanning its parent's width from the bottom edge. A sheet laid out
// taller than its parent leaves its top, with the handle, the title and the first controls, outside the window; this
// draws the whole sheet smaller so that its open height fits under the parent's top with `topGap` to spare, still
// spanning the full width. In a window tall enough it leaves the sheet at its own size.
class SheetFit : public plat::Component {
public:
    float topGap = 48; // canvas units kept free above the open sheet

protected:
    void update() override;
};

} // namespace vendrel
