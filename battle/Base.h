#pragma once
// The root component of every tower and enemy unit. It finds the object's parts
// (target, movement, guns, spawner, AI), relays their events, and runs the two
// sequences every battle object goes through: spawning, until the view reports
// that the object has appeared, and dying, until the view reports that the death
// animation is over. Both are announced on the bus.
#include <string>
#include <vector>

#include "battle/IAttacker.h"
#include "battle/IBaseControl.h"
#include "battle/IBaseInfo.h"
#include "battle/IMovement.h"
#include "battle/ISpawner.h"
#include "battle/ITarget.h"
#include "battle/IUnitAI.h"
#include "engine/loop/Routine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/object/Component.h"
#include "engine/util/Event.h"

namespace game {

class Base : public engine::Component, public IBaseControl, public IBaseInfo {
public:
    // --- IBaseControl
    void Attack(ITarget* target, IAttacker* attacker) override;
    void DieEnd() override;
    void FollowPath(Path* path) override;
    void MoveToTarget(ITarget* target) override;
    void Init(const BaseStats& stats, ObjectType type, const std::string& objectId) override;
    void SetIsSpawningUnits(bool itSpawning) override;
    // Spawn with the default scale, then the path for the movement part; the spawn routine
    // has run its first step before the path is set.
    void SpawnItselfStart(int side, engine::Vector3 point, Path* path) override;
    void SpawnItselfStart() override;
    void SpawnItselfStart(int /*side*/) override {}
    void AddIJustHaveEvaded(IBaseControl::EvadedHandler h) override { IJustHaveEvaded.Add(std::move(h)); }
    void RemoveIJustHaveEvaded(const IBaseControl::EvadedHandler& h) override { IJustHaveEvaded.Remove(h); }
    void AddIJustHaveMadenCrit(IBaseControl::CritHandler h) override { IJustHaveMadenCrit.Add(std::move(h)); }
    void RemoveIJustHaveMadenCrit(const IBaseControl::CritHandler& h) override { IJustHaveMadenCrit.Remove(h); }
    void SpawnEnd() override;
    engine::Vector3 Position() const override;
    std::vector<IBaseControl*> SpawnUnit() override;
    void StopMovement() override;
    void TakeDamage(float damage, DamageType type) override;
    void SetUnitVisual(IUnitVisual* visual) override;
    void SetAttackPoint(engine::Transform* attackPoint) override;
    // No caller. The role's name; within this class it hides Component::SetEnabled.
    void SetEnabled(bool isEnabled) override;
    bool WaitForAnimationEnd() const override;
    void SetWaitForAnimationEnd(bool value) override;
    void JumpTo(engine::Vector3 point, float time, bool moveToPath) override;
    void DieMotherFuckerDie() override;
    // The object's own component of type T, or none.
    template <class T> T* GetEffect() const { return GetComponent<T>(); }

    // --- IBaseInfo
    engine::GameObject* MyGameObject() const override { return gameObject(); }
    int Level() const override { return _level; }
    void SetLevel(int value) override { _level = value; }
    Race MyRace() const override { return _myRace; }
    bool HasFly() const override { return _hasFly; }
    void SetHasFly(bool value) override;
    void AddDieStartEvent(BaseHandler h) override;
    void RemoveDieStartEvent(const BaseHandler& h) override;
    void AddTakeDamageEvent(TakeDamageHandler h) override { TakeDamageEvent.Add(std::move(h)); }
    void RemoveTakeDamageEvent(const TakeDamageHandler& h) override { TakeDamageEvent.Remove(h); }
    void AddBaseAttackStartEvent(AttackStartHandler h) override { BaseAttackStartEvent.Add(std::move(h)); }
    void RemoveBaseAttackStartEvent(const AttackStartHandler& h) override { BaseAttackStartEvent.Remove(h); }
    void AddSpawnStartEvent(SimpleHandler h) override { SpawnStartEvent.Add(std::move(h)); }
    void RemoveSpawnStartEvent(const SimpleHandler& h) override { SpawnStartEvent.Remove(h); }
    void AddSpawnEndEvent(BaseHandler h) override { SpawnEndEvent.Add(std::move(h)); }
    void RemoveSpawnEndEvent(const BaseHandler& h) override { SpawnEndEvent.Remove(h); }
    void AddUnitSpawnedEvent(BaseHandler h) override { UnitSpawnedEvent.Add(std::move(h)); }
    void RemoveUnitSpawnedEvent(const BaseHandler& h) override { UnitSpawnedEvent.Remove(h); }
    void AddMoveStateChanged(SimpleHandler h) override { MoveStateChanged.Add(std::move(h)); }
    void RemoveMoveStateChanged(const SimpleHandler& h) override { MoveStateChanged.Remove(h); }
    void AddAiStateChanged(AiStateHandler h) override;
    void RemoveAiStateChanged(const AiStateHandler& h) override;
    float HP() const override;
    float MaxHP() const override;
    bool IsMoving() const override;
    bool IsSpawning() const override;
    ObjectType MyObjectType() const override { return _myObjectType; }
    std::string ObjectId() const override { return _objectId; }
    int Side() const override { return _side; }
    float TimeCurrent() const override;
    float TimeMax() const override { return _timeMax; }
    float RangeOfView() const override { return rangeOfView; }
    engine::Vector3 MoveDirection() const override;
    IUnitAI* MyAI() const override { return myAI.get(); }
    engine::Vector3 GlobalPosition() const override;
    // The mean of the guns' DPS; 0 without guns.
    float DPS() const override;
    std::vector<IAttackerInfo*> MyAttackers() const override;
    ITarget* myTarget() const override { return _myTarget.get(); }

    // Sets the side on this object and on every part.
    void SetSide(int side);
    // Also passed to the AI part.
    void SetRangeOfView(float value);
    void SetMyTarget(ITarget* target) { _myTarget = target; }
    // Switches every part off: AI, spawner, guns, movement, then the target part.
    void DisableAll();

    // Death start: raised by the target part when its health crosses zero, or called with none.
    virtual void DieStart(ITarget* target);
    virtual void SpawnItselfStart(int side, engine::Vector3 point, bool defaultScale);

    // Creation step: the parts are found and handed to the AI.
    void Awake() override;
    // First-frame step: the parts' events are wired (once per object).
    void Start() override;
    // Destruction step: the wiring of the target, guns and movement is taken down.
    void OnDestroy() override;

    template <class V> void Fields(V& v) {
        v("_myObjectType", _myObjectType);
        v("_myRace", _myRace);
        v("_objectId", _objectId);
        v("_timeMax", _timeMax);
        v("_side", _side);
        v("rangeOfView", rangeOfView);
        v("_hasFly", _hasFly);
        v("_level", _level);
        v("myNavAgent", myNavAgent);
    }

protected:
    // The timed routine of the spawn; its first step runs at once.
    virtual engine::Routine Spawn(int side, engine::Vector3 point);
    // Every kind of battle object leaves this empty.
    virtual void MoveToNavmeshHeight(engine::Vector3 /*point*/) {}
    virtual void SubscribeToEvents();
    virtual void MyAttackerMadeCrit(int critDamage);
    virtual void OnAttackStartEvent(IAttacker* gun, engine::Vector3 point, ITarget* target,
                                    const HitCallback& onAttackConnected);
    // One tick of MaxHP / timeToLife per started second, then the object dies.
    virtual engine::Routine DieAfterTimeToLifeLeft(float timeToLife);
    engine::Routine TurnIntoStone();

    // The common steps of the spawn end up to the announcements; the target part gets `activateTarget`.
    void SpawnEndSteps(bool activateTarget);
    // Finds the parts still missing; with `setMovementType` the movement part learns the object type.
    void FindParts(bool setMovementType);
    void HandPartsToAI();
    void AddGameListeners();
    void RemoveGameListeners();

    // Relays.
    void MyMoveStateChanged();
    void MyTargedEvaded();
    void OnTakeDamage(int damage, DamageType type);
    void OnUnitSpawnEvent(IBaseControl* unit);
    void OnAiStateChanged(AIStatesEnum oldState, AIStatesEnum newState);
    void OnGameEnd(int side);
    void OnGameResult(GameResultEnum result, int side);

    engine::Ref<ITarget> _myTarget;
    engine::Ref<IMovement> myMovement;
    std::vector<engine::Ref<IAttacker>> myAttackers;
    engine::Ref<ISpawner> mySpawner;
    engine::Ref<IUnitAI> myAI;
    ObjectType _myObjectType = ObjectType::NONE;
    Race _myRace = Race::NONE;
    std::string _objectId;
    float _timeMax = 0;
    int _side = 0;
    float rangeOfView = 0;
    bool _hasFly = false;
    float startTime = 0;
    engine::Event<std::string> IJustHaveEvaded;
    engine::Event<int> IJustHaveMadenCrit;
    engine::Event<> MoveStateChanged;
    engine::Event<AIStatesEnum, AIStatesEnum> AiStateChanged;
    int _level = 0;
    engine::Event<int, DamageType> TakeDamageEvent;
    engine::Event<IAttacker*, engine::Vector3, ITarget*, const HitCallback&> BaseAttackStartEvent;
    engine::Event<IBaseControl*> UnitSpawnedEvent;
    engine::Event<IBaseControl*> DieStartEvent;
    engine::Event<> SpawnStartEvent;
    engine::Event<IBaseControl*> SpawnEndEvent;
    engine::Ref<engine::NavMeshAgent> myNavAgent;

private:
    bool subscribed_ = false;
    bool listensGameEnd_ = false;
    bool listensGameResult_ = false;
};

} // namespace game
