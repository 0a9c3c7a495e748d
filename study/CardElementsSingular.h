// CardElementsSingular: fills the one face of a one-faced card view (full-screen overlay, quiz) with a card side.
#pragma once
#include <string>
#include <string_view>

#include "platform/scene/Component.h"
#include "study/CardFaceView.h"

namespace vendrel {

// Its photo image's object carries a photo loader from the scene; this view adds none.
class CardElementsSingular : public plat::Component {
public:
    CardFaceView face;                       // scene settings: the parts of the face
    plat::Ref<plat::Label> cardCommentLabel; // the memo

    void setText(std::string_view value) { face.setText(value); }
    std::string text() const { return face.text(); }
    void setTextColour(plat::Color value);
    void setColour(plat::Color value) { face.setColour(value); }
    plat::Color colour() const { return face.colour(); }
    void setPhotoUri(const std::string& value) { face.setPhotoUri(value); }
    void setPhotoCaption(std::string_view value) { face.setPhotoCaption(value); }
    std::string photoCaption() const { return face.photoCaption(); }
    void setPhotoCaptionColour(plat::Color value);
    // The memo in NFC, keeping its label's font.
    void setComment(std::string_view value) { CardFaceView::setLabelText(cardCommentLabel.get(), value, false); }
    void setImageFromSettings(std::string_view settings) { face.setImageFromSettings(settings); }
};

} // namespace vendrel
