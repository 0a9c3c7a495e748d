// ImageVisibilityInScrollView: the corner test, every frame.
#include "library/ImageVisibilityInScrollView.h"

#include "platform/gui/Image.h"
#include "platform/gui/Rect.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/ScrollRect.h"
#include "platform/scene/GameObject.h"

namespace vendrel {

// Switches an image on or off each frame by testing its world corners against the viewport of the
// enclosing scroll view.
bool ImageVisibilityInScrollView::overlaps(const std::array<plat::Vec3, 4>& image,
                                           const std::array<plat::Vec3, 4>& viewport) {
    // Corners 0 and 2 are opposite, so (10, 20) and (110, 220) give a band 100 wide and 200 high.
    const plat::Rect band{viewport[0].x, viewport[0].y, viewport[2].x - viewport[0].x, viewport[2].y - viewport[0].y};
    for (const plat::Vec3& corner : image)
        if (band.contains({corner.x, corner.y}))
            return true;
    return false;
}

void ImageVisibilityInScrollView::start() {
    rectTransform = &plat::RectTransform::of(gameObject());
    imageComponent = gameObject().get<plat::Image>();
    if (const auto* scroll = gameObject().getInParent<plat::ScrollRect>())
        viewportRectTransform = &scroll->viewRect();
}

void ImageVisibilityInScrollView::update() {
    // Disables the image component, not its object, so this update keeps running and can enable it
    // again.
    if (rectTransform && viewportRectTransform && imageComponent)
        imageComponent->setEnabled(overlaps(rectTransform->getWorldCorners(), viewportRectTransform->getWorldCorners()));
}

} // namespace vendrel
