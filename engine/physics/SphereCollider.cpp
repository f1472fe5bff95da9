/*
 * Builds the world sphere from the absolute radius times the largest absolute scale: 0.5 under (1,
 * -3, 2) gives 1.5.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

ColliderShape SphereCollider::WorldShape() const {
    Pose p = WorldPose(center);
    float s = std::max({std::fabs(p.scale.x), std::fabs(p.scale.y), std::fabs(p.scale.z)});
    return ColliderShape::Sphere(p.center, std::fabs(radius) * s);
}

} // namespace engine
