// CardElementsSingular: the colours of a one-faced card view's labels.
#include "study/CardElementsSingular.h"

namespace vendrel {

void CardElementsSingular::setTextColour(plat::Color value) {
    if (face.label)
        face.label->color = value;
}

void CardElementsSingular::setPhotoCaptionColour(plat::Color value) {
    if (face.photoLabel)
        face.photoLabel->color = value;
}

} // namespace vendrel
