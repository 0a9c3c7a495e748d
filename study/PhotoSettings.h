// PhotoSettings: the text that names a card side's photo and its placement ("name,x,y,scale,rotation").
#pragma once
#include <string>
#include <string_view>

namespace plat {
class RectTransform;
}

namespace vendrel {

class PhotoSettings {
public:
    std::string spriteName;  // the photo's file name; empty: the side has no photo
    float percentageX = 0;   // centre offset as a fraction of the photo frame's width, right positive
    float percentageY = 0;   // centre offset as a fraction of the frame's height, up positive
    float imageScale = 1;    // uniform scale, 1 = the loaded size
    float imageRotation = 0; // degrees around the axis out of the screen

    // Reads 1 field (name only), 4 fields (rotation 0) or 5 and more (the rest ignored); 2 or 3 fields keep the
    // name with the default placement. A field that is not a finite number takes that field's default.
    static PhotoSettings read(std::string_view text);

    // Places a photo's rectangle: moved from its rest place by the offset as fractions of its own size, scaled and
    // turned.
    void placeOn(plat::RectTransform& frame) const;

    // All five fields, or "" for an empty name; numbers in one form whatever the locale.
    static std::string write(std::string_view spriteName, float percentageX, float percentageY, float imageScale,
                             float imageRotation);

    // Up to 7 significant digits, "." as separator, exponent form (1E-05, 1E+07) outside 0.0001 .. 10000000.
    static std::string formatNumber(float value);
};

} // namespace vendrel
