/*
 * Ties a collider to the physics world and works out its place in the scene. OnEnable registers it
 * with the engine's PhysicsWorld, and OnDisable and the destructor take it out again if physics_
 * is set. The concrete shapes call WorldPose to carry their local centre through the chain of
 * parents.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/loop/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Transform* RaycastHit::transform() const {
    Collider* c = collider.get();
    return c ? c->transform() : nullptr;
}

Collider::~Collider() {
    // Covers a collider destroyed while still registered, which would leave the physics world with
    // a dangling pointer.
    if (physics_) physics_->Unregister(*this);
}

int Collider::layer() const { return gameObject() ? gameObject()->layer : 0; }

void Collider::OnEnable() { World::Of(*gameObject()).engine().System<PhysicsWorld>().Register(*this); }

void Collider::OnDisable() {
    if (physics_) physics_->Unregister(*this);
}

namespace {
inline bool IsIdentity(const Quaternion& q) { return q.x == 0.0f && q.y == 0.0f && q.z == 0.0f; }
} // namespace

// Walks from the collider's own transform to the root, applying scale, then rotation, then
// translation at each level; another order would move the centre. Scales multiply component by
// component without regard to the rotations between levels, so a turned child under a
// non-uniformly scaled parent gets no shear.
Collider::Pose Collider::WorldPose(const Vector3& localCenter) const {
    Pose p{localCenter, Quaternion::identity(), Vector3::one()};
    for (const Transform* t = transform(); t; t = t->parent()) {
        const Vector3 s = t->localScale();
        const Quaternion r = t->localRotation();
        // With x, y and z at 0 RotateVector returns its input, so the rotation work can be
        // skipped.
        if (IsIdentity(r)) {
            p.center = Vector3::Scale(s, p.center) + t->localPosition();
        } else {
            p.center = RotateVector(r, Vector3::Scale(s, p.center)) + t->localPosition();
            p.rotation = r * p.rotation;
        }
        p.scale = Vector3::Scale(s, p.scale);
    }
    // Products of many rotations drift from unit length; the square root is spent only once the
    // squared length is off by more than 1e-5.
    const float n2 = Quaternion::Dot(p.rotation, p.rotation);
    if (std::fabs(n2 - 1.0f) > 1e-5f) p.rotation = p.rotation.normalized();
    return p;
}

} // namespace engine
