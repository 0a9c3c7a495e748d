// Affine: a map of 3-D space given by the images of the three axes and a translation, for local-to-world transforms.
#pragma once
#include <optional>

#include "platform/gui/Vec3.h"

namespace plat {

struct Affine {
    Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    Vec3 t;

    constexpr Vec3 applyLinear(Vec3 v) const { return x * v.x + y * v.y + z * v.z; }
    constexpr Vec3 apply(Vec3 p) const { return applyLinear(p) + t; }

    // Translation, then rotation by Euler angles in degrees (about z, then x, then y), then scale, as rect
    // transforms compose their local position, angles and scale.
    static Affine trs(Vec3 translation, Vec3 eulerDegrees, Vec3 scale);
    // None when the map collapses a dimension (a scale of 0).
    std::optional<Affine> inverse() const;

    // `a` applied after `b`.
    friend constexpr Affine operator*(const Affine& a, const Affine& b) {
        return {a.applyLinear(b.x), a.applyLinear(b.y), a.applyLinear(b.z), a.apply(b.t)};
    }
    friend constexpr bool operator==(const Affine&, const Affine&) = default;
};

} // namespace plat
