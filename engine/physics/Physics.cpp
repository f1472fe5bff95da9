/*
 * Forwards queries and layer settings to the PhysicsWorld of the current engine. Raycasts and
 * sphere casts share one path, Cast, where a ray is a sphere of radius 0; the overloads differ in
 * how they take the origin and direction and in whether they hand back the hit. No state is kept
 * here, so the answer depends on which engine is current at the time of the call.
 */
#include "engine/physics/Physics.h"

#include "engine/loop/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {
// Looked up anew on each call rather than cached, so a change of the current engine takes effect
// at once.
PhysicsWorld& Current() { return Engine::Current().System<PhysicsWorld>(); }
} // namespace

std::vector<Ref<Collider>> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                                  QueryTriggerInteraction triggers) {
    // Every call starts from a fresh, empty list, so results of earlier queries never mix in.
    std::vector<Ref<Collider>> out;
    Current().OverlapSphere(center, radius, layerMask, triggers, out);
    return out;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    return Current().Cast(origin, direction, 0.0f, maxDistance, layerMask, triggers, hit);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    // Cast needs somewhere to write its hit; this overload drops it and reports just whether there
    // was one.
    RaycastHit hit;
    return Current().Cast(origin, direction, 0.0f, maxDistance, layerMask, triggers, hit);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return Current().Cast(ray.origin, ray.direction, 0.0f, maxDistance, layerMask, triggers, hit);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    // The radius moves from second place here to third in Cast, after the direction; the distance
    // follows it, and as both are floats the compiler would not notice a swap.
    return Current().Cast(origin, direction, radius, maxDistance, layerMask, triggers, hit);
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, int layerMask,
                         QueryTriggerInteraction triggers) {
    return Current().Cast(ray.origin, ray.direction, radius, maxDistance, layerMask, triggers, hit);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    // The setting lives in the physics world, so it applies to the current engine and not to
    // others.
    Current().IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) { return Current().GetIgnoreLayerCollision(layer1, layer2); }

} // namespace engine
