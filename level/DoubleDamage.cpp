/*
 * Start reads the active skill, its duration and its factor and dresses the button; Activate then
 * applies the effect and runs a sequence that times the skill and ends in Spent. The energy effect
 * is a routine, while the other two put a buff on each tower or unit found under UnitsMap, with an
 * end hook that takes back what was changed. Callbacks that run later hold references and test
 * them, since their object may be gone by then.
 */
#include "level/DoubleDamage.h"

#include <memory>

#include "battle/BattleEnums.h"
#include "battle/Buff.h"
#include "battle/IMovement.h"
#include "battle/ITarget.h"
#include "battle/ModuleAttacker.h"
#include "battle/TowerBase.h"
#include "battle/UnitBase.h"
#include "core/FirebaseInit.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "core/SkillStaticData.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/tween/Tweening.h"
#include "engine/ui/UIButton.h"
#include "engine/util/Log.h"
#include "visuals/EffectsVisualManager.h"

namespace game {

// Null stands for a value outside the three kinds; Start then leaves the sprite as it was.
const char* DoubleDamage::ButtonSprite(SkillType t) {
    switch (t) {
    case SkillType::DubleDame: return "gs_double_damage_button";
    case SkillType::Stun: return "gs_stun_button";
    case SkillType::Energy: return "gs_double_energy_button";
    }
    return nullptr;
}

const char* DoubleDamage::ButtonBackSprite(SkillType t) {
    switch (t) {
    case SkillType::DubleDame: return "gs_double_damage_button_gray";
    case SkillType::Stun: return "gs_stun_button_gray";
    case SkillType::Energy: return "gs_double_energy_button_gray";
    }
    return nullptr;
}

void DoubleDamage::Start() {
    UnitsMap = engine::GameObject::Find("UnitsMap");
    type = SkillStaticData::GetActivSkill();
    // Both lookups depend on the type read just above, and Activate relies on their results being
    // stored by then.
    Duration = SkillStaticData::Duration(type);
    Factor = SkillStaticData::Factor(type);
    if (const char* name = ButtonSprite(type))
        if (engine::UISprite* s = button.get()) {
            s->spriteName = name;
            // The tap target's own normal look follows, or a hover would bring the old one back.
            if (auto* tap = s->GetComponent<engine::UIButton>()) tap->SetSprite(name);
        }
    if (const char* name = ButtonBackSprite(type))
        if (engine::UISprite* s = buttonBack.get()) s->spriteName = name;
    state_ = SkillState::Ready;
}

void DoubleDamage::Activate() {
    // One use per battle: a second tap would extend the buffs, reach new objects and end the
    // energy factor early through a second routine.
    if (state_ != SkillState::Ready) return;
    state_ = SkillState::Running;

    sequence_ = engine::Tweening::NewSequence();
    sequence_.SetLink(*gameObject());
    if (engine::UISprite* fill = button.get()) {
        // The getter and setter run on later frames, so they hold a checked reference instead of
        // the raw pointer.
        engine::Ref<engine::UISprite> ref(fill);
        sequence_.Append(engine::Tweening::To<float>([ref] { return ref ? ref->GetFillAmount() : 0.0f; },
                                                     [ref](const float& v) {
                                                         if (ref) ref->SetFillAmount(v);
                                                     },
                                                     0.0f, Duration)
                             .SetLink(*fill));
    } else {
        // Without a button the sequence still has to last Duration, or the state would turn Spent
        // while the skill is running.
        sequence_.AppendInterval(Duration);
    }
    FirebaseInit::InGameUseSkill(FirebaseInit::GetSkillName(type));

    engine::GameObject* map = UnitsMap.get();
    switch (type) {
    case SkillType::Energy: StartRoutine(EnergyRoutine(Duration)); break;
    case SkillType::Stun:
        if (map)
            for (UnitBase* unit : map->GetComponentsInChildren<UnitBase>()) Stun(*unit);
        break;
    case SkillType::DubleDame:
        if (map)
            for (TowerBase* tower : map->GetComponentsInChildren<TowerBase>()) GiveDoubleDamage(*tower);
        break;
    }

    engine::Ref<DoubleDamage> self(this);
    // The slide is appended after the drain and takes one second, so with a background Spent comes
    // at Duration plus 1; without one it comes at Duration.
    if (engine::UIWidget* back = bg.get()) {
        engine::Vector3 to = back->transform()->localPosition();
        to.x += static_cast<float>(back->width);
        sequence_.Append(engine::Tweening::LocalMove(*back->transform(), to, 1.0f));
    }
    sequence_.AppendCallback([self] {
        if (DoubleDamage* d = self.get()) d->state_ = SkillState::Spent;
    });
}

// The routine sleeps between two broadcasts. The closing value is a fixed 1, not a reversal of
// Factor.
engine::Routine DoubleDamage::EnergyRoutine(float duration) {
    // Requires a listener: the battle's energy bank.
    Messenger<float>::Broadcast(GameEvents::SetEnergyFactor, Factor);
    co_await engine::Seconds{duration};
    Messenger<float>::Broadcast(GameEvents::SetEnergyFactor, 1.0f);
}

void DoubleDamage::GiveDoubleDamage(TowerBase& tower) {
    Buff* buff = Buff::AddBuff(&tower, &tower, BuffTypeOf<DoubleDamage>(), Duration, 1, BuffTag::None, false, false);
    if (!buff) return;
    ModuleAttacker* gun = tower.Gun();
    if (!gun) return;
    // Worked out once, so that adding, adding again after a level change and subtracting at the
    // end all use the same amount. With BaseDamage 10, Factor 1 and gun damage 14, the gun goes to
    // 24 and returns to 14.
    const float bonus = tower.BaseDamage * Factor;
    gun->SetDamage(gun->Damage() + bonus);
    engine::Ref<TowerBase> towerRef(tower);
    // A level change sets the gun's damage afresh; the bonus goes on top again.
    const TowerLevelUpEvent::Handler again(engine::DelegateKey{buff, "DoubleDamage level"}, [towerRef, bonus](TowerBase*) {
        if (TowerBase* t = towerRef.get())
            if (ModuleAttacker* g = t->Gun()) g->SetDamage(g->Damage() + bonus);
    });
    tower.OnLevelUpEvent.Add(again);
    buff->AddOnEnd(Buff::Hook(engine::DelegateKey{buff, "DoubleDamage end"}, [towerRef, bonus, again] {
        TowerBase* t = towerRef.get();
        if (!t) return;
        if (ModuleAttacker* g = t->Gun()) g->SetDamage(g->Damage() - bonus);
        // Without this, a level change after the buff would add the bonus again with nothing left
        // to take it off.
        t->OnLevelUpEvent.Remove(again);
    }));
}

void DoubleDamage::Stun(UnitBase& unit) {
    ITarget* target = unit.myTarget();
    if (!target) return;
    Buff* buff = Buff::AddBuff(target, nullptr, BuffTypeOf<DoubleDamage>(), Duration, 1, BuffTag::None, false, false);
    if (!buff) return;
    if (EffectsVisualManager* m = EffectsVisualManager::Link()) {
        m->AddBurn(target);
        m->AddStunVisual(target);
    }
    engine::Ref<ITarget> targetRef(target);
    const float factor = Factor;
    // Damage is a share of maximum health per second, scaled by the fixed step: with MaxHP 1000,
    // factor 0.05 and a step of 0.02, each tick asks for 1, or 50 over a second. The factor is
    // copied so the hook does not need this component.
    buff->AddOnFixedTimeUpdate(Buff::Hook(engine::DelegateKey{buff, "DoubleDamage burn"}, [targetRef, factor] {
        if (ITarget* t = targetRef.get())
            t->TakeDamage(t->MaxHP() * factor * engine::Time::fixedDeltaTime(), DamageType::FIX_DAMAGE);
    }));
    engine::Ref<IMovement> movementRef = buff->MyMovement;
    // The speed is scaled, not set to zero, so the end hook can divide by the same constant: 2
    // becomes 0.0002 and then 2 again. A speed multiplied by something else in between keeps that
    // change.
    if (IMovement* movement = movementRef.get()) movement->SetMoveSpeed(movement->MoveSpeed() * StunSpeedFactor);
    buff->AddOnEnd(Buff::Hook(engine::DelegateKey{buff, "DoubleDamage stun end"}, [movementRef, targetRef] {
        if (IMovement* movement = movementRef.get()) movement->SetMoveSpeed(movement->MoveSpeed() / StunSpeedFactor);
        // The manager is looked up afresh because it may not exist when the buff ends. The visuals
        // are removed even if the movement is already gone.
        if (EffectsVisualManager* m = EffectsVisualManager::Link()) {
            m->RemoveBurn(targetRef.get());
            m->RemoveStunVisual(targetRef.get());
        }
    }));
}

} // namespace game
