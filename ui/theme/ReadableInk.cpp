// ReadableInk: the contrast rule's luminance, and the text colour it prefers on a card colour.
#include "ui/theme/ReadableInk.h"

#include <cmath>

namespace vendrel {
namespace {

double linear(float channel) {
    return channel <= 0.03928f ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

double relativeLuminance(plat::Color colour) {
    return 0.2126 * linear(colour.r) + 0.7152 * linear(colour.g) + 0.0722 * linear(colour.b);
}

plat::Color readableInk(plat::Color background) {
    // Contrast with black is (L + 0.05) / 0.05, with white 1.05 / (L + 0.05); they are equal at L = 0.179.
    return relativeLuminance(background) > 0.179 ? plat::Color{0, 0, 0, 1} : plat::Color{1, 1, 1, 1};
}

} // namespace vendrel
