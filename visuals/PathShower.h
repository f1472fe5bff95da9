#pragma once
// The route preview: a walker with a trail that walks the navigation mesh from
// its place to the core (and on to the exit with showExit), over and over, and
// plans again when a tower is built, the game speed changes or the walkable
// area changes. It crosses off-mesh links at once, without a trail across the gap.
#include "engine/loop/Routine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshTypes.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"

namespace game {

class TowerBase;

class PathShower : public engine::Component {
public:
    static constexpr float kAvoidancePredictionTime = 5;

    engine::Ref<engine::NavMeshAgent> agent;
    bool showExit = false;
    engine::Ref<engine::GameObject> particleSystem;

    engine::Ref<engine::Transform> exitPosition;
    engine::Ref<engine::Transform> corePosition;
    engine::Ref<engine::Transform> toPosition;
    bool toFinish = false;
    engine::Vector3 startPosition;
    engine::NavMeshPath path;

    void ResetPosition();
    void SetPosition();
    void CheckPath();
    void ReloadMovement();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    template <class V> void Fields(V& v) {
        v("agent", agent);
        v("showExit", showExit);
        v("particleSystem", particleSystem);
    }

private:
    void OnGameStart();
    void OnTowerCreate(TowerBase* tower);
    void OnTimeScaleUpdate(float scale);
    engine::Routine StartAfterTwoFrames();
    engine::Routine ReloadRoutine();
    bool AgentOn() const;

    engine::RoutineHandle reloadEnum;
    bool listening_ = false;
};

} // namespace game
