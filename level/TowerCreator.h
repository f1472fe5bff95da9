#pragma once
// The tower builder of a battle scene. It owns the level's walk graph and the
// path check: a spot on the path is offered for building only while, with that
// spot blocked as well, a way still leads from the start to the core and from
// the core to the exit.
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "level/PathPoint.h"

namespace game {

class TowerCreator : public engine::Component {
public:
    // Every node under "MainPathPoint", in hierarchy order.
    std::vector<engine::Ref<PathPoint>> PathPointList;
    // The nodes read; each search clears their marks.
    std::vector<engine::Ref<PathPoint>> allPoints;
    engine::Ref<PathPoint> startPathPoint;
    engine::Ref<PathPoint> basePathPoint;

    // Reads the graph under "MainPathPoint": completes every edge at both ends and finds the start,
    // core and exit nodes. A second node of a kind is demoted to NONE and the reading goes on.
    void ReadAllPoint();
    // The reading from one node, recursively.
    void ReadAllPoints(PathPoint* path);
    // Rates every free spot on the path by blocking it for a moment, then "reloadMovement".
    void CheckDropAreas();
    // Whether a way leads now from the start to the core and from the core to the exit.
    [[nodiscard]] bool CheckCalculete();
    // Depth-first search from `point` for a node of `type`, through nodes neither visited nor busy.
    [[nodiscard]] bool CalculetePath(PathPoint* point, PathPointType type);

    void Awake() override;
    void OnDestroy() override;

    template <class V> void Fields(V& /*v*/) {}

private:
    void ClearVisited();
    bool subscribed_ = false;
};

} // namespace game
