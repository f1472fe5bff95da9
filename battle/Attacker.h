#pragma once
// A gun on a direct child of a battle object. It keeps the targets its range
// rings report, attacks on its owner's order, reloads for 100 / AttackSpeed
// game seconds, and deals the damage only when the view calls the attack's hit
// callback: single, area or over-time damage, after the critical roll.
#include <functional>
#include <string>
#include <vector>

#include "battle/IAttacker.h"
#include "battle/ITarget.h"
#include "battle/ViewRelay.h"
#include "engine/loop/Routine.h"
#include "engine/object/Component.h"
#include "engine/util/Event.h"

namespace game {

class Attacker : public engine::Component, public IAttacker {
public:
    // --- IAttackerInfo
    std::string GunName() const override;
    bool ReadyToFire() const override { return _readyToFire; }
    int Side() const override { return _side; }
    float AttackDelay() const override { return 100.0f / AttackSpeed(); }
    float Damage() const override { return _damage; }
    void SetDamage(float value) override { _damage = value; }
    float CritChance() const override { return critChance; }
    float CritMultiplier() const override { return critMultiplier; }
    float DPS() const override { return Damage() / AttackDelay(); }
    float AttackSpeed() const override { return _attackSpeed; }
    void SetAttackSpeed(float value) override { _attackSpeed = value; }
    AttackType MyAttackType() const override { return _myAttackType; }
    TargetType MyTargetType() const override { return _myTargetType; }
    DamageType MyDamageType() const override { return _myDamageType; }
    float MaxRange() const override;
    float MinRange() const override;
    float AOERange() const override { return _aoeRange; }
    bool Attack(ITarget* target) override;
    bool Attack(engine::Vector3 point, ITarget* alreadyDamagedTarget) override;
    bool CanPossiblyAttack(ITarget* target) const override;
    bool IsInRange(ITarget* target) const override;
    std::vector<ITarget*> TargetsInRange() const override;
    void CopyTargetsInRange(std::vector<ITarget*>& out) const override;

    // --- IAttacker
    engine::GameObject* myGameobject() const override { return gameObject(); }
    float SqrRangeToTarget(ITarget* target) const override;
    void AddIJustHaveMadenCrit(CritHandler h) override { IJustHaveMadenCrit.Add(std::move(h)); }
    void RemoveIJustHaveMadenCrit(const CritHandler& h) override { IJustHaveMadenCrit.Remove(h); }
    void AddTargetGoOutOfRange(TargetHandler h) override { TargetGoOutOfRange.Add(std::move(h)); }
    void RemoveTargetGoOutOfRange(const TargetHandler& h) override { TargetGoOutOfRange.Remove(h); }
    void AddAttackStartEvent(AttackStartHandler h) override { AttackStartEvent.Add(std::move(h)); }
    void RemoveAttackStartEvent(const AttackStartHandler& h) override { AttackStartEvent.Remove(h); }
    const std::function<void()>& OnAttackStoped() const override { return onAttackStoped_; }
    void AddReadyToFireEvent(ReadyHandler h) override { ReadyToFireEvent.Add(std::move(h)); }
    void RemoveReadyToFireEvent(const ReadyHandler& h) override { ReadyToFireEvent.Remove(h); }
    void AddTargetInRange(TargetHandler h) override { TargetInRange.Add(std::move(h)); }
    void RemoveTargetInRange(const TargetHandler& h) override { TargetInRange.Remove(h); }
    // The owner's death: the gun stops listening and attacking until its next spawn end.
    void Die_Uninit() override;
    void Init(const AttackStats& stats) override;
    void SetSide(int side) override { _side = side; }
    // Switches the rings on; a gun whose last life ended listens again from here.
    void OnSpawnEnd() override;

    // A change from false to true raises ReadyToFireEvent.
    void SetReadyToFire(bool value);
    // Writing a value above 0 makes the outer ring "MaxRangeRelay" on first use.
    void SetMaxRange(float value);
    // The same for the inner ring "MinRange".
    void SetMinRange(float value);
    void SetAOERange(float value) { _aoeRange = value; }
    void SetCritChance(float value) { critChance = value; }
    void SetCritMultiplier(float value) { critMultiplier = value; }
    // Has no caller; the damage of one hit.
    float CalculateDamage() const { return _damage; }
    // Hook the tower gun calls before each hit; empty here.
    virtual void SetEffects(ITarget* /*target*/) {}

    // The single hit; the tower gun runs its module hooks here.
    virtual void RawAttack(float damage, ITarget* target, float percentage);
    // Every attackable unit whose collider lies within AOERange of the point, except the spared one;
    // a unit with several colliders there is hit once per collider.
    void RawAoEAttack(float damage, engine::Vector3 point, float percentage, ITarget* alreadyDamagedTarget);

    // Start-up at the object's first frame: ready, lists made, subscriptions.
    void Start() override;
    void OnDestroy() override;

    const std::vector<engine::Ref<ITarget>>& TargetsInRangeThatCouldBeAttacked() const { return attackable_; }
    const std::vector<engine::Ref<ITarget>>& TargetsInRangeThatCouldNotBeAttacked() const { return notAttackable_; }
    ViewRelay* MaxRangeRelay() const { return MaxRangeRelay_.get(); }
    ViewRelay* MinRangeRelay() const { return MinRangeRelay_.get(); }
    const std::vector<std::string>& effects() const { return effects_; }

    template <class V> void Fields(V& v) {
        v("_attackSpeed", _attackSpeed);
        v("_myAttackType", _myAttackType);
        v("_myTargetType", _myTargetType);
        v("_myDamageType", _myDamageType);
        v("_aoeRange", _aoeRange);
        v("_damage", _damage);
        v("critChance", critChance);
        v("critMultiplier", critMultiplier);
        v("effects", effects_);
        v("MaxRangeRelay", MaxRangeRelay_);
        v("MinRangeRelay", MinRangeRelay_);
    }

protected:
    virtual void SubscribeToEvents();
    virtual void UnsubscribeFromEvents();

    std::vector<engine::Ref<ITarget>> attackable_;
    std::vector<engine::Ref<ITarget>> notAttackable_;
    float _attackSpeed = 0;
    AttackType _myAttackType = AttackType::GROUND;
    TargetType _myTargetType = TargetType::ALL;
    DamageType _myDamageType = DamageType::NORMAL;
    float _aoeRange = 0;
    float _damage = 0;
    float critChance = 0;
    float critMultiplier = 0;
    engine::RoutineHandle Reloading;
    std::vector<std::string> effects_;
    engine::Ref<ViewRelay> MaxRangeRelay_;
    engine::Ref<ViewRelay> MinRangeRelay_;
    float lastAttackStartTime = 0;
    float lastAttackTotalDamage = 0;
    bool _readyToFire = false;
    int _side = 0;
    engine::Event<IAttacker*, ITarget*> TargetGoOutOfRange;
    engine::Event<int> IJustHaveMadenCrit;
    engine::Event<IAttacker*> ReadyToFireEvent;
    engine::Event<IAttacker*, engine::Vector3, ITarget*, const HitCallback&> AttackStartEvent;
    engine::Event<IAttacker*, ITarget*> TargetInRange;
    std::function<void()> onAttackStoped_;

private:
    ViewRelay* MakeRing(const char* name);
    void Reload();
    engine::Routine ReloadRoutine();
    void OnAttackConnected(engine::Ref<ITarget> target, float damage, float duration, float percentage,
                           engine::Vector3 point);
    void OnPointAttackConnected(engine::Vector3 point, engine::Ref<ITarget> spared, float duration, float percentage);
    void StartDamageOverTime(engine::Ref<ITarget> target, float damage, float duration, float percentage);
    void StartAreaDamageOverTime(engine::Vector3 point, engine::Ref<ITarget> spared, float damage, float duration,
                                 float percentage);
    engine::Routine DamageOverTime(engine::Ref<ITarget> target, float damage, float duration, float percentage);
    engine::Routine AreaDamageOverTime(engine::Vector3 point, engine::Ref<ITarget> spared, float damage,
                                       float duration, float percentage);
    void AreaAroundTarget(float damage, const engine::Ref<ITarget>& target, float percentage);

    // Ring contacts; the inner ring's are handled crosswise.
    void OnRingEnter(engine::Collider* other);
    void OnRingExit(engine::Collider* other);
    void OnTargetStateChanged(ITarget* target);
    void OnTargetDied(ITarget* target);
    static ITarget* TargetOf(engine::Collider* c);

    // One entry per death and state subscription held on a target, so that none outlives the gun.
    std::vector<engine::Ref<ITarget>> subscribedTargets_;
    bool subscribed_ = false;
    // From the owner's death to the next spawn end: no attack starts then.
    bool uninitialised_ = false;
    bool reloadStarted_ = false;
};

} // namespace game
