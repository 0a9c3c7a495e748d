// CardFaceView: filling one card face from a card's values.
#include "study/CardFaceView.h"

#include "media/FileBrowserImageLoader.h"
#include "platform/gui/RectTransform.h"
#include "platform/scene/GameObject.h"
#include "platform/text/Unicode.h"
#include "study/PhotoSettings.h"
#include "ui/localisation/FontManager.h"

namespace vendrel {

// Writes a card's values into the labels and images of one face, and reads them back from those
// same parts, keeping no copy of its own. Every part is optional: setters skip a missing one and
// getters return a default. Texts pass through setLabelText for normalising and font choice, while
// photo settings go through setPhotoUri before the rectangle is placed.
void CardFaceView::setLabelText(plat::Label* target, std::string_view value, bool withFont) {
    if (!target)
        return;
    target->setText(plat::Unicode::nfc(value));
    if (withFont && FontManager::instance)
        FontManager::instance->setFont(*target);
}

void CardFaceView::setText(std::string_view value) {
    setLabelText(label.get(), value, true);
}

std::string CardFaceView::text() const {
    return label ? label->storedText() : std::string();
}

void CardFaceView::setColour(plat::Color value) {
    for (plat::Image* image : {captionImage.get(), colorImage.get()})
        if (image)
            image->color = value;
}

// Reads the background only; the caption image gets the same tint in setColour but is not
// consulted.
plat::Color CardFaceView::colour() const {
    return colorImage ? colorImage->color : plat::Color{};
}

void CardFaceView::setPhotoSprite(std::shared_ptr<plat::Sprite> sprite) {
    if (!photoImage)
        return;
    // The null test has to come before the move below, which leaves the parameter empty.
    photoImage->setEnabled(sprite != nullptr);
    photoImage->sprite = std::move(sprite);
}

std::shared_ptr<plat::Sprite> CardFaceView::photoSprite() const {
    return photoImage ? photoImage->sprite : nullptr;
}

void CardFaceView::setPhotoUri(const std::string& value) {
    if (!photoImage)
        return;
    // Looked up on each call, so a loader added after this view was built is still found.
    FileBrowserImageLoader* loader = photoImage->gameObject().get<FileBrowserImageLoader>();
    if (value.empty()) {
        // The loader frees the texture it made; the sprite is dropped in any case.
        if (loader)
            loader->cleanup();
        setPhotoSprite(nullptr);
        return;
    }
    if (loader)
        loader->loadSprite(value);
    // Enabled whether or not a loader was found, undoing an earlier disable by an empty URI.
    photoImage->setEnabled(true);
}

void CardFaceView::setPhotoCaption(std::string_view value) {
    setLabelText(photoLabel.get(), value, true);
    if (captionImage)
        captionImage->setEnabled(!value.empty());
}

std::string CardFaceView::photoCaption() const {
    return photoLabel ? photoLabel->storedText() : std::string();
}

void CardFaceView::setPhotoPosition(plat::Vec2 value) {
    if (photoImage)
        plat::RectTransform::of(photoImage->gameObject()).setAnchoredPosition(value);
}

plat::Vec2 CardFaceView::photoPosition() const {
    return photoImage ? plat::RectTransform::of(photoImage->gameObject()).anchoredPosition() : plat::Vec2{};
}

void CardFaceView::setPhotoScale(plat::Vec2 value) {
    if (photoImage)
        plat::RectTransform::of(photoImage->gameObject()).setLocalScale({value.x, value.y, 0});
}

plat::Vec2 CardFaceView::photoScale() const {
    // Without a photo image the answer is the neutral scale 1, not zero.
    if (!photoImage)
        return {1, 1};
    const plat::Vec3 scale = plat::RectTransform::of(photoImage->gameObject()).localScale();
    return {scale.x, scale.y};
}

void CardFaceView::setImageFromSettings(std::string_view settings) {
    const PhotoSettings photo = PhotoSettings::read(settings);
    // An empty name clears and hides the photo, yet the rectangle is still placed afterwards when
    // a photo image exists.
    setPhotoUri(photo.spriteName);
    if (!photoImage)
        return;
    photo.placeOn(plat::RectTransform::of(photoImage->gameObject()));
}

} // namespace vendrel
