// FixedTextMetrics: text measured without fonts: every code point advances the same fraction of the size.
#pragma once
#include "platform/gui/TextMetrics.h"

namespace plat {

class FixedTextMetrics : public TextMetrics {
public:
    float advanceFactor = 0.5f; // advance = advanceFactor x size, for every code point
    float lineFactor = 1.2f;    // line height = lineFactor x size

    float advance(char32_t, std::string_view, float size) const override { return advanceFactor * size; }
    float lineHeight(std::string_view, float size) const override { return lineFactor * size; }
};

} // namespace plat
