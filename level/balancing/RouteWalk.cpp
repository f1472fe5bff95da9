/*
 * Turns the level's walk graph into a list of points and measures such a list leg by leg.
 * WalkGraphRoute collects the positions; RouteWalkLength moves two temporary markers along them
 * and lets a DistanceCalculator measure between the two. The markers and the meter are destroyed
 * before the total is returned.
 */
#include "level/balancing/RouteWalk.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/object/World.h"
#include "level/PathPoint.h"
#include "level/balancing/UnitForTesting.h"

namespace game {

std::vector<engine::Vector3> WalkGraphRoute(std::string& problem) {
    PathPoint* start = nullptr;
    for (PathPoint* p : engine::FindObjectsOfType<PathPoint>())
        if (p->type == PathPointType::START_POINT) {
            start = p;
            break;
        }
    if (!start) {
        problem = "the level has no START_POINT in its walk graph";
        return {};
    }
    std::vector<engine::Vector3> route;
    PathPoint* at = start;
    // The guard ends a walk whose first exits form a loop; after 10000 nodes it falls through to
    // the same problem as a dead end.
    for (int guard = 0; at && guard < 10000; ++guard) {
        route.push_back(at->transform()->position());
        if (at->type == PathPointType::FINISH_POINT) return route;
        PathPoint* next = nullptr;
        for (auto& r : at->listMovePoints)
            if (r) {
                next = r.get();
                break;
            }
        at = next;
    }
    problem = "the walk graph from its start point never reaches a FINISH_POINT";
    return {};
}

float RouteWalkLength(const std::vector<engine::Vector3>& route) {
    auto* from = engine::GameObject::Create("LegStart");
    auto* to = engine::GameObject::Create("LegEnd");
    auto* meterObject = engine::GameObject::Create("LegMeter");
    auto* meter = meterObject->AddComponent<DistanceCalculator>();
    meter->StartPoint = from;
    meter->EndPoint = to;
    float total = 0;
    for (size_t i = 1; i < route.size(); ++i) {
        from->transform().SetPosition(route[i - 1]);
        to->transform().SetPosition(route[i]);
        // CalculateDistance leaves Distance untouched when it finds no path, so -1 marks a failed
        // leg. Without this reset the previous leg's length would be counted again.
        meter->Distance = -1;
        meter->CalculateDistance();
        total += meter->Distance >= 0 ? meter->Distance : engine::Vector3::Distance(route[i - 1], route[i]);
    }
    engine::Destroy(meterObject);
    engine::Destroy(from);
    engine::Destroy(to);
    return total;
}

} // namespace game
