// ImageVisibilityInScrollView: keeps its image drawn only while the image overlaps the viewport of the scroll view
// that holds it.
#pragma once
#include <array>

#include "platform/gui/Vec3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace plat {
class Image;
class RectTransform;
} // namespace plat

namespace vendrel {

class ImageVisibilityInScrollView : public plat::Component {
public:
    // Whether a corner of the image lies in the viewport, its left and bottom edges inside, right and top outside.
    static bool overlaps(const std::array<plat::Vec3, 4>& image, const std::array<plat::Vec3, 4>& viewport);

protected:
    void start() override;
    void update() override;

private:
    plat::Ref<plat::RectTransform> rectTransform, viewportRectTransform;
    plat::Ref<plat::Image> imageComponent;
};

} // namespace vendrel
