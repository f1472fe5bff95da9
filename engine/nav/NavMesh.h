#pragma once
// Queries on the current engine's navigation mesh.
#include <vector>

#include "engine/nav/NavMeshTypes.h"

namespace engine {

class NavMeshSystem;

class NavMesh {
public:
    static constexpr int AllAreas = NavArea::AllAreas;

    // The mesh point nearest to `sourcePosition` within `maxDistance`, over the areas of the mask.
    static bool SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask);
    // A route between two points on the mesh; true when it is complete or partial.
    static bool CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition, int areaMask,
                              NavMeshPath& path);
    // How far ahead (seconds) every agent looks for collisions when avoiding.
    static float avoidancePredictionTime();
    static void SetAvoidancePredictionTime(float seconds);
    static std::vector<NavMeshPolygon> DebugPolygons();

    static NavMeshSystem& System();
};

} // namespace engine
