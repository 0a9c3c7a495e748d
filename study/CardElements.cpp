// CardElements: the two faces of a viewer card view.
#include "study/CardElements.h"

#include "media/FileBrowserImageLoader.h"
#include "platform/scene/GameObject.h"

namespace vendrel {

// Prepares both faces at wake-up, then routes the memo and photo settings to the right label or
// face. A face needs its loader before a photo URI is set, since CardFaceView looks it up on the
// photo image's own object.
void CardElements::awake() {
    for (CardFaceView* face : {&front, &back}) {
        if (!face->photoImage)
            continue;
        plat::GameObject& photo = face->photoImage->gameObject();
        // A loader already on the object is kept, which avoids adding a second one.
        if (!photo.get<FileBrowserImageLoader>())
            photo.add<FileBrowserImageLoader>();
        face->photoImage->setEnabled(false);
    }
}

void CardElements::setComment(std::string_view value) {
    CardFaceView::setLabelText(cardCommentLabel.get(), value, true);
}

std::string CardElements::comment() const {
    return cardCommentLabel ? cardCommentLabel->storedText() : "";
}

void CardElements::setImageFromSettings(std::string_view settings, std::string_view frontOrBack) {
    if (frontOrBack == "front")
        front.setImageFromSettings(settings);
    else if (frontOrBack == "back")
        back.setImageFromSettings(settings);
}

} // namespace vendrel
