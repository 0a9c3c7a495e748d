// ScrollBand: whether a row of a scrolled list lies near the band of it that the scroll view shows, the test both
// culled lists (folders and cards) give their rows' content by.
#pragma once
#include "platform/gui/RectTransform.h"

namespace vendrel {

// The row's height span against the band's rectangle widened by `margin` on both sides; false while the band's
// transform cannot be inverted.
inline bool nearScrollBand(const plat::RectTransform& band, const plat::RectTransform& row, float margin) {
    const plat::Rect s = band.rect();
    const auto local = band.inverseTransformPoint(row.position());
    if (!local)
        return false;
    const plat::Rect r = row.rect();
    const float bottom = local->y + r.yMin(), top = bottom + r.height;
    return bottom <= s.yMax() + margin && top >= s.yMin() - margin;
}

} // namespace vendrel
