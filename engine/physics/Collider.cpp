#include "engine/physics/Collider.h"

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
    if (physics_) physics_->Unregister(*this);
}

int Collider::layer() const { return gameObject() ? gameObject()->layer : 0; }

void Collider::OnEnable() { World::Of(*gameObject()).engine().System<PhysicsWorld>().Register(*this); }

void Collider::OnDisable() {
    if (physics_) physics_->Unregister(*this);
}

Collider::Pose Collider::WorldPose(const Vector3& localCenter) const {
    Pose p{localCenter, Quaternion::identity(), Vector3::one()};
    for (const Transform* t = transform(); t; t = t->parent()) {
        const Vector3 s = t->localScale();
        const Quaternion r = t->localRotation();
        p.center = r * Vector3::Scale(s, p.center) + t->localPosition();
        p.rotation = r * p.rotation;
        p.scale = Vector3::Scale(s, p.scale);
    }
    p.rotation = p.rotation.normalized();
    return p;
}

} // namespace engine
