/*
 * Keeps a ring's trigger capsule in step with its range, creating the capsule when a range is
 * first set.
 */
#include "battle/ViewRelay.h"

#include "engine/object/GameObject.h"

namespace game {

float ViewRelay::Range() const {
    engine::CapsuleCollider* c = colliderOfView_.get();
    return c ? c->radius : 0.0f;
}

void ViewRelay::SetRange(float r) {
    engine::CapsuleCollider* c = colliderOfView_.get();
    if (!c) {
        c = gameObject()->AddComponent<engine::CapsuleCollider>();
        c->isTrigger = true;
        c->center = engine::Vector3::zero();
        c->axis = engine::CapsuleCollider::Z;
        colliderOfView_ = c;
    }
    // Both sizes follow r: a range of 3 gives radius 3, height 12.
    c->height = 4 * r;
    c->radius = r;
}

} // namespace game
