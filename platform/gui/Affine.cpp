// Affine: rotation from Euler angles and the inverse by cofactors.
#include "platform/gui/Affine.h"

#include <numbers>

namespace plat {
namespace {

Vec3 rotate(Vec3 v, Vec3 eulerDegrees) {
    constexpr float toRadians = std::numbers::pi_v<float> / 180;
    const float cz = std::cos(eulerDegrees.z * toRadians), sz = std::sin(eulerDegrees.z * toRadians);
    const float cx = std::cos(eulerDegrees.x * toRadians), sx = std::sin(eulerDegrees.x * toRadians);
    const float cy = std::cos(eulerDegrees.y * toRadians), sy = std::sin(eulerDegrees.y * toRadians);
    v = {cz * v.x - sz * v.y, sz * v.x + cz * v.y, v.z};
    v = {v.x, cx * v.y - sx * v.z, sx * v.y + cx * v.z};
    return {cy * v.x + sy * v.z, v.y, -sy * v.x + cy * v.z};
}

} // namespace

Affine Affine::trs(Vec3 translation, Vec3 eulerDegrees, Vec3 scale) {
    Affine m;
    if (eulerDegrees == Vec3{}) {
        m.x = {scale.x, 0, 0};
        m.y = {0, scale.y, 0};
        m.z = {0, 0, scale.z};
    } else {
        m.x = rotate({1, 0, 0}, eulerDegrees) * scale.x;
        m.y = rotate({0, 1, 0}, eulerDegrees) * scale.y;
        m.z = rotate({0, 0, 1}, eulerDegrees) * scale.z;
    }
    m.t = translation;
    return m;
}

std::optional<Affine> Affine::inverse() const {
    // The rows of the inverse of the matrix [x y z] are the cross products of its columns over the determinant.
    const Vec3 r0 = Vec3::cross(y, z), r1 = Vec3::cross(z, x), r2 = Vec3::cross(x, y);
    const float det = Vec3::dot(x, r0);
    if (det == 0 || !std::isfinite(det))
        return std::nullopt;
    const float k = 1 / det;
    Affine inv;
    inv.x = {r0.x * k, r1.x * k, r2.x * k};
    inv.y = {r0.y * k, r1.y * k, r2.y * k};
    inv.z = {r0.z * k, r1.z * k, r2.z * k};
    inv.t = inv.applyLinear(t) * -1;
    return inv;
}

} // namespace plat
