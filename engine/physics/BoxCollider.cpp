/*
 * Turns the collider's local centre and size into an oriented world box; the scaled size is halved
 * because Box takes half extents.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

ColliderShape BoxCollider::WorldShape() const {
    Pose p = WorldPose(center);
    return ColliderShape::Box(p.center, p.rotation, Vector3::Scale(size, p.scale) * 0.5f);
}

} // namespace engine
