/*
 * Carries a pooled unit through one life. Init writes the kind's stats over what the last life
 * left, SpawnItselfStart shows the model and holds attacks off, and SpawnEnd applies the stored
 * activation choice. Death runs in two steps: DieStart announces it and spawns children, then
 * DieEnd strips buffs and hands the unit back to the pool. Unspawned, set before an exit death,
 * decides in both steps whether a departure or a kill is broadcast.
 */
#include "battle/UnitBase.h"

#include <exception>
#include <sstream>

#include "battle/Buff.h"
#include "battle/UnitTarget.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "core/UnitStats.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/util/Log.h"
#include "level/UnitPoolSpawner.h"
#include "visuals/DefaultUnitVisual.h"

namespace game {

namespace {
constexpr MessengerMode kQuiet = MessengerMode::DONT_REQUIRE_LISTENER;

// Runs one clean-up step of the death end; a failure is logged and the next step still runs.
template <class F> void Guarded(F&& step) {
    try {
        step();
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
    }
}
} // namespace

int UnitBase::visualOffsetCount = 0;

// Null both when there is no target and when the target is of another kind, so callers test the
// result.
UnitTarget* UnitBase::MyUnitTarget() const { return dynamic_cast<UnitTarget*>(_myTarget.get()); }

void UnitBase::Awake() {
    Base::Awake();
    if (!MyModel) MyModel = GetComponentInChildren<DefaultUnitVisual>(true);
    if (gameObject()->activeInHierarchy()) StartCr();
}

void UnitBase::SubscribeToEvents() {
    Base::SubscribeToEvents();
    if (UnitTarget* t = MyUnitTarget()) {
        t->AddOnShieldDamage({this, &UnitBase::RelayShieldDamage});
        t->AddOnShieldDestroyed({this, &UnitBase::RelayShieldDestroyed});
        // Remembers that the relays were added, so OnDestroy removes them only in that case.
        shieldRelays_ = true;
    }
}

void UnitBase::OnDestroy() {
    Base::OnDestroy();
    if (!shieldRelays_) return;
    if (UnitTarget* t = MyUnitTarget()) {
        t->RemoveOnShieldDamage({this, &UnitBase::RelayShieldDamage});
        t->RemoveOnShieldDestroyed({this, &UnitBase::RelayShieldDestroyed});
    }
    shieldRelays_ = false;
}

void UnitBase::Init(const UnitStats& stats, float hpFactor) {
    // Left set from an earlier exit, this would make the next kill go out as an unspawn.
    Unspawned = false;
    childs.clear();
    // Only hydra stats bring children; for other kinds the list stays empty after the clear above.
    if (auto* hydra = dynamic_cast<const HydraStats*>(&stats)) childs = hydra->childs;
    _myObjectType = ObjectType::UNIT;
    _myRace = Race::NONE;
    _objectId = "Unit";
    _timeMax = -1;
    // The flying flag stays as the unit's template set it: a unit the pool makes on demand is
    // initialised before its first frame, where its parts learn the flag.
    rangeOfView = 0;
    _level = 0;
    if (!_myTarget) _myTarget = GetComponent<ITarget>();
    if (UnitTarget* t = MyUnitTarget()) {
        // The factor scales health and shield alike: MaxHp 100 and MaxShield 40 with a factor of
        // 1.5 give 150 and 60.
        t->SetMaxHP(stats.MaxHp * hpFactor);
        t->SetHP(stats.MaxHp * hpFactor);
        t->SetMyArmorType(stats.UnitArmorType);
        t->MyElement = stats.MyElement;
        t->MaxShield = stats.MaxShield * hpFactor;
        t->SetShield(t->MaxShield);
        t->SetArmor(0);
        // A kill-disabler must never reach back to a gun of an earlier life.
        t->LastAttacker = nullptr;
    } else if (ITarget* target = _myTarget.get()) {
        target->SetArmor(0);
    }
    if (!myMovement) myMovement = GetComponent<IMovement>();
    if (IMovement* m = myMovement.get()) m->SetMoveSpeed(stats.MoveSpeed);
    // An earlier life may have set the exit flags, so both the movement's and the target's are
    // cleared.
    if (IMovement* m = myMovement.get()) m->SetMoveToExit(false);
    if (UnitTarget* t = MyUnitTarget()) t->IsMovingToExit = false;
    EnergyCollect = stats.Energy;
    SetHaveSoul(false);
    if (gameObject()->activeInHierarchy()) StartCr();
    if (engine::Transform* lane = visualtStartPosition.get()) {
        // With delta 0.45, successive units get x = 0.45, 0 and -0.45, then 0.45 again. Units
        // without a lane transform do not advance the counter.
        const float x = visualOffsetCount == 0 ? delta : visualOffsetCount == 1 ? 0.0f : -delta;
        lane->SetLocalPosition({x, 0, 0});
        visualOffsetCount = (visualOffsetCount + 1) % 3;
    }
}

void UnitBase::SpawnItselfStart(int side, engine::Vector3 point, Path* path, ModelEnum model, bool autoActivation) {
    AutoActivation = autoActivation;
    // Attacks stay off during the spawn; SpawnEnd sets them from AutoActivation, stored just
    // above.
    if (ITarget* t = _myTarget.get()) t->SetEnabledToAttack(false);
    ShowModel(model);
    Base::SpawnItselfStart(side, point, path);
}

void UnitBase::ShowModel(ModelEnum model) {
    // A unit put in the pool by the scene was never awakened.
    if (!MyModel) MyModel = GetComponentInChildren<DefaultUnitVisual>(true);
    if (DefaultUnitVisual* view = MyModel.get()) view->ActivateModel(model);
}

bool UnitBase::HaveSoul() const {
    UnitTarget* t = MyUnitTarget();
    return t && t->HasSoul;
}
void UnitBase::SetHaveSoul(bool value) {
    if (UnitTarget* t = MyUnitTarget()) t->HasSoul = value;
}

bool UnitBase::IsExitMove() const {
    IMovement* m = myMovement.get();
    return m && m->MoveToExit();
}
void UnitBase::SetIsExitMove(bool value) {
    if (IMovement* m = myMovement.get()) {
        m->SetMoveToExit(value);
        // Only turning exit mode on replaces the path with none; turning it off leaves the path
        // alone.
        if (value) m->FollowPath(nullptr);
    }
    if (UnitTarget* t = MyUnitTarget()) t->IsMovingToExit = value;
}

void UnitBase::MoveToExit() {
    if (myMovement) SetIsExitMove(true);
}

void UnitBase::DieOnReachedTheExit() {
    // Everything is set before the death call because the death handlers read it: with no children
    // and Unspawned true, DieStart spawns nothing and broadcasts UnspawnStart, and a kill disabler
    // on the unit spares the tower.
    childs.clear();
    ReachedTheExit = true;
    SetHaveSoul(false);
    Unspawned = true;
    if (ITarget* t = _myTarget.get()) t->DieMotherFuckerDie();
}

void UnitBase::StartCr() {
    // Awake and Init can both get here, so a running check is stopped first and one remains.
    if (check.running()) StopRoutine(check);
    check = StartRoutine(CheckMoveMent());
}

engine::Routine UnitBase::CheckMoveMent() {
    startPosition = transform()->position();
    co_await engine::Seconds{0.5};
    // Compares squared lengths, so 1e-10 means a move of less than 0.00001 units in half a second.
    // The result is only logged.
    if ((transform()->position() - startPosition).sqrMagnitude() < 1e-10f) DontStart();
}

void UnitBase::DontStart() {
    const engine::Vector3 p = transform()->position();
    std::ostringstream text;
    text << "don't walk(" << p.x << ", " << p.y << ", " << p.z << ")";
    engine::Log::Error(text.str());
}

void UnitBase::SpawnEnd() {
    Base::SpawnEnd();
    if (ITarget* t = _myTarget.get()) t->SetEnabledToAttack(AutoActivation);
}

void UnitBase::DieStart(ITarget* /*target*/) {
    RemoveGameListeners();
    if (Unspawned) Messenger<UnitBase*>::Broadcast(GameEvents::UnspawnStart, this, kQuiet);
    else Messenger<IBaseInfo*>::Broadcast(GameEvents::ObjectDieStart, this, kQuiet);
    // Copied and cleared before spawning, so the loop does not depend on childs while the pool
    // runs.
    const std::vector<UnitStats*> children = childs;
    childs.clear();
    if (UnitPoolSpawner* pool = UnitPoolSpawner::Link.get()) {
        for (UnitStats* child : children)
            if (child)
                pool->SpawnUnitInPosition(*child, nullptr, 0, transform()->position(), IsExitMove(), 1, true, true);
    }
    // Raised ahead of DisableAll, so listeners run before the unit is shut down.
    DieStartEvent.Raise(this);
    DisableAll();
}

void UnitBase::DieEnd() {
    // Each step is guarded on its own: buffs of this life must never reach the next one.
    Guarded([&] {
        if (Unspawned) Messenger<UnitBase*>::Broadcast(GameEvents::UnspawnEnd, this, kQuiet);
        else Messenger<UnitBase*>::Broadcast(GameEvents::ObjectDieEnd, this);
    });
    Guarded([&] { RemoveGameListeners(); });
    Guarded([&] {
        // Destroyed at once, since CollectUnit follows in this same call and a deferred
        // destruction could leave buffs on a unit already back in the pool.
        for (Buff* b : GetComponents<Buff>()) engine::DestroyImmediate(b);
    });
    SetHaveSoul(false);
    if (UnitPoolSpawner* pool = UnitPoolSpawner::Link.get()) pool->CollectUnit(this);
    else gameObject()->world().Destroy(gameObject());
}

} // namespace game
