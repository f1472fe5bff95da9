#pragma once
// The tower builder of a battle scene. The player taps a free spot, the build
// panel opens with one card per prototype, and a card builds that prototype's
// tower on the spot for its cost in energy. The builder also owns the level's
// walk graph and the path check: a spot on the path is offered for building
// only while, with that spot blocked as well, a way still leads from the start
// to the core and from the core to the exit.
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/util/Math.h"
#include "level/DropArea.h"
#include "level/ITowerCreator.h"
#include "level/PathPoint.h"
#include "level/TowerCreatorView.h"
#include "modules/Prototype.h"

namespace game {

class TowerBase;

class TowerCreator : public engine::Component, public ITowerCreator {
public:
    static constexpr const char* UnitsMapName = "UnitsMap";

    engine::Ref<TowerCreatorView> view;
    // A tap on the level's default spot only clears the selection.
    engine::Ref<DropArea> defaultDropArea;
    // Parent of every tower built; found by name at the first build when not set.
    engine::Ref<engine::GameObject> UnitsMap;
    // The battle's prototypes, in the order received.
    std::vector<engine::Ref<Prototype>> prototypeList;
    // The selected spot, or none.
    engine::Ref<DropArea> activDropArea;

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

    // A tap on a spot: the selected one, the default one or none clears the selection and hides
    // the panel; any other becomes the selection and shows the panel.
    void DropAreaClick(DropArea* drop);
    // A tap on nothing closes the build panel, as a tap on another free spot would move it.
    void TappedNothing(engine::Vector2 screen);
    // Gives every spot its look: the selection SELECT, other available spots VISIBLE, the rest UNAVALEBLE.
    void SetSelectDropArea(DropArea* selectDrop);
    // Builds the prototype with this id on the selected spot when the spot is still buildable and
    // the bank pays; the panel closes in every case.
    void BuildTower(const std::string& towerId);
    void OnTowerViewClick(const std::string& towerId) override { BuildTower(towerId); }
    void TakePrototype(const std::vector<engine::Ref<Prototype>>& list);
    void TowerClick(TowerBase* tower);
    void EnergyUpdated(float energy);
    void EndGame(int soulCount, int soulsKept);
    void ActivateTowerCards();
    void DeActivateTowerCards();
    // Logs the spot's column and row.
    void OnDropAreaClick(DropArea* drop);

    void Awake() override;
    void OnDestroy() override;

    template <class V> void Fields(V& v) {
        v("view", view);
        v("defaultDropArea", defaultDropArea);
        v("UnitsMap", UnitsMap);
    }

private:
    void ClearVisited();
    bool subscribed_ = false;
};

} // namespace game
