// WindowPlacement: where the first window goes on the display it opens on, and whether a remembered place still fits.
#pragma once
#include <optional>

namespace plat {

struct WindowRect {
    int x = 0, y = 0, width = 0, height = 0;

    bool contains(const WindowRect& inner) const {
        return inner.x >= x && inner.y >= y && inner.x + inner.width <= x + width &&
               inner.y + inner.height <= y + height;
    }
    bool operator==(const WindowRect&) const = default;
};

struct WindowPlacement {
    static constexpr int minWidth = 360, minHeight = 600;
    static constexpr float share = 0.9f; // of the usable height (or width) the first window takes

    // The remembered window when it still lies wholly inside the usable area and is not below the minimum size;
    // otherwise a phone-shaped window (9:16, or 16:9 when `wide`) taking about 90% of the usable area's height,
    // never larger than the area, centred in it.
    static WindowRect place(const WindowRect& usable, const std::optional<WindowRect>& remembered, bool wide);
    // The smallest size the user may resize to, itself no larger than the usable area.
    static WindowRect minimum(const WindowRect& usable);
};

} // namespace plat
