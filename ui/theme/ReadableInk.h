// ui/theme/ReadableInk.h — black or white text, whichever stands out more from a background colour.
#pragma once
#include "platform/gui/Color.h"

namespace vendrel {

// Relative luminance as the contrast rule defines it, of an opaque colour.
double relativeLuminance(plat::Color colour);
// Opaque black or white, whichever gives the higher contrast on `background`.
plat::Color readableInk(plat::Color background);

} // namespace vendrel
