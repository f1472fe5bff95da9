#include "level/TowerCreator.h"

#include <algorithm>

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/object/GameObject.h"
#include "engine/util/Log.h"
#include "level/DropArea.h"
#include "level/DropZonesController.h"

namespace game {

void TowerCreator::Awake() {
    allPoints.clear();
    ReadAllPoint();
    Messenger<>::AddListener(GameEvents::BUILD_TOWER_IN_PATH, {this, &TowerCreator::CheckDropAreas});
    // Rated once at the start, so the first tower cannot cut the way and a mechanism closed from
    // the start is rated before anyone asks it.
    Messenger<>::AddListener(GameEvents::GAME_STAR, {this, &TowerCreator::CheckDropAreas});
    subscribed_ = true;
}

void TowerCreator::OnDestroy() {
    if (!subscribed_) return;
    Messenger<>::RemoveListener(GameEvents::BUILD_TOWER_IN_PATH, {this, &TowerCreator::CheckDropAreas});
    Messenger<>::RemoveListener(GameEvents::GAME_STAR, {this, &TowerCreator::CheckDropAreas});
    subscribed_ = false;
}

void TowerCreator::ReadAllPoint() {
    PathPointList.clear();
    if (engine::GameObject* root = engine::GameObject::Find("MainPathPoint")) {
        for (PathPoint* p : root->GetComponentsInChildren<PathPoint>()) PathPointList.emplace_back(p);
    } else {
        engine::Log::Error("Main Path Point does not found!!!");
    }
    bool finishFound = false;
    for (const auto& ref : PathPointList) {
        PathPoint* p = ref.get();
        if (!p) continue;
        for (const auto& n : std::vector<engine::Ref<PathPoint>>(p->listMovePoints))
            if (PathPoint* neighbour = n.get()) neighbour->AddPathPoint(p);
        allPoints.push_back(ref);
        // A duplicate is demoted and the reading goes on, so the nodes after it still take part.
        switch (p->type) {
        case PathPointType::BASE_POINT:
            if (basePathPoint) {
                engine::Log::Error("too many base points");
                p->type = PathPointType::NONE;
            } else {
                basePathPoint = p;
            }
            break;
        case PathPointType::START_POINT:
            if (startPathPoint) {
                engine::Log::Error("too many start points");
                p->type = PathPointType::NONE;
            } else {
                startPathPoint = p;
            }
            break;
        case PathPointType::FINISH_POINT:
            if (finishFound) {
                engine::Log::Error("too many finish points");
                p->type = PathPointType::NONE;
            } else {
                finishFound = true;
            }
            break;
        case PathPointType::NONE: break;
        }
    }
    if (!finishFound) engine::Log::Error(" findFinishPoint does not found!!! ");
    if (!startPathPoint) engine::Log::Error(" findStartPoint does not found!!! ");
    if (!basePathPoint) engine::Log::Error(" findBasePoint does not found!!! ");
}

void TowerCreator::ReadAllPoints(PathPoint* path) {
    if (!path) return;
    allPoints.emplace_back(path);
    const std::vector<engine::Ref<PathPoint>> neighbours = path->listMovePoints;
    for (const auto& n : neighbours)
        if (PathPoint* neighbour = n.get()) neighbour->AddPathPoint(path);
    for (const auto& n : neighbours) {
        PathPoint* neighbour = n.get();
        if (neighbour && std::find(allPoints.begin(), allPoints.end(), n) == allPoints.end()) ReadAllPoints(neighbour);
    }
}

void TowerCreator::CheckDropAreas() {
    DropZonesController* zones = DropZonesController::Link.get();
    if (!startPathPoint || !basePathPoint) {
        engine::Log::Error("TowerCreator on ", gameObject()->name,
                           ": the walk graph has no start or core node; drop areas are not rated");
    } else if (zones) {
        for (const auto& ref : std::vector<engine::Ref<DropArea>>(zones->dropAreaList)) {
            DropArea* area = ref.get();
            if (!area || area->Busy()) continue;
            area->SetBusy(true);
            area->SetAvailiable(CheckCalculete());
            area->SetBusy(false);
        }
    }
    Messenger<>::Broadcast(GameEvents::ReloadMovement, MessengerMode::DONT_REQUIRE_LISTENER);
}

void TowerCreator::ClearVisited() {
    for (const auto& ref : allPoints)
        if (PathPoint* p = ref.get()) p->IsVisited = false;
}

bool TowerCreator::CheckCalculete() {
    ClearVisited();
    if (!CalculetePath(startPathPoint.get(), PathPointType::BASE_POINT)) return false;
    ClearVisited();
    return CalculetePath(basePathPoint.get(), PathPointType::FINISH_POINT);
}

bool TowerCreator::CalculetePath(PathPoint* point, PathPointType type) {
    if (!point || point->IsVisited || point->IsBusy) return false;
    point->IsVisited = true;
    if (point->type == type) return true;
    for (const auto& n : point->listMovePoints) {
        PathPoint* neighbour = n.get();
        if (!neighbour || neighbour->IsVisited) continue;
        if (CalculetePath(neighbour, type)) return true;
    }
    return false;
}

} // namespace game
