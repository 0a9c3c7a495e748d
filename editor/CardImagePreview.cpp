// CardImagePreview: showing a photo settings text as a card face does.
#include "editor/CardImagePreview.h"

#include "media/FileBrowserImageLoader.h"
#include "platform/scene/GameObject.h"
#include "study/CardFaceView.h"

namespace vendrel {

void CardImagePreview::awake() {
    image = gameObject().get<plat::Image>();
    rectTransform = &plat::RectTransform::of(gameObject());
    if (!gameObject().get<FileBrowserImageLoader>())
        gameObject().add<FileBrowserImageLoader>();
}

void CardImagePreview::setImagePreview(const std::string& photoData) {
    // The same placement as on the card itself.
    CardFaceView face;
    face.photoImage = image;
    face.setImageFromSettings(photoData);
}

} // namespace vendrel
