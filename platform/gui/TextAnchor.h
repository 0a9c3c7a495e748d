// TextAnchor: where content sits in a box (labels' text, layout groups' children), with its fractions per axis.
#pragma once

namespace plat {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// 0 at the left, 0.5 centred, 1 at the right.
constexpr float horizontalFraction(TextAnchor anchor) {
    return float(int(anchor) % 3) / 2;
}

// 0 at the top, 0.5 in the middle, 1 at the bottom.
constexpr float verticalFraction(TextAnchor anchor) {
    return float(int(anchor) / 3) / 2;
}

} // namespace plat
