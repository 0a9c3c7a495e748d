// CardImagePreview: the card editor's small thumbnail of one side's photo, placed as its photo settings text says.
#pragma once
#include <string>

#include "platform/gui/Image.h"
#include "platform/gui/RectTransform.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace vendrel {

class CardImagePreview : public plat::Component {
public:
    plat::Ref<plat::Image> image;                 // the own object's, taken at creation
    plat::Ref<plat::RectTransform> rectTransform; // likewise

    // Empty: no photo (the image is off). Otherwise the photo, or its placeholder, in its placement.
    void setImagePreview(const std::string& photoData);

protected:
    void awake() override;
};

} // namespace vendrel
