#pragma once
// The physics queries and the layer collision matrix of the current engine.
// Results come in a stable order: overlaps in creation order of the colliders,
// casts the nearest hit (the earlier made collider on a tie). A collider with two
// shapes on one object is two colliders: it can appear twice.
#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Physics {
public:
    static constexpr int AllLayers = LayerMask::AllLayers;
    static constexpr int IgnoreRaycastLayer = LayerMask::IgnoreRaycastLayer;
    static constexpr int DefaultRaycastLayers = LayerMask::DefaultRaycastLayers;

    static std::vector<Ref<Collider>> OverlapSphere(const Vector3& center, float radius, int layerMask = AllLayers,
                                                    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Casts that start inside or touching a collider do not hit it.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                           int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Trigger contacts between the two layers stop (or start again). All layers collide at first.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
};

} // namespace engine
