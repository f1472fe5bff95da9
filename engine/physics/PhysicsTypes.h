#pragma once
// Values the physics queries take and give: layer masks, rays, hits.
#include "engine/object/Ref.h"
#include "engine/util/Math.h"
#include "engine/util/Ray.h"

namespace engine {

class Collider;
class Transform;

// Whether a query sees trigger colliders. UseGlobal sees them, as the engine's default is.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// Layer masks are int bit masks: bit n stands for layer n.
namespace LayerMask {
inline constexpr int AllLayers = ~0;
inline constexpr int IgnoreRaycastLayer = 1 << 2;
// Casts leave out the ignore-raycast layer unless asked.
inline constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
// The mask bit of a layer; 0 for a number outside 0..31.
constexpr int Bit(int layer) { return layer >= 0 && layer < 32 ? static_cast<int>(1u << layer) : 0; }
constexpr bool Contains(int mask, int layer) { return (mask & Bit(layer)) != 0; }
} // namespace LayerMask

struct RaycastHit {
    Vector3 point;       // where the ray, or the cast sphere, touches the collider
    Vector3 normal;      // the collider's outward surface normal there
    float distance = 0;  // how far the ray origin, or the sphere's centre, travelled
    Ref<Collider> collider;
    Transform* transform() const;
};

} // namespace engine
