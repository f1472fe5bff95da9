/*
 * Works out what a hit does to the health and tells the listeners. TakeDamage checks the
 * attackable flag, rolls for evasion and applies the damage formula, in that order, then passes
 * the result to SetHP. SetHP raises the death event before TakeDamage raises its own, so on a
 * killing hit death is heard first. Zero health alone does not refuse further hits; the cleared
 * attackable flag does.
 */
#include "battle/BasicTarget.h"

#include "battle/Truncate.h"
#include "engine/object/GameObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/storage/Settings.h"
#include "engine/util/Random.h"
#include "menus/PlayGamesScript.h"

namespace game {

void BasicTarget::SetHasFly(bool value) {
    if (value == _hasFly) return;
    _hasFly = value;
    StateChangedEvent.Raise(this);
}

void BasicTarget::SetEnabledToAttack(bool value) {
    if (value != _enabledToAttack) {
        _enabledToAttack = value;
        StateChangedEvent.Raise(this);
    }
    // Repeating true still notifies the listeners, while repeating false is silent.
    if (value) StateChangedEvent.Raise(this);
}

engine::Vector3 BasicTarget::LocalPosition() const { return transform()->localPosition(); }

engine::Vector3 BasicTarget::GlobalPosition() const {
    // A destroyed object reports the origin, which looks like a real position; GameobjectIsAlive
    // tells them apart.
    if (!GameobjectIsAlive()) return engine::Vector3::zero();
    return transform()->position();
}

bool BasicTarget::GameobjectIsAlive() const {
    return !IsPendingDestroy() && gameObject() && !gameObject()->IsPendingDestroy();
}

void BasicTarget::SetHP(float value) {
    if (engine::Collider* c = _targetCollider.get()) c->SetEnabled(value > 0);
    const float old = _hp;
    _hp = value;
    // Going from 5 to -3 raises the event; from -3 to -10 does not. Health raised above 0 can die
    // again.
    if (value <= 0 && old > 0) DieStartEvent.Raise(this);
}

void BasicTarget::Init(const TargetStats& stats, ObjectType targetType, const std::string& objectId) {
    _armor = stats.Armor;
    // Written directly instead of through SetHP, so filling in the stats can't raise a death
    // event.
    _hp = stats.HP;
    _maxHp = stats.HP;
    _myArmorType = stats.MyArmorType;
    _objectId = objectId;
    _myTargetType = targetType;
    evasionChance = stats.EvasionChance;

    auto* capsule = gameObject()->AddComponent<engine::CapsuleCollider>();
    capsule->radius = stats.Size;
    capsule->axis = engine::CapsuleCollider::Z;
    capsule->height = 300;

    // Exactly 100 or 200 keeps the class the target had.
    if (stats.Size < 100) _targetSize = SizeOfTarget::SMALL;
    else if (stats.Size > 100 && stats.Size < 200) _targetSize = SizeOfTarget::MEDIUM;
    else if (stats.Size > 200) _targetSize = SizeOfTarget::BIG;

    _targetCollider = capsule;
    // The collider starts off; SetHP with a value above 0 turns it on.
    capsule->SetEnabled(false);
}

void BasicTarget::Die_Uninit() {
    if (!_enabledToAttack) return;
    _enabledToAttack = false;
    StateChangedEvent.Raise(this);
}

bool BasicTarget::CalculateEvasion() {
    if (evasionChance < 1) return false;
    // With a chance of 25, a roll of 0.20 evades and 0.30 is a hit.
    if (engine::Random::value() * 100.0f > static_cast<float>(evasionChance)) return false;
    IJustHaveEvaded.Raise();
    return true;
}

float BasicTarget::CalculateDamageBasedOnType(float damage, DamageType type) const {
    if (type == DamageType::LASER && _myArmorType == ArmorType::LASER_RESIST)
        return damage * percentOfDamageToHitOverResist;
    // Armour works as a percentage: damage 50 against armour 30 gives 50 - 15 = 35. Negative
    // armour adds damage.
    if (type == DamageType::NORMAL || type == DamageType::LASER) return damage + _armor * damage / -100.0f;
    return damage;
}

void BasicTarget::TakeDamage(float damage, DamageType type) {
    if (!_enabledToAttack) return;
    // FIX_DAMAGE can't be evaded and ignores armour.
    if (type != DamageType::FIX_DAMAGE) {
        if (CalculateEvasion()) return;
        damage = CalculateDamageBasedOnType(damage, type);
    }
    SetHP(_hp - damage);
    if (type == DamageType::LASER && _hp <= 0 && _myArmorType == ArmorType::LASER_RESIST) {
        if (engine::Settings* s = engine::Settings::CurrentOrNull()) {
            // Reading first avoids writing the setting again once it is 1.
            if (s->GetInt(PlayGamesScript::KillBuyLaser, 0) != 1) s->SetInt(PlayGamesScript::KillBuyLaser, 1);
        }
    }
    TakeDamageEvent.Raise(TruncateToInt(damage), type);
}

} // namespace game
