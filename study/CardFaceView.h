// CardFaceView: the parts of one card face (text, colour, photo with caption) and how a card's values fill them.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/gui/Color.h"
#include "platform/gui/Image.h"
#include "platform/gui/Label.h"
#include "platform/gui/Sprite.h"
#include "platform/gui/Vec3.h"
#include "platform/scene/Ref.h"

namespace vendrel {

class CardFaceView {
public:
    plat::Ref<plat::Label> label;        // the face's main text
    plat::Ref<plat::Image> colorImage;   // the background, tinted with the card colour
    plat::Ref<plat::Image> photoImage;   // the photo; its rectangle's size is the photo frame
    plat::Ref<plat::Label> photoLabel;   // the photo caption
    plat::Ref<plat::Image> captionImage; // the caption background, shown only with a caption

    // Texts are stored in NFC and given the chosen font; the caller has already fixed right-to-left text.
    void setText(std::string_view value);
    std::string text() const;
    void setColour(plat::Color value); // colour image and caption image alike
    plat::Color colour() const;
    void setPhotoSprite(std::shared_ptr<plat::Sprite> sprite); // the image shows only with a sprite
    std::shared_ptr<plat::Sprite> photoSprite() const;
    // Empty: no photo. Otherwise the photo image's loader shows the file (or its placeholder).
    void setPhotoUri(const std::string& value);
    void setPhotoCaption(std::string_view value); // the caption image shows only with a caption
    std::string photoCaption() const;
    void setPhotoPosition(plat::Vec2 value); // the photo rectangle's anchored position
    plat::Vec2 photoPosition() const;
    void setPhotoScale(plat::Vec2 value); // written as local scale (x, y, 0)
    plat::Vec2 photoScale() const;

    // Shows and places the photo a photo settings text names.
    void setImageFromSettings(std::string_view settings);

    // NFC form of a text set on a card label, with the chosen font when `withFont`.
    static void setLabelText(plat::Label* target, std::string_view value, bool withFont);
};

} // namespace vendrel
