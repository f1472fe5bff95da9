/*
 * Forwards static calls to the NavMeshSystem of the current engine. The system is looked up anew
 * on each call and nothing is cached here, so after a change of the current engine the same calls
 * reach the new one's mesh and settings.
 */
#include "engine/nav/NavMesh.h"

#include "engine/loop/Engine.h"
#include "engine/nav/NavMeshSystem.h"

namespace engine {

NavMeshSystem& NavMesh::System() { return Engine::Current().System<NavMeshSystem>(); }

bool NavMesh::SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask) {
    return System().SamplePosition(sourcePosition, hit, maxDistance, areaMask);
}

bool NavMesh::CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition, int areaMask,
                            NavMeshPath& path) {
    return System().CalculatePath(sourcePosition, targetPosition, areaMask, path);
}

float NavMesh::avoidancePredictionTime() { return System().avoidancePredictionTime(); }
void NavMesh::SetAvoidancePredictionTime(float seconds) { System().SetAvoidancePredictionTime(seconds); }
std::vector<NavMeshPolygon> NavMesh::DebugPolygons() { return System().DebugPolygons(); }

} // namespace engine
