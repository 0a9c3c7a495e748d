// TextMetrics: how wide code points are and how tall lines are in a font, as the backend's fonts measure them.
#pragma once
#include <string_view>

namespace plat {

class TextMetrics {
public:
    virtual ~TextMetrics() = default;

    // Horizontal advance of one code point in canvas units at `size`.
    virtual float advance(char32_t codePoint, std::string_view font, float size) const = 0;
    // Distance between the tops of two lines at line spacing 1.
    virtual float lineHeight(std::string_view font, float size) const = 0;

    // The installed metrics; until a backend installs some, every code point is 0 wide and a line is `size` tall.
    static const TextMetrics& current();
    // Installs metrics (not owned; nullptr removes them). Every label lays its text out again afterwards.
    static void install(const TextMetrics* metrics);
    // Changes with every install, so cached layouts can tell they are stale.
    static unsigned generation();
};

} // namespace plat
