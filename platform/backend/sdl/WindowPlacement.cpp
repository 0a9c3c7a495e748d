// WindowPlacement: sizing the first window from the display's usable area.
#include "platform/backend/sdl/WindowPlacement.h"

#include <algorithm>
#include <cmath>

namespace plat {

WindowRect WindowPlacement::place(const WindowRect& usable, const std::optional<WindowRect>& remembered, bool wide) {
    if (remembered && remembered->width >= std::min(minWidth, usable.width) &&
        remembered->height >= std::min(minHeight, usable.height) && usable.contains(*remembered))
        return *remembered;
    // The long side of the phone shape runs along the window's height (or width, when wide).
    const float ratio = wide ? 16.f / 9 : 9.f / 16; // width over height
    float height = float(usable.height) * share;
    float width = height * ratio;
    if (width > float(usable.width) * share) {
        width = float(usable.width) * share;
        height = width / ratio;
    }
    WindowRect rect;
    rect.width = std::max(1, std::min(usable.width, int(std::lround(width))));
    rect.height = std::max(1, std::min(usable.height, int(std::lround(height))));
    rect.x = usable.x + (usable.width - rect.width) / 2;
    rect.y = usable.y + (usable.height - rect.height) / 2;
    return rect;
}

WindowRect WindowPlacement::minimum(const WindowRect& usable) {
    return {0, 0, std::min(minWidth, usable.width), std::min(minHeight, usable.height)};
}

} // namespace plat
