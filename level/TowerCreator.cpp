/*
 * Handles tower building from the selected drop area to the finished tower, and decides which
 * areas may be built on. Awake reads the path points and subscribes the handlers; clicks go
 * through DropAreaClick, which holds the one selected area in activDropArea, and BuildTower pays
 * for and creates the tower there. CheckDropAreas rates each free area by testing whether a route
 * from start to base and on to the finish survives with that area taken. It needs the start and
 * base points, so ReadAllPoint has to run first.
 */
#include "level/TowerCreator.h"

#include <algorithm>

#include "battle/TowerBase.h"
#include "core/FirebaseInit.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "core/MyAssetStaticManager.h"
#include "engine/content/Content.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/ui/UIInput.h"
#include "engine/util/Log.h"
#include "level/DropArea.h"
#include "level/DropZonesController.h"
#include "level/EnergyGenerator.h"
#include "level/TowerCreatorView.h"
#include "modules/Prototype.h"

namespace game {

using Prototypes = std::vector<engine::Ref<Prototype>>;

void TowerCreator::Awake() {
    allPoints.clear();
    ReadAllPoint();
    Messenger<DropArea*>::AddListener(GameEvents::CLICK_DROP_AREA, {this, &TowerCreator::DropAreaClick});
    Messenger<>::AddListener(GameEvents::BUILD_TOWER_IN_PATH, {this, &TowerCreator::CheckDropAreas});
    // Rated once at the start, so the first tower cannot cut the way and a mechanism closed from
    // the start is rated before anyone asks it.
    Messenger<>::AddListener(GameEvents::GAME_STAR, {this, &TowerCreator::CheckDropAreas});
    Messenger<TowerBase*>::AddListener(GameEvents::TowerClick, {this, &TowerCreator::TowerClick});
    Messenger<float>::AddListener(GameEvents::ENERGY_UPDATE, {this, &TowerCreator::EnergyUpdated});
    Messenger<const Prototypes&>::AddListener(GameEvents::PrototypeReady, {this, &TowerCreator::TakePrototype});
    Messenger<int, int>::AddListener(GameEvents::EndGameEvent, {this, &TowerCreator::EndGame});
    if (engine::UIInput* input = engine::UIInput::Current()) input->tappedNothing.Add({this, &TowerCreator::TappedNothing});
    subscribed_ = true;
}

void TowerCreator::OnDestroy() {
    if (!subscribed_) return;
    Messenger<DropArea*>::RemoveListener(GameEvents::CLICK_DROP_AREA, {this, &TowerCreator::DropAreaClick});
    Messenger<>::RemoveListener(GameEvents::BUILD_TOWER_IN_PATH, {this, &TowerCreator::CheckDropAreas});
    Messenger<>::RemoveListener(GameEvents::GAME_STAR, {this, &TowerCreator::CheckDropAreas});
    Messenger<TowerBase*>::RemoveListener(GameEvents::TowerClick, {this, &TowerCreator::TowerClick});
    Messenger<float>::RemoveListener(GameEvents::ENERGY_UPDATE, {this, &TowerCreator::EnergyUpdated});
    Messenger<const Prototypes&>::RemoveListener(GameEvents::PrototypeReady, {this, &TowerCreator::TakePrototype});
    Messenger<int, int>::RemoveListener(GameEvents::EndGameEvent, {this, &TowerCreator::EndGame});
    if (engine::UIInput* input = engine::UIInput::Current()) input->tappedNothing.Remove({this, &TowerCreator::TappedNothing});
    subscribed_ = false;
}

// --- building

void TowerCreator::TakePrototype(const Prototypes& list) {
    prototypeList = list;
    TowerCreatorView* v = view.get();
    if (!v) return;
    // BuildTower looks prototypes up by this id, so the ids are set before the view receives the
    // list.
    for (const auto& ref : prototypeList)
        if (Prototype* p = ref.get()) p->PrototypeId = p->gameObject()->name;
    v->InitView(this, prototypeList);
    v->Hide();
}

void TowerCreator::TowerClick(TowerBase* /*tower*/) { DropAreaClick(nullptr); }

void TowerCreator::TappedNothing(engine::Vector2 /*screen*/) {
    if (activDropArea) DropAreaClick(nullptr);
}

void TowerCreator::EnergyUpdated(float /*energy*/) { ActivateTowerCards(); }

void TowerCreator::EndGame(int /*soulCount*/, int /*soulsKept*/) {
    if (TowerCreatorView* v = view.get()) v->Hide();
}

void TowerCreator::ActivateTowerCards() {
    if (TowerCreatorView* v = view.get()) v->Activate();
}

void TowerCreator::DeActivateTowerCards() {
    if (TowerCreatorView* v = view.get()) v->DeActivate();
}

void TowerCreator::OnDropAreaClick(DropArea* drop) {
    if (drop) engine::Log::Error(drop->Xpos, ":", drop->Ypos);
}

// Works as a toggle: null, the default area or a second click on the selected area clears the
// selection and hides the panel; another area replaces it. Either way the look of the areas is
// then refreshed.
void TowerCreator::DropAreaClick(DropArea* drop) {
    TowerCreatorView* v = view.get();
    if (!drop || drop == activDropArea.get() || drop == defaultDropArea.get()) {
        activDropArea.Reset();
        if (v) v->Hide();
    } else {
        activDropArea = drop;
        if (v) v->Show();
    }
    SetSelectDropArea(activDropArea.get());
}

void TowerCreator::SetSelectDropArea(DropArea* selectDrop) {
    DropZonesController* zones = DropZonesController::Link.get();
    if (!zones) return;
    // Iterates over a copy, so a change to the controller's list during the loop cannot invalidate
    // the iterators.
    for (const auto& ref : std::vector<engine::Ref<DropArea>>(zones->dropAreaList)) {
        DropArea* area = ref.get();
        if (!area) continue;
        // Availability outranks selection: a selected area that is no longer free is shown as
        // unavailable.
        if (!area->Availiable()) area->SetVisibleState(DropAreaViewState::UNAVALEBLE);
        else if (area == selectDrop) area->SetVisibleState(DropAreaViewState::SELECT);
        else area->SetVisibleState(DropAreaViewState::VISIBLE);
    }
}

// Looks up the prototype and its template first, then checks area and energy, and neither pays nor
// builds until all of them hold. Success or failure, it ends by passing the default area to
// DropAreaClick, which drops the selection and hides the panel.
void TowerCreator::BuildTower(const std::string& towerId) {
    Prototype* prototype = nullptr;
    for (const auto& ref : prototypeList) {
        if (Prototype* p = ref.get(); p && p->PrototypeId == towerId) {
            prototype = p;
            break;
        }
    }
    engine::GameObject* tmpl = nullptr;
    if (!prototype) {
        engine::Log::Error("TowerCreator on ", gameObject()->name, ": no prototype with the id '", towerId, "'");
    } else {
        const std::string name = MyAssetStaticManager::GetTemplateName(prototype);
        tmpl = engine::Content::Current().LoadTemplate(name);
        // Tested before any energy is spent, because further down the tower component is used
        // without another check.
        if (tmpl && !tmpl->GetComponent<TowerBase>()) {
            engine::Log::Error("TowerCreator on ", gameObject()->name, ": the tower template '", name,
                               "' has no TowerBase");
            tmpl = nullptr;
        }
    }
    DropArea* area = activDropArea.get();
    EnergyGenerator* bank = EnergyGenerator::Link.get();
    if (tmpl && area && !area->Availiable()) {
        // A bridge or door check while the panel was open can have made the spot one that would
        // cut the way: nothing is built and nothing is paid.
        engine::Log::Warning("TowerCreator: the selected spot '", area->gameObject()->name,
                             "' is no longer buildable; nothing is built");
    } else if (tmpl && area && bank) {
        const int cost = prototype->GetBaseCost();
        // The comparison runs first, so SpendEnergy is not called when the energy falls short:
        // 49.5 against a cost of 50 builds nothing. A false result from SpendEnergy also stops the
        // build.
        if (bank->_energy >= static_cast<float>(cost) && bank->SpendEnergy(static_cast<float>(cost))) {
            FirebaseInit::BuildTower(prototype, area->AreaId());
            area->SetAvailiable(false);
            // The path check runs inside this call, before the tower exists.
            area->SetObstacle(true, true);
            const engine::Transform* at = area->transform();
            engine::GameObject* go = engine::Instantiate(*tmpl, at->position(), at->rotation());
            if (!UnitsMap) UnitsMap = engine::GameObject::Find(UnitsMapName);
            if (engine::GameObject* map = UnitsMap.get()) go->transform().SetParent(&map->transform(), true);
            TowerBase* tower = go->GetComponent<TowerBase>();
            tower->Init(prototype, area->bonus);
            tower->DropAreaPosition = area;
            go->SetActive(true);
        }
    }
    DropAreaClick(defaultDropArea.get());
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
        // Makes links two-way: if A lists B, B is also given A. The copy keeps the loop valid
        // should a point list itself and its own list grow.
        for (const auto& n : std::vector<engine::Ref<PathPoint>>(p->listMovePoints))
            if (PathPoint* neighbour = n.get()) neighbour->AddPathPoint(p);
        // ClearVisited resets only the points in allPoints, so each one a search can reach has to
        // be listed here.
        allPoints.push_back(ref);
        // A duplicate is demoted and the reading goes on, so the nodes after it still take part.
        switch (p->type) {
        case PathPointType::BASE_POINT:
            if (basePathPoint) {
                engine::Log::Error("too many base points");
                // A later base point loses its type. CalculetePath stops at the first point of the
                // wanted type, so a search cannot end at the duplicate.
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
            // An occupied area is skipped; the trial below would otherwise clear its busy mark and
            // change its rating.
            if (!area || area->Busy()) continue;
            // Each area is marked busy alone, tested and released before the next one, so the
            // rating answers for one more building and not for two at once. The result is stored
            // before the mark is taken back.
            area->SetBusy(true);
            area->SetAvailiable(CheckCalculete());
            area->SetBusy(false);
        }
    }
    // Sent on each call, also when the graph or the controller is missing and nothing was rated.
    Messenger<>::Broadcast(GameEvents::ReloadMovement, MessengerMode::DONT_REQUIRE_LISTENER);
}

void TowerCreator::ClearVisited() {
    for (const auto& ref : allPoints)
        if (PathPoint* p = ref.get()) p->IsVisited = false;
}

bool TowerCreator::CheckCalculete() {
    ClearVisited();
    if (!CalculetePath(startPathPoint.get(), PathPointType::BASE_POINT)) return false;
    // The first leg leaves the base point marked visited, and the second starts there; without
    // this reset it would fail on its first test.
    ClearVisited();
    return CalculetePath(basePathPoint.get(), PathPointType::FINISH_POINT);
}

// Depth-first search that answers whether a point of the given type can be reached, not how short
// the way is. Marking a point before entering its neighbours ends cycles. The busy test comes
// before the type test, so a busy goal counts as unreachable. With start - A - base in a row and A
// busy, the search stops at A and returns false.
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
