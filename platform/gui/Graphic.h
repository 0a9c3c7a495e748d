// Graphic: the base of what an object draws (image, raw image, label): a colour, and whether it takes pointer hits.
#pragma once
#include "platform/gui/Color.h"
#include "platform/gui/RectTransform.h"
#include "platform/scene/Component.h"

namespace plat {

// One graphic per object. A disabled graphic is neither drawn nor hit.
class Graphic : public Component {
public:
    Color color;
    bool raycastTarget = true; // the event system may hit it (its alpha plays no part)

    RectTransform& rectTransform() const { return RectTransform::of(gameObject()); }
    // Its size along an axis for a layout group that sets its children's sizes; negative when it has none.
    virtual float preferredSize(RectTransform::Axis axis) const;

protected:
    // Overrides call these first.
    void awake() override;
    void onDestroy() override;
};

} // namespace plat
