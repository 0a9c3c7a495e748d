// FileBrowserImagePreview: the placement values, the sliders and the gesture kept in step.
#include "editor/FileBrowserImagePreview.h"

#include <algorithm>
#include <cmath>

#include "media/FileBrowserImageLoader.h"
#include "platform/scene/GameObject.h"
#include "study/CardGesture.h"
#include "study/PhotoSettings.h"

namespace vendrel {
namespace {

// The engine's Repeat: t wrapped into [0, length).
float repeat(float t, float length) {
    // The floor makes negative input wrap upwards: repeat(-90, 360) is -90 + 360 = 270. The clamp
    // catches float rounding that would land just outside the range.
    return std::clamp(t - std::floor(t / length) * length, 0.f, length);
}

} // namespace

// Multiplies in double so that the float's own value decides the rounding: 0.125 becomes 12.5,
// then 12, then 0.12, while 0.375 gives 37.5 and then 0.38. The halves follow the current rounding
// mode, which is to even by default.
float FileBrowserImagePreview::round2(float value) {
    return float(std::nearbyint(double(value) * 100) / 100);
}

// Inverse of onScaleUpdate: scale 1 gives 1 / 4 = 0.25, the neutral position. Scales below 0 or
// above MAX_SCALE stop at the slider's ends.
float FileBrowserImagePreview::scaleSliderFor(float scale) {
    return std::clamp(std::clamp(scale, 0.f, MAX_SCALE) / MAX_SCALE, 0.f, 1.f);
}

// Inverse of onRotationUpdate for any angle, wrapped or not. Upright is the middle: 0 - 180 wraps
// to 180, and 180 / 360 = 0.5. An angle of 270 gives 90 / 360 = 0.25, which the handler reads back
// as -90, the same direction.
float FileBrowserImagePreview::rotationSliderFor(float degrees) {
    return std::clamp(repeat(degrees - 180, 360), 0.f, 360.f) / 360;
}

void FileBrowserImagePreview::awake() {
    if (!image)
        image = gameObject().get<plat::Image>();
    // Falls back to this component's own rectangle when there is no image, so the placement code
    // still has something to move.
    if (!rectTransform)
        rectTransform = image ? &plat::RectTransform::of(image->gameObject()) : &plat::RectTransform::of(gameObject());
    if (!moveWithTwoFingers)
        return;
    moveWithTwoFingers->ON_MOVE.subscribe(this, &FileBrowserImagePreview::onImageMoveUpdate);
    moveWithTwoFingers->ON_ROTATE.subscribe(this, &FileBrowserImagePreview::onImageRotationUpdate);
    moveWithTwoFingers->ON_SCALE.subscribe(this, &FileBrowserImagePreview::onImageScaleUpdate);
    moveWithTwoFingers->ON_PINCH_UP.subscribe(this, &FileBrowserImagePreview::onPinchUp);
    moveWithTwoFingers->ON_RESET.subscribe(this, [this](MoveWithTwoFingers&) { resetSettings(); });
}

void FileBrowserImagePreview::showPhoto(std::shared_ptr<plat::Sprite> sprite) {
    if (!image)
        return;
    // The test has to come before the move on the next line, which leaves the parameter empty.
    image->setEnabled(sprite != nullptr);
    image->sprite = std::move(sprite);
}

// Setting a slider can run onScaleUpdate or onRotationUpdate, which overwrite imageScale,
// imageRotation and the rectangle with rounded values. Callers that need exact values must write
// them after this call.
void FileBrowserImagePreview::setSliders(float scale, float rotation) {
    if (sliderScale)
        sliderScale->setValue(scale);
    if (sliderRotation)
        sliderRotation->setValue(rotation);
}

// The gesture goes on from the placement shown, so a pinch after a reset starts from scale 1 and upright.
void FileBrowserImagePreview::syncGesture() {
    if (!moveWithTwoFingers)
        return;
    moveWithTwoFingers->percentageX = percentageX;
    moveWithTwoFingers->percentageY = percentageY;
    moveWithTwoFingers->currentScale = imageScale;
    moveWithTwoFingers->currentRotation = imageRotation;
}

void FileBrowserImagePreview::beginImagePreview() {
    const std::string settings = CardGesture::instance ? CardGesture::instance->getCardPhotoSettings() : "";
    if (settings.empty()) {
        removeImage();
        return;
    }
    const PhotoSettings photo = PhotoSettings::read(settings);
    if (image) {
        FileBrowserImageLoader* loader = image->gameObject().get<FileBrowserImageLoader>();
        if (!loader)
            loader = &image->gameObject().add<FileBrowserImageLoader>();
        // Set before loadSprite, which hands its picture to this reference and drops it when the
        // reference is unset.
        loader->image = image;
        loader->targetWidth = 512;
        loader->loadSprite(photo.spriteName);
        // A photo that cannot be read may still leave the placeholder sprite here, and then the
        // image stays visible.
        image->setEnabled(image->sprite != nullptr);
    }
    if (rectTransform)
        photo.placeOn(*rectTransform);
    setSliders(scaleSliderFor(photo.imageScale), rotationSliderFor(photo.imageRotation));
    // The fields are stored only after the sliders are set. With a stored scale of 1.234 the
    // slider's handler leaves 1.23 in imageScale, and the assignments below bring back 1.234.
    spriteName = photo.spriteName;
    percentageX = photo.percentageX;
    percentageY = photo.percentageY;
    imageScale = photo.imageScale;
    imageRotation = photo.imageRotation;
    if (rectTransform) // the sliders' handlers rounded what they set; the stored placement is shown as it is
        photo.placeOn(*rectTransform);
    syncGesture();
}

void FileBrowserImagePreview::setSprite(std::shared_ptr<plat::Sprite> sprite, const std::string& name) {
    showPhoto(std::move(sprite));
    spriteName = name;
}

void FileBrowserImagePreview::removeImage() {
    // The loader must clean up while the sprite is still in place. Its cleanup returns early
    // without one and would leave isLoaded set, which can make a later loadSprite do nothing.
    if (image)
        if (auto* loader = image->gameObject().get<FileBrowserImageLoader>())
            loader->cleanup();
    showPhoto(nullptr);
    spriteName.clear();
    percentageX = percentageY = 0;
    imageScale = 1;
    imageRotation = 0;
    if (rectTransform)
        PhotoSettings{}.placeOn(*rectTransform);
    setSliders(neutralScaleSlider, neutralRotationSlider);
    syncGesture();
}

// The rectangle gets the exact scale and the stored value is rounded: a slider at 0.3086 shows
// 1.2344 and keeps 1.23. Depth scale is left alone.
void FileBrowserImagePreview::onScaleUpdate(const plat::Slider& s) {
    const float scale = s.value() * MAX_SCALE;
    if (rectTransform)
        rectTransform->setLocalScale({scale, scale, rectTransform->localScale().z});
    imageScale = round2(scale);
    if (moveWithTwoFingers)
        moveWithTwoFingers->currentScale = imageScale;
}

// Unlike the scale, the angle is rounded before it is shown, so rectangle, field and gesture
// agree. A slider at 0.75 gives 270 - 180 = 90 degrees.
void FileBrowserImagePreview::onRotationUpdate(const plat::Slider& s) {
    const float degrees = round2(s.value() * 360 - 180);
    if (rectTransform)
        rectTransform->setLocalEulerAngles({0, 0, degrees});
    imageRotation = degrees;
    if (moveWithTwoFingers)
        moveWithTwoFingers->currentRotation = degrees;
}

void FileBrowserImagePreview::onImageMoveUpdate(MoveWithTwoFingers& m) {
    percentageX = m.percentageX;
    percentageY = m.percentageY;
}

// The sliders are not moved during a pinch; onPinchUp brings them into line once it ends.
void FileBrowserImagePreview::onImageScaleUpdate(MoveWithTwoFingers& m) {
    imageScale = m.currentScale;
}

void FileBrowserImagePreview::onImageRotationUpdate(MoveWithTwoFingers& m) {
    imageRotation = m.currentRotation;
}

void FileBrowserImagePreview::onPinchUp(MoveWithTwoFingers& m) {
    // Brings the angle into 180 to 540 degrees, so that taking off 180 gives the slider's range
    // directly: 30 becomes 210 + 180 = 390, and the slider goes to 210 / 360, about 0.583.
    const float turned = rotationSliderFor(m.currentRotation) * 360 + 180;
    m.currentRotation = turned; // the same angle modulo 360
    setSliders(scaleSliderFor(m.currentScale), (turned - 180) / 360);
}

void FileBrowserImagePreview::resetCenter() {
    if (rectTransform)
        rectTransform->setAnchoredPosition({});
    percentageX = percentageY = 0;
    syncGesture();
}

void FileBrowserImagePreview::resetScale() {
    // The rectangle and the field are set directly, so the reset also works when no slider is
    // assigned.
    if (rectTransform)
        rectTransform->setLocalScale({1, 1, rectTransform->localScale().z});
    imageScale = 1;
    if (sliderScale)
        sliderScale->setValue(neutralScaleSlider);
    syncGesture();
}

void FileBrowserImagePreview::resetRotation() {
    if (rectTransform)
        rectTransform->setLocalEulerAngles({0, 0, 0});
    imageRotation = 0;
    if (sliderRotation)
        sliderRotation->setValue(neutralRotationSlider);
    syncGesture();
}

// Resets the placement only; the photo and spriteName stay, unlike in removeImage.
void FileBrowserImagePreview::resetSettings() {
    resetCenter();
    resetScale();
    resetRotation();
}

} // namespace vendrel
