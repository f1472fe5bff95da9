/*
 * Samples a moving unit's ground position into a shared map on a timer, and separately measures
 * the walk between two objects on the navigation mesh.
 */
#include "level/balancing/UnitForTesting.h"

#include "engine/loop/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshTypes.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

namespace game {

std::map<float, engine::Vector2> UnitForTesting::MapedPositions;

void UnitForTesting::Awake() {
    MapedPositions.clear();
    // A time ahead of now delays the first sample: with precision 0.1 it comes more than 0.6 s
    // after Awake.
    LastUpdate = engine::Time::time() + 5 * precision;
}

void UnitForTesting::Update() {
    const float now = engine::Time::time();
    if (now - LastUpdate <= precision) return;
    const engine::Vector3 p = transform()->position();
    position = {p.x, p.z};
    // At Speed 2, a sample taken 3 s after StartTime is stored under 6.
    MapedPositions[Speed * (now - StartTime)] = position;
    LastUpdate = now;
}

void DistanceCalculator::CalculateDistance() {
    if (!StartPoint || !EndPoint) return;
    const engine::Vector3 from = StartPoint->transform().position();
    const engine::Vector3 to = EndPoint->transform().position();
    engine::NavMeshPath path;
    if (!engine::NavMesh::CalculatePath(from, to, engine::NavMesh::AllAreas, path)) return;
    const auto& corners = path.corners();
    if (corners.empty()) return;
    // The path may begin and end beside the two points, so both straight gaps are added to its
    // length.
    Distance = engine::Vector3::Distance(from, corners.front()) + engine::Vector3::Distance(corners.back(), to) +
               path.Length();
}

} // namespace game
