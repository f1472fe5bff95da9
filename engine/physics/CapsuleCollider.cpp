/*
 * Builds the world capsule from the pose that WorldPose gathers up the hierarchy, measuring the
 * scale separately along and across the chosen axis.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

ColliderShape CapsuleCollider::WorldShape() const {
    Pose p = WorldPose(center);
    const int a = axis >= X && axis <= Z ? axis : Y;
    const Vector3 local = a == X ? Vector3::right() : (a == Y ? Vector3::up() : Vector3::forward());
    const float along = std::fabs(p.scale[a]);
    const float across = std::max(std::fabs(p.scale[(a + 1) % 3]), std::fabs(p.scale[(a + 2) % 3]));
    const float r = std::fabs(radius) * across;
    // The half height never drops below r, so the segment length passed on is at least 0. With
    // axis y, radius 0.5, height 2 and scale (1, 3, 2), r is 1, halfHeight 3 and the half segment
    // 2.
    const float halfHeight = std::max(std::fabs(height) * along * 0.5f, r);
    return ColliderShape::Capsule(p.center, RotateVector(p.rotation, local).normalized(), halfHeight - r, r);
}

} // namespace engine
