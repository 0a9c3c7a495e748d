// Color: a colour as red, green, blue and alpha floats from 0 to 1.
#pragma once

namespace plat {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

} // namespace plat
