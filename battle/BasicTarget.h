/*
 * Holds the health and hit rules of a battle object behind the ITarget interface. Init copies the
 * stats and builds a disabled collider, but damage is refused until SetEnabledToAttack(true). From
 * then on TakeDamage feeds SetHP, the one place that raises DieStartEvent. Die_Uninit closes the
 * intake again, and listeners follow these changes through StateChangedEvent.
 */
#pragma once
// The damageable part of every battle object: health, armour, evasion and the
// attackable state; turns a hit into lost health and reports the damage and
// the moment the health crosses zero.
#include <string>

#include "battle/ITarget.h"
#include "battle/IUnitVisual.h"
#include "engine/object/Component.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/util/Event.h"

namespace game {

// Movement, guns and AI are reached only through events: this class reports a death or a state
// change and leaves the reaction to its listeners.
class BasicTarget : public engine::Component, public ITarget {
public:
    // Share of a laser hit that a laser-resistant target takes.
    float percentOfDamageToHitOverResist = 0.5f;

    // --- ITarget
    void AddTakeDamageEvent(TakeDamageHandler h) override { TakeDamageEvent.Add(std::move(h)); }
    void RemoveTakeDamageEvent(const TakeDamageHandler& h) override { TakeDamageEvent.Remove(h); }
    float Armor() const override { return _armor; }
    // Takes effect from the next hit, since armour is read when the damage is calculated; no event
    // is raised.
    void SetArmor(float value) override { _armor = value; }
    bool HasFly() const override { return _hasFly; }
    // Raises StateChangedEvent only when the value really changes, after the field is written, so
    // listeners read the new one.
    void SetHasFly(bool value) override;
    std::string ObjectId() const override { return _objectId; }
    void AddDieStartEvent(TargetHandler h) override { DieStartEvent.Add(std::move(h)); }
    void RemoveDieStartEvent(const TargetHandler& h) override { DieStartEvent.Remove(h); }
    void AddStateChangedEvent(TargetHandler h) override { StateChangedEvent.Add(std::move(h)); }
    void RemoveStateChangedEvent(const TargetHandler& h) override { StateChangedEvent.Remove(h); }
    bool EnabledToAttack() const override { return _enabledToAttack; }
    // Setting true always raises StateChangedEvent, so a change from false raises it twice.
    void SetEnabledToAttack(bool value) override;
    // Can be negative after a killing hit, because the health is not clamped at 0.
    float HP() const override { return _hp; }
    float MaxHP() const override { return _maxHp; }
    ArmorType MyArmorType() const override { return _myArmorType; }
    // A percentage: 25 means about one evaded hit in four. Below 1 no roll is made.
    float EvasionChance() const override { return static_cast<float>(evasionChance); }
    int Side() const override { return _side; }
    ObjectType TargetType() const override { return _myTargetType; }
    engine::Vector3 LocalPosition() const override;
    engine::Vector3 GlobalPosition() const override;
    // Sets current and maximum health to the same value and leaves the attackable flag as it was.
    void Init(const TargetStats& stats, ObjectType targetType, const std::string& objectId) override;
    // Does nothing here, so activation has to come through SetEnabledToAttack.
    void OnSpawnEnd(bool /*shouldActivate*/) override {}
    void SetSide(int side) override { _side = side; }
    void TakeDamage(float damage, DamageType type) override;
    // Kills even when the target can't be attacked: the attackable flag, evasion and armour are
    // bypassed, and no TakeDamageEvent is raised. With health already at 0 or below, DieStartEvent
    // stays silent too.
    void DieMotherFuckerDie() override { SetHP(-1); }
    // Raises StateChangedEvent only if the target was attackable, so a second call has no effect.
    // The health is untouched.
    void Die_Uninit() override;
    // Null until Init has built the capsule.
    engine::Collider* targetCollider() const override { return _targetCollider.get(); }
    void AddIJustHaveEvaded(EvadedHandler h) override { IJustHaveEvaded.Add(std::move(h)); }
    void RemoveIJustHaveEvaded(const EvadedHandler& h) override { IJustHaveEvaded.Remove(h); }
    SizeOfTarget TargetSize() const override { return _targetSize; }
    engine::Transform* AttackPoint() const override { return _attackPoint.get(); }
    void SetAttackPoint(engine::Transform* point) override { _attackPoint = point; }
    IUnitVisual* MyUnitVisual() const override { return _myUnitVisual.get(); }
    void SetMyUnitVisual(IUnitVisual* visual) override { _myUnitVisual = visual; }
    // Ignores its argument; the collider made by Init stays in use.
    void SetTargetCollider(engine::Collider* /*capsule*/) override {}
    bool GameobjectIsAlive() const override;

    // The health setter: the target collider is on only while the health is above 0, and the
    // first crossing to 0 or below raises DieStartEvent.
    void SetHP(float value);
    // Leaves the current health alone, even when it is above the new maximum.
    void SetMaxHP(float value) { _maxHp = value; }
    void SetMyArmorType(ArmorType value) { _myArmorType = value; }
    void SetTargetSize(SizeOfTarget value) { _targetSize = value; }

    // Steps of the plain intake.
    bool CalculateEvasion();
    // Changes nothing itself: it returns the reduced damage, and only NORMAL and LASER hits are
    // affected.
    float CalculateDamageBasedOnType(float damage, DamageType type) const;

    // The visitor gets each listed field with a text name, which can differ from the member's:
    // _attackPoint goes out as AttackPoint. The events and _myUnitVisual are not passed.
    template <class V> void Fields(V& v) {
        v("AttackPoint", _attackPoint);
        v("_armor", _armor);
        v("_objectId", _objectId);
        v("_hp", _hp);
        v("_maxHp", _maxHp);
        v("_myArmorType", _myArmorType);
        v("_myTargetType", _myTargetType);
        v("_hasFly", _hasFly);
        v("_side", _side);
        v("evasionChance", evasionChance);
        v("_targetCollider", _targetCollider);
        v("_enabledToAttack", _enabledToAttack);
        v("TargetSize", _targetSize);
        v("percentOfDamageToHitOverResist", percentOfDamageToHitOverResist);
    }

protected:
    engine::Ref<engine::Transform> _attackPoint;
    engine::Ref<IUnitVisual> _myUnitVisual;
    float _armor = 0;
    std::string _objectId;
    float _hp = 0;
    float _maxHp = 0;
    // LASER_RESIST is the one value the damage formula looks at.
    ArmorType _myArmorType = ArmorType::NONE;
    ObjectType _myTargetType = ObjectType::NONE;
    bool _hasFly = false;
    int _side = 0;
    int evasionChance = 0;
    // The same capsule Init adds, held as a plain collider because only its enabled state is
    // changed later.
    engine::Ref<engine::Collider> _targetCollider;
    engine::Event<> IJustHaveEvaded;
    engine::Event<int, DamageType> TakeDamageEvent;
    // Starts false, so a new object takes no damage from TakeDamage before it is activated.
    bool _enabledToAttack = false;
    // The starting class matters: a first Init with a size of exactly 100 or 200 leaves it SMALL.
    SizeOfTarget _targetSize = SizeOfTarget::SMALL;
    engine::Event<ITarget*> DieStartEvent;
    engine::Event<ITarget*> StateChangedEvent;
};

} // namespace game
