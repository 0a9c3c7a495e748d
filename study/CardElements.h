// CardElements: fills both faces of a viewer card view with a card's texts, colours, photos and memo.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/Component.h"
#include "study/CardFaceView.h"

namespace vendrel {

class CardElements : public plat::Component {
public:
    CardFaceView front, back;                // scene settings: the parts of each face
    plat::Ref<plat::Label> cardCommentLabel; // the memo

    void setFrontText(std::string_view value) { front.setText(value); }
    std::string frontText() const { return front.text(); }
    void setBackText(std::string_view value) { back.setText(value); }
    std::string backText() const { return back.text(); }
    void setFrontColour(plat::Color value) { front.setColour(value); }
    plat::Color frontColour() const { return front.colour(); }
    void setBackColour(plat::Color value) { back.setColour(value); }
    plat::Color backColour() const { return back.colour(); }
    void setFrontPhotoUri(const std::string& value) { front.setPhotoUri(value); }
    void setBackPhotoUri(const std::string& value) { back.setPhotoUri(value); }
    void setFrontPhotoCaption(std::string_view value) { front.setPhotoCaption(value); }
    std::string frontPhotoCaption() const { return front.photoCaption(); }
    void setBackPhotoCaption(std::string_view value) { back.setPhotoCaption(value); }
    std::string backPhotoCaption() const { return back.photoCaption(); }

    void setComment(std::string_view value);
    std::string comment() const;

    // Places a photo settings text on the face named "front" or "back"; any other name changes nothing.
    void setImageFromSettings(std::string_view settings, std::string_view frontOrBack);

protected:
    void awake() override; // gives each photo image a loader and starts without photos
};

} // namespace vendrel
