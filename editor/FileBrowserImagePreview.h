// FileBrowserImagePreview: the photo browser's large preview of a card side's photo, placed by one-finger moves,
// two-finger pinches and twists, the wheel, and the zoom and turn sliders; holds the placement the browser writes.
#pragma once
#include <memory>
#include <string>

#include "editor/MoveWithTwoFingers.h"
#include "platform/gui/Image.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/Slider.h"
#include "platform/gui/Sprite.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace vendrel {

// The image, this component and the gesture share one object whose frame is centred in its parent, so its local
// position and its anchored position agree.
class FileBrowserImagePreview : public plat::Component {
public:
    static constexpr float MAX_SCALE = 4.0f;
    static constexpr float neutralScaleSlider = 0.25f, neutralRotationSlider = 0.5f;

    // Scene values.
    plat::Ref<plat::Image> image;
    plat::Ref<plat::RectTransform> rectTransform; // the image's; its size is the frame size
    plat::Ref<MoveWithTwoFingers> moveWithTwoFingers;
    plat::Ref<plat::Slider> sliderScale;    // scale = value x MAX_SCALE
    plat::Ref<plat::Slider> sliderRotation; // rotation = value x 360 - 180

    float percentageX = 0, percentageY = 0;
    std::string spriteName; // empty: no photo
    float imageScale = 1;
    float imageRotation = 0;

    // The photo and placement of the side the viewer's card view A shows.
    void beginImagePreview();
    // Shows another photo; the placement stays.
    void setSprite(std::shared_ptr<plat::Sprite> sprite, const std::string& name);
    std::shared_ptr<plat::Sprite> sprite() const { return image ? image->sprite : nullptr; }
    void removeImage();

    void onScaleUpdate(const plat::Slider& s);
    void onRotationUpdate(const plat::Slider& s);
    void resetCenter();
    void resetScale();
    void resetRotation();
    void resetSettings();

    // The slider positions a placement maps to.
    static float scaleSliderFor(float scale);
    static float rotationSliderFor(float degrees);
    // Rounded to 2 decimals, halves to even, as the sliders store their values.
    static float round2(float value);

protected:
    void awake() override;

private:
    void onImageMoveUpdate(MoveWithTwoFingers& m);
    void onImageScaleUpdate(MoveWithTwoFingers& m);
    void onImageRotationUpdate(MoveWithTwoFingers& m);
    void onPinchUp(MoveWithTwoFingers& m);
    void showPhoto(std::shared_ptr<plat::Sprite> sprite);
    void setSliders(float scale, float rotation);
    void syncGesture();
};

} // namespace vendrel
