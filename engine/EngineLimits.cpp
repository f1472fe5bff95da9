#include "engine/EngineLimits.h"

#include "engine/content/FieldLimits.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterEngineLimits() {
    // Sizes: a negative one turns a collider inside out; beyond a million units nothing fits a level.
    constexpr double kFar = 1e6;
    LimitField<SphereCollider>("radius", 0, kFar);
    LimitField<CapsuleCollider>("radius", 0, kFar);
    LimitField<CapsuleCollider>("height", 0, kFar);
    LimitField<BoxCollider>("size", 0, kFar);
    // What the navigation mesh builder can work with: cells too small or tiles too large exhaust memory.
    LimitField<NavMeshSettings>("cellSize", 0.01, 100);
    LimitField<NavMeshSettings>("cellHeight", 0.01, 100);
    LimitField<NavMeshSettings>("agentRadius", 0, 1000);
    LimitField<NavMeshSettings>("agentHeight", 0.01, 1000);
    LimitField<NavMeshSettings>("agentClimb", 0, 1000);
    LimitField<NavMeshSettings>("agentSlope", 0, 90);
    LimitField<NavMeshSettings>("tileSize", 8, 255);
    LimitField<NavMeshSettings>("maxObstacles", 1, 65535);
    LimitField<NavMeshSettings>("maxAgents", 1, 10000);
    LimitField<NavMeshSettings>("queryExtents", 0, 1000);
}

} // namespace engine
