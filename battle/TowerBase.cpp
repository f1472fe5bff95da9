/*
 * Drives a tower from its binding to its sale. Init records the prototype, spot bonus and first
 * cost, and Start takes level 1. A level change runs through SetStats, which loads the gun,
 * rewires the module hooks and records the unbuffed values, before OnLevelUpEvent goes out;
 * LevelUp puts the payment in front of that path. The gun's live values, the recorded base values
 * and the next prices are shared between these steps, so their order matters. SellTower switches
 * the tower off at once and leaves freeing the spot and destroying the object to a delayed
 * routine.
 */
#include "battle/TowerBase.h"

#include <cstdint>
#include <cstring>
#include <typeinfo>

#include "battle/ModuleAttacker.h"
#include "battle/Truncate.h"
#include "core/Basis.h"
#include "core/DataAssetDatabase.h"
#include "core/Element.h"
#include "core/FirebaseInit.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/util/Log.h"
#include "level/DropArea.h"
#include "level/EnergyGenerator.h"
#include "level/TowerClick.h"
#include "modules/Prototype.h"
#include "modules/Recycle.h"
#include "visuals/EffectsVisualManager.h"

namespace game {

namespace {

constexpr MessengerMode kQuiet = MessengerMode::DONT_REQUIRE_LISTENER;

// A float's standard hash: its bit pattern, with both zeros hashing alike.
int32_t FloatHash(float f) {
    if (f == 0.0f) return 0;
    int32_t bits;
    // Copying the bytes reads the bits without breaking the aliasing rules; 1.0f gives 0x3F800000.
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

} // namespace

// --- the level-change event

bool TowerLevelUpEvent::Contains(const Handler& h) const {
    for (const Entry& e : handlers_)
        if (const Handler* held = std::get_if<Handler>(&e); held && *held == h) return true;
    return false;
}

void TowerLevelUpEvent::Raise(TowerBase* tower) const {
    if (handlers_.empty()) return;
    // Handlers may add or remove entries while they run. The loop walks a copy, so such changes
    // count from the next raise, and an entry removed meanwhile still runs this time.
    const std::vector<Entry> snapshot = handlers_;
    for (const Entry& e : snapshot) {
        if (const Handler* h = std::get_if<Handler>(&e)) (*h)(tower);
        else std::get<PlainHandler>(e)();
    }
}

// --- binding and levels

void TowerBase::Init(Prototype* prot, CurrentDropAreaBonus bonus) {
    MyBonus = bonus;
    MyPrototype = prot;
    myElement_ = prot && prot->MyElement ? prot->MyElement->EType : ElementType::None;
    // Without the element's surcharge, which the builder charged on top.
    const Basis* basis = prot ? prot->MyBasis : nullptr;
    const int firstCost = basis && !basis->BaseLevelUpCost.empty() ? basis->BaseLevelUpCost[0] : 0;
    if (!basis || basis->BaseLevelUpCost.empty())
        engine::Log::Error("tower '", gameObject()->name, "' has a prototype without basis costs");
    _spendEnergy = BaseTotalCost = BuildCost = firstCost;
    Messenger<TowerBase*>::Broadcast(GameEvents::TowerBuild, this, kQuiet);
}

ModuleAttacker* TowerBase::Gun() const {
    if (myAttackers.empty()) return nullptr;
    return dynamic_cast<ModuleAttacker*>(myAttackers.front().get());
}

void TowerBase::SetLevel(int level) {
    Prototype* prot = MyPrototype.get();
    if (!prot) {
        engine::Log::Error("tower '", gameObject()->name, "' has no prototype; level ", level, " not taken");
        return;
    }
    TowerStats stats = prot->GetLevel(level);
    ApplyLevel(stats, level);
}

void TowerBase::ApplyLevel(TowerStats& stats, int level) {
    SetStats(stats);
    MyLevel = level;
    // Raised last, so handlers find the stats, prices, modules and MyLevel already updated.
    OnLevelUpEvent.Raise(this);
}

void TowerBase::ApplyBonus(TowerStats& stats) const {
    if (MyBonus == CurrentDropAreaBonus::None) return;
    const DropAreaBonus* bonus = DataAssetDatabase::BonusData();
    if (!bonus) {
        engine::Log::Warning("no build-spot bonus asset in the registry; tower '", gameObject()->name,
                             "' takes no spot bonus");
        return;
    }
    switch (MyBonus) {
    // The bonus is a fraction added to the value: damage 40 with a bonus of 0.25 becomes 50. Only
    // the one stat the spot favours changes.
    case CurrentDropAreaBonus::Damage: stats.Damage += stats.Damage * bonus->DamageBonus; break;
    case CurrentDropAreaBonus::Speed: stats.AtkSpeed += stats.AtkSpeed * bonus->AtkSpeedBonus; break;
    case CurrentDropAreaBonus::Range: stats.Range += stats.Range * bonus->RangeBonus; break;
    case CurrentDropAreaBonus::None: break;
    }
}

void TowerBase::ApplyBuff(TowerStats& stats) const {
    const ModuleAttacker* gun = Gun();
    if (!gun) return;
    // The gun's live value over the recorded one is the buff acting now: 75 over a base of 50
    // gives 1.5, so a next level of 80 becomes 120. A base of 0 is skipped, as it cannot be
    // divided by.
    if (BaseDamage != 0) stats.Damage *= gun->Damage() / BaseDamage;
    if (baseRange != 0) stats.Range *= gun->MaxRange() / baseRange;
    if (BaseAttackSpeed != 0) stats.AtkSpeed *= gun->AttackSpeed() / BaseAttackSpeed;
}

void TowerBase::SetStats(TowerStats& stats) {
    ApplyBonus(stats);
    // Emptied before the BaseBonus hook runs below, so whatever that hook subscribes for the new
    // level is kept.
    OnUpdateTower.Clear();
    OnAttackTower.Clear();
    ModuleAttacker* gun = Gun();
    if (!gun) engine::Log::Error("tower '", gameObject()->name, "' has no ModuleAttacker as its first gun");
    if (gun) gun->SetDamage(stats.Damage);
    // Recorded from the stats, spot bonus included, and not read back from the gun, so ApplyBuff
    // can later tell a buffed gun from its base.
    BaseDamage = stats.Damage;
    if (gun) gun->SetAttackSpeed(stats.AtkSpeed);
    BaseAttackSpeed = stats.AtkSpeed;
    if (gun) gun->SetMaxRange(stats.Range);
    baseRange = stats.Range;
    if (gun) {
        gun->SetAOERange(stats.AOE);
        gun->SetCritChance(stats.CriticalChance);
        gun->SetCritMultiplier(stats.CriticalMultiler);
        gun->MyElementType = stats.MyElementType;
    }
    if (IUnitAI* ai = myAI.get()) ai->SetRangeOfView(stats.Range);
    SetRangeOfView(stats.Range);

    // Each hook the record carries replaces the gun's, with the tower put in front of the gun's
    // arguments; a hook the record lacks keeps the previous level's.
    if (gun) {
        // The gun's hooks look the tower up through this Ref on each call and do nothing once it
        // is gone. Each one holds its own copy of the hook, because stats does not outlive the
        // level change.
        const engine::Ref<TowerBase> self(this);
        if (stats.OnHit.Present())
            gun->OnHit = [self, hook = stats.OnHit](ITarget* t, float damage, float percentage) {
                if (TowerBase* tower = self.get()) hook.Raise(tower, t, damage, percentage);
            };
        if (stats.OnHitBuff.Present())
            gun->OnHitBuff = [self, hook = stats.OnHitBuff](ITarget* t, float percentage) {
                if (TowerBase* tower = self.get()) hook.Raise(tower, t, percentage);
            };
        if (stats.OnKill.Present())
            gun->OnKill = [self, hook = stats.OnKill](ITarget* t, float percentage) {
                if (TowerBase* tower = self.get()) hook.Raise(tower, t, percentage);
            };
        if (stats.AOEOnKill.Present())
            gun->AOEOnKill = [self, hook = stats.AOEOnKill](ITarget* t, float area, float percentage) {
                if (TowerBase* tower = self.get()) hook.Raise(tower, t, area, percentage);
            };
        if (stats.AddAttacks.Present())
            gun->AddAttacks = [self, hook = stats.AddAttacks](ITarget* t, float damage, float delay, float percentage) {
                if (TowerBase* tower = self.get()) hook.Raise(tower, t, damage, delay, percentage);
            };
    }
    // Runs after the gun is loaded but before the prices and MyModes are replaced, so the hook
    // sees the new gun values beside the previous level's modules and prices.
    if (stats.BaseBonus.Present()) stats.BaseBonus.Raise(this);
    LevelUpCost = stats.Cost;
    BaseLevelUpCost = stats.BaseCost;
    MyModes = stats.modules;
}

bool TowerBase::IsMaxLevel() const {
    const Prototype* prot = MyPrototype.get();
    if (!prot || !prot->MyBasis) return true;
    // One cost per level: with four costs, level 4 is the last. A missing prototype or basis also
    // counts as the last level.
    return MyLevel >= static_cast<int>(prot->MyBasis->BaseLevelUpCost.size());
}

void TowerBase::LevelUp() {
    // The last level has no price (0), so without this test it would be taken for free.
    if (IsMaxLevel() || sold_) return;
    // Not null here, because IsMaxLevel is true without a prototype.
    Prototype* prot = MyPrototype.get();
    // The new stats are made before anything is paid.
    TowerStats next = prot->GetLevel(MyLevel + 1);
    EnergyGenerator* bank = EnergyGenerator::Link.get();
    if (!bank) {
        engine::Log::Warning("no energy bank in the scene; tower '", gameObject()->name, "' cannot level up");
        return;
    }
    // A refused payment leaves before any total, level or stat has changed.
    if (!bank->SpendEnergy(static_cast<float>(LevelUpCost))) return;
    FirebaseInit::LevelUpIngameTower(prot, SpotId(), MyLevel + 1);
    // Both totals must be raised before ApplyLevel, which overwrites the two prices with those of
    // the following level. This one takes the basis part, the next the full price paid.
    BaseTotalCost += BaseLevelUpCost;
    _spendEnergy += LevelUpCost;
    // Raised ahead of ApplyLevel, so a BaseBonus hook run inside SetStats already reads the new
    // level.
    MyLevel += 1;
    ApplyLevel(next, MyLevel);
    // Needs the MyModes that ApplyLevel has just stored.
    CheckRecycleMod();
}

TowerStats TowerBase::GetNextTowerStats() {
    Prototype* prot = MyPrototype.get();
    if (!prot) return {};
    TowerStats next = prot->GetLevel(IsMaxLevel() ? MyLevel : MyLevel + 1);
    ApplyBonus(next);
    ApplyBuff(next);
    return next;
}

void TowerBase::CheckRecycleMod() {
    // Looks at no more than the first MyLevel modules, and at none for a level of 0 or below.
    const size_t n = std::min(MyModes.size(), static_cast<size_t>(MyLevel > 0 ? MyLevel : 0));
    for (size_t i = 0; i < n; ++i) {
        const ModulePrototype* m = MyModes[i];
        // Exactly the class: a mirror standing for a Recycle does not count.
        if (!m || typeid(*m) != typeid(Recycle)) continue;
        const float share = static_cast<const Recycle*>(m)->sellPersent;
        // The share only ever rises: from 0.7, a module with 0.6 changes nothing and one with 0.8
        // lifts it to 0.8.
        if (share > sellPersent) sellPersent = share;
    }
}

// A share of 0.7 on 125 invested gives 87.5, so 87 is refunded.
int TowerBase::GetSpendEnergy() const { return TruncateToInt(sellPersent * static_cast<float>(_spendEnergy)); }

int TowerBase::SpotId() const {
    const DropArea* area = DropAreaPosition.get();
    if (!area) return 0;
    const engine::Vector3 p = area->transform()->position();
    // Shifted as unsigned, since the hash of a negative coordinate is a negative int and its high
    // bits are meant to drop out.
    const int32_t y = static_cast<int32_t>(static_cast<uint32_t>(FloatHash(p.y)) << 2);
    return FloatHash(p.x) ^ y ^ (FloatHash(p.z) >> 2);
}

// --- module energy

void TowerBase::SetEnergy(float value) {
    _energy = value;
    EffectsVisualManager* fx = EffectsVisualManager::Link();
    // At 2.5, 2 goes to the bank and 0.5 stays. Exactly 1 stays whole on the gauge. At 3 nothing
    // is left, and the effect keeps the 0 set here because the last call is skipped.
    if (_energy > 1) {
        AddEnergyTogenerator();
        if (fx) fx->SetEnergyOnHitEffect(this, 0);
    }
    if (_energy != 0 && fx) fx->SetEnergyOnHitEffect(this, _energy);
}

void TowerBase::AddEnergyTogenerator() {
    const int whole = TruncateToInt(_energy);
    Messenger<float>::Broadcast(GameEvents::AddEnergy, static_cast<float>(whole), kQuiet);
    AddEnergy.Raise(static_cast<float>(whole));
    // Subtracted after both announcements, so a listener that asks for Energy still sees the full
    // gauge.
    _energy -= static_cast<float>(whole);
}

// --- lifecycle

void TowerBase::Start() {
    SetLevel(1);
    StaticBase::Start();
}

void TowerBase::FixedUpdate() { OnUpdateTower.Raise(this); }

void TowerBase::Update() {
    const DropArea* area = DropAreaPosition.get();
    if (!area) return;
    const engine::Vector3 spot = area->transform()->position();
    // Compares squared distance, so the limit is a hundred-thousandth of a unit; a spot at rest
    // causes no position writes.
    if ((transform()->position() - spot).sqrMagnitude() >= 1e-10f) transform()->SetPosition(spot);
}

void TowerBase::SpawnEnd() {
    // A tower sold before its appearance ended stays off: the spawn end would switch its AI on again.
    if (sold_) return;
    StaticBase::SpawnEnd();
    if (engine::Collider* c = col.get()) c->SetEnabled(true);
    isSpawned = true;
}

void TowerBase::OnAttackStartEvent(IAttacker* gun, engine::Vector3 point, ITarget* target,
                                   const HitCallback& onAttackConnected) {
    Base::OnAttackStartEvent(gun, point, target, onAttackConnected);
    OnAttackTower.Raise(this, target);
}

// --- the sale

void TowerBase::SellTower(float timeToDie) {
    if (sold_) return;
    // Set before any event goes out, so a handler that calls SellTower or LevelUp again returns at
    // once.
    sold_ = true;
    DisableAll();
    FirebaseInit::SellTower(MyPrototype.get(), SpotId(), MyLevel);
    if (TowerClick* click = GetComponent<TowerClick>()) engine::Destroy(click);
    sellAction.Raise(timeToDie);
    StartRoutine(KillEnumerator(timeToDie));
    if (engine::Collider* c = col.get()) c->SetEnabled(false);
    isSpawned = false;
    DieStartEvent.Raise(this);
    if (EffectsVisualManager* fx = EffectsVisualManager::Link()) fx->RemoveEnergyOnHit(this);
}

engine::Routine TowerBase::KillEnumerator(float timeToDie) {
    co_await engine::Seconds{timeToDie};
    // The spot is released only after the wait, so nothing can take it while the sale animation
    // plays. Clearing the reference also stops Update from following it.
    if (DropArea* area = DropAreaPosition.get()) {
        area->SetAvailiable(true);
        area->SetObstacle(false, true);
        DropAreaPosition = nullptr;
    }
    // Repeated after the wait because SetEnergy still works on a sold tower and may have set the
    // effect again.
    if (EffectsVisualManager* fx = EffectsVisualManager::Link()) fx->RemoveEnergyOnHit(this);
    engine::Destroy(gameObject());
}

} // namespace game
