/*
 * Binds the target, movement, guns, spawner and AI found on one object into a single battle unit.
 * Orders and settings go down to those parts, and their events come back up and are raised again
 * as the unit's own. A life runs from Awake and Start through Spawn, SpawnEndSteps and DieStart to
 * DieEnd, which destroys the object. Parts are optional, so calls test the reference first and do
 * nothing, or return a fallback, when the part is absent.
 */
#include "battle/Base.h"

#include <cmath>
#include <exception>
#include <limits>

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/util/Log.h"

namespace game {

namespace {
constexpr MessengerMode kQuiet = MessengerMode::DONT_REQUIRE_LISTENER;
} // namespace

// --- creation and wiring

void Base::FindParts(bool withGuns) {
    // References already held are kept, so a second call only fills gaps. The gun list is
    // different: it is rebuilt from scratch when withGuns is set and left alone otherwise, which
    // is how Spawn keeps the guns that Awake collected.
    if (!_myTarget) _myTarget = GetComponent<ITarget>();
    if (!myMovement) myMovement = GetComponent<IMovement>();
    if (withGuns) {
        myAttackers.clear();
        for (IAttacker* gun : GetComponentsInChildren<IAttacker>()) myAttackers.emplace_back(gun);
    }
    if (!mySpawner) mySpawner = GetComponent<ISpawner>();
    if (!myAI) myAI = GetComponent<IUnitAI>();
}

void Base::HandPartsToAI() {
    IUnitAI* ai = myAI.get();
    if (!ai) return;
    std::vector<IAttacker*> guns;
    // Guns that no longer exist are dropped here, so the AI receives no null entries.
    for (const auto& g : myAttackers)
        if (IAttacker* gun = g.get()) guns.push_back(gun);
    ai->SetComponent(_myTarget.get(), myMovement.get(), guns, mySpawner.get(), RangeOfView());
}

void Base::Awake() {
    FindParts(true);
    if (IMovement* m = myMovement.get()) m->SetObjectType(_myObjectType);
    HandPartsToAI();
}

void Base::Start() { SubscribeToEvents(); }

void Base::SubscribeToEvents() {
    if (ITarget* t = _myTarget.get()) {
        // Each handler is a pair of object and method, and OnDestroy removes it by building the
        // same pair. A subscription added here needs its counterpart there.
        t->AddDieStartEvent({this, &Base::DieStart});
        t->AddTakeDamageEvent({this, &Base::OnTakeDamage});
        t->AddIJustHaveEvaded({this, &Base::MyTargedEvaded});
        t->SetHasFly(HasFly());
    }
    for (const auto& g : myAttackers) {
        if (IAttacker* gun = g.get()) {
            gun->AddAttackStartEvent({this, &Base::OnAttackStartEvent});
            gun->AddIJustHaveMadenCrit({this, &Base::MyAttackerMadeCrit});
        }
    }
    if (ISpawner* s = mySpawner.get()) s->AddSpawnEvent({this, &Base::OnUnitSpawnEvent});
    if (IMovement* m = myMovement.get()) {
        m->SetHasFly(HasFly());
        m->AddMoveStateChanged({this, &Base::MyMoveStateChanged});
    }
    if (IUnitAI* ai = myAI.get()) ai->AddStateChangedEvent({this, &Base::OnAiStateChanged});
    subscribed_ = true;
}

void Base::OnDestroy() {
    // This comes before the subscribed_ test because the game listeners are added by Spawn, not by
    // SubscribeToEvents, and have flags of their own.
    RemoveGameListeners();
    if (!subscribed_) return;
    if (ITarget* t = _myTarget.get()) {
        t->RemoveDieStartEvent({this, &Base::DieStart});
        t->RemoveTakeDamageEvent({this, &Base::OnTakeDamage});
        t->RemoveIJustHaveEvaded({this, &Base::MyTargedEvaded});
    }
    for (const auto& g : myAttackers) {
        if (IAttacker* gun = g.get()) {
            gun->RemoveAttackStartEvent({this, &Base::OnAttackStartEvent});
            gun->RemoveIJustHaveMadenCrit({this, &Base::MyAttackerMadeCrit});
        }
    }
    if (IMovement* m = myMovement.get()) m->RemoveMoveStateChanged({this, &Base::MyMoveStateChanged});
    // The spawner and the AI may live on after this component alone is destroyed.
    if (ISpawner* s = mySpawner.get()) s->RemoveSpawnEvent({this, &Base::OnUnitSpawnEvent});
    if (IUnitAI* ai = myAI.get()) ai->RemoveStateChangedEvent({this, &Base::OnAiStateChanged});
    subscribed_ = false;
}

void Base::SetSide(int side) {
    // The side is stored here and copied into the parts, so a change must go through this method
    // for the guns, target, spawner and AI to agree with it.
    _side = side;
    if (IUnitAI* ai = myAI.get()) ai->SetSide(side);
    if (ISpawner* s = mySpawner.get()) s->SetSide(side);
    if (ITarget* t = _myTarget.get()) t->SetSide(side);
    for (const auto& g : myAttackers)
        if (IAttacker* gun = g.get()) gun->SetSide(side);
}

void Base::SetRangeOfView(float value) {
    rangeOfView = value;
    if (IUnitAI* ai = myAI.get()) ai->SetRangeOfView(value);
}

void Base::SetHasFly(bool value) {
    _hasFly = value;
    if (ITarget* t = _myTarget.get()) t->SetHasFly(value);
}

// Flight and view range go through their setters because parts hold copies of them; the rest is
// only stored. _timeMax is read at spawn end, so a life limit has to be set before then.
void Base::Init(const BaseStats& stats, ObjectType type, const std::string& objectId) {
    _myObjectType = type;
    _objectId = objectId;
    _myRace = stats.MyRace;
    _timeMax = stats.TimeMax;
    SetHasFly(stats.HasFly);
    SetRangeOfView(stats.RangeOfView);
    _level = stats.Level;
}

// --- spawn

void Base::SpawnItselfStart(int side, engine::Vector3 point, bool defaultScale) {
    if (defaultScale) transform()->SetLocalScale(engine::Vector3::one());
    StartRoutine(Spawn(side, point));
}

void Base::SpawnItselfStart(int side, engine::Vector3 point, Path* path) {
    SpawnItselfStart(side, point, true);
    // Spawn waits for the end of the frame before it announces anything, so the path is already
    // set when the spawn events go out.
    if (IMovement* m = myMovement.get()) m->SetPath(path);
}

void Base::SpawnItselfStart() { StartRoutine(Spawn(_side, transform()->position())); }

// The order matters to listeners: ObjectSpawnStart goes out before the object is moved and given
// its side, while SpawnStartEvent is raised after both.
engine::Routine Base::Spawn(int side, engine::Vector3 point) {
    FindParts(false);
    co_await engine::EndOfFrame{};
    Messenger<IBaseInfo*>::Broadcast(GameEvents::ObjectSpawnStart, this, kQuiet);
    AddGameListeners();
    MoveToNavmeshHeight(point);
    if (engine::NavMeshAgent* agent = GetComponent<engine::NavMeshAgent>()) {
        if (!myMovement) myMovement = GetComponent<IMovement>();
        // The agent is switched on only once the object stands at its spawn point.
        agent->SetEnabled(true);
    }
    SetSide(side);
    SpawnStartEvent.Raise();
}

void Base::SpawnEndSteps(bool activateTarget) {
    // TimeCurrent counts from this moment, not from the start of the spawn.
    startTime = engine::Time::time();
    if (IUnitAI* ai = myAI.get()) {
        ai->OnSpawnEnd();
        ai->SetTurnedOn(true);
    }
    if (ITarget* t = _myTarget.get()) t->OnSpawnEnd(activateTarget);
    // A limit of 0 or less means the object does not age.
    if (_timeMax > 0) StartRoutine(DieAfterTimeToLifeLeft(_timeMax));
    for (const auto& g : myAttackers)
        if (IAttacker* gun = g.get()) gun->OnSpawnEnd();
    // Announced after the AI, target and guns have had their spawn end, so listeners meet a unit
    // whose parts are already running.
    Messenger<IBaseInfo*>::Broadcast(GameEvents::ObjectSpawnEnd, this, kQuiet);
    SpawnEndEvent.Raise(this);
}

void Base::SpawnEnd() {
    SpawnEndSteps(true);
    if (!myMovement) StartRoutine(TurnIntoStone());
}

engine::Routine Base::TurnIntoStone() {
    co_await engine::Seconds{1.0};
    if (engine::NavMeshAgent* agent = myNavAgent.get()) agent->avoidancePriority = 0;
}

// Spreads the full HP over the lifetime, one tick a second starting at once. With 100 HP and 4
// seconds, ticks of 25 fall at 0, 1, 2 and 3 seconds and the kill follows at 4. A fractional time
// rounds up: 2.5 seconds gives ticks of 40 at 0, 1 and 2, and the kill at 3. The time must be
// above 0, as it is the divisor; SpawnEndSteps checks that.
engine::Routine Base::DieAfterTimeToLifeLeft(float timeToLife) {
    const float tick = MaxHP() / timeToLife;
    while (timeToLife > 0) {
        if (ITarget* t = _myTarget.get()) {
            // A tick never ends the object: it dies by the closing kill at the whole second.
            float damage = tick;
            const float hp = t->HP();
            // nextafter gives the largest float below hp. In the 4 second case the last tick meets
            // 25 HP and is cut to just under 25, leaving a sliver for the closing kill.
            if (hp > 0 && !(hp - damage > 0)) damage = std::nextafter(hp, 0.0f);
            t->TakeDamage(damage, DamageType::TIME);
        }
        co_await engine::Seconds{1.0};
        timeToLife -= 1;
    }
    if (ITarget* t = _myTarget.get()) t->DieMotherFuckerDie();
    else DieStart(nullptr);
}

// --- death

void Base::DieStart(ITarget* /*target*/) {
    // Listeners go first, so a game result sent during the death cannot start it a second time.
    // Both announcements precede DisableAll, so their handlers still find the parts as they were
    // in life.
    RemoveGameListeners();
    Messenger<IBaseInfo*>::Broadcast(GameEvents::ObjectDieStart, this, kQuiet);
    DieStartEvent.Raise(this);
    DisableAll();
}

void Base::DisableAll() {
    // The AI is shut down before the guns and movement it was given to command.
    if (IUnitAI* ai = myAI.get()) ai->Die_Uninit();
    if (ISpawner* s = mySpawner.get()) s->Die_Uninit();
    for (const auto& g : myAttackers)
        if (IAttacker* gun = g.get()) gun->Die_Uninit();
    if (IMovement* m = myMovement.get()) m->Die_Uninit();
    if (ITarget* t = _myTarget.get()) t->Die_Uninit();
}

// DieStart only disables the parts; this separate step takes the object out of the world. A
// failure while removing listeners is swallowed so that the destruction still happens.
void Base::DieEnd() {
    try {
        RemoveGameListeners();
    } catch (const std::exception&) {
    }
    gameObject()->world().Destroy(gameObject());
}

void Base::AddDieStartEvent(BaseHandler h) { DieStartEvent.Add(std::move(h)); }
void Base::RemoveDieStartEvent(const BaseHandler& h) { DieStartEvent.Remove(h); }
void Base::AddAiStateChanged(AiStateHandler h) { AiStateChanged.Add(std::move(h)); }
void Base::RemoveAiStateChanged(const AiStateHandler& h) { AiStateChanged.Remove(h); }

// --- game end (nothing sends these events yet)

void Base::AddGameListeners() {
    // The flags keep a repeated spawn from registering twice. There are two because OnGameEnd and
    // OnGameResult each drop only their own listener, and the next spawn then restores just the
    // missing one.
    if (!listensGameEnd_) Messenger<int>::AddListener(GameEvents::GameEnd, {this, &Base::OnGameEnd});
    if (!listensGameResult_)
        Messenger<GameResultEnum, int>::AddListener(GameEvents::GameResult, {this, &Base::OnGameResult});
    listensGameEnd_ = listensGameResult_ = true;
}

void Base::RemoveGameListeners() {
    if (listensGameResult_) Messenger<GameResultEnum, int>::RemoveListener(GameEvents::GameResult, {this, &Base::OnGameResult});
    if (listensGameEnd_) Messenger<int>::RemoveListener(GameEvents::GameEnd, {this, &Base::OnGameEnd});
    listensGameEnd_ = listensGameResult_ = false;
}

void Base::OnGameEnd(int /*side*/) {
    try {
        // An exception from the AI is held back so that the listener below is still removed and
        // its flag cleared.
        if (IUnitAI* ai = myAI.get()) ai->SetTurnedOn(false);
    } catch (const std::exception&) {
    }
    Messenger<int>::RemoveListener(GameEvents::GameEnd, {this, &Base::OnGameEnd});
    listensGameEnd_ = false;
}

// Any result stops the movement, but only one for the own side ends the listening, and only a
// defeat kills. A unit of side 1 that hears DEFEAT for side 2 halts and keeps listening; DEFEAT
// for side 1 makes it die.
void Base::OnGameResult(GameResultEnum result, int side) {
    if (side == _side) {
        Messenger<GameResultEnum, int>::RemoveListener(GameEvents::GameResult, {this, &Base::OnGameResult});
        // Cleared before DieStart, whose RemoveGameListeners would otherwise remove this listener
        // again.
        listensGameResult_ = false;
        if (result == GameResultEnum::DEFEAT) {
            DieStart(nullptr);
            return;
        }
    }
    if (IMovement* m = myMovement.get()) m->StopMovement();
}

// --- relays

void Base::MyMoveStateChanged() { MoveStateChanged.Raise(); }
void Base::MyTargedEvaded() { IJustHaveEvaded.Raise("evaded"); }
void Base::OnTakeDamage(int damage, DamageType type) { TakeDamageEvent.Raise(damage, type); }
void Base::OnUnitSpawnEvent(IBaseControl* unit) { UnitSpawnedEvent.Raise(unit); }
void Base::OnAiStateChanged(AIStatesEnum oldState, AIStatesEnum newState) { AiStateChanged.Raise(oldState, newState); }
void Base::MyAttackerMadeCrit(int critDamage) { IJustHaveMadenCrit.Raise(critDamage); }

void Base::OnAttackStartEvent(IAttacker* gun, engine::Vector3 point, ITarget* target,
                              const HitCallback& onAttackConnected) {
    // The hit callback is passed on with the event, since the gun's damage is dealt only when a
    // listener calls it.
    BaseAttackStartEvent.Raise(gun, point, target, onAttackConnected);
}

// --- forwarding orders

void Base::Attack(ITarget* target, IAttacker* attacker) {
    for (const auto& g : myAttackers) {
        // Only a gun from this unit's own list obeys. The second test matters because a destroyed
        // gun reads as null and would match a null attacker.
        if (g.get() == attacker && attacker) {
            attacker->Attack(target);
            return;
        }
    }
}

void Base::FollowPath(Path* path) {
    if (IMovement* m = myMovement.get()) m->FollowPath(path);
}

void Base::MoveToTarget(ITarget* target) {
    if (IMovement* m = myMovement.get()) m->MoveToTarget(target);
}

void Base::StopMovement() {
    if (IMovement* m = myMovement.get()) m->StopMovement();
}

void Base::JumpTo(engine::Vector3 point, float time, bool moveToPath) {
    if (IMovement* m = myMovement.get()) m->JumpTo(point, time, moveToPath);
}

void Base::SetIsSpawningUnits(bool itSpawning) {
    if (ISpawner* s = mySpawner.get()) s->SetIsSpawning(itSpawning);
}

std::vector<IBaseControl*> Base::SpawnUnit() {
    if (ISpawner* s = mySpawner.get()) return s->SpawnUnit(nullptr);
    return {};
}

void Base::TakeDamage(float damage, DamageType type) {
    if (ITarget* t = _myTarget.get()) t->TakeDamage(damage, type);
}

void Base::DieMotherFuckerDie() {
    if (ITarget* t = _myTarget.get()) t->DieMotherFuckerDie();
}

void Base::SetUnitVisual(IUnitVisual* visual) {
    if (ITarget* t = _myTarget.get()) t->SetMyUnitVisual(visual);
}

void Base::SetAttackPoint(engine::Transform* attackPoint) {
    // Looks the target up itself, so the attack point can be set before Awake has run.
    if (!_myTarget) _myTarget = GetComponent<ITarget>();
    if (ITarget* t = _myTarget.get()) t->SetAttackPoint(attackPoint);
}

void Base::SetEnabled(bool isEnabled) {
    if (IUnitAI* ai = myAI.get()) ai->SetTurnedOn(isEnabled);
    gameObject()->SetActive(isEnabled);
}

bool Base::WaitForAnimationEnd() const {
    IUnitAI* ai = myAI.get();
    return ai && ai->IsWaitingForAnimationEnd();
}

void Base::SetWaitForAnimationEnd(bool value) {
    if (IUnitAI* ai = myAI.get()) ai->SetIsWaitingForAnimationEnd(value);
}

// --- read side

engine::Vector3 Base::Position() const { return transform()->position(); }

float Base::HP() const {
    ITarget* t = _myTarget.get();
    // Without a target the HP is infinite, so a test for HP at or below 0 does not take the object
    // for dead, while MaxHP reports 0.
    return t ? t->HP() : std::numeric_limits<float>::infinity();
}

float Base::MaxHP() const {
    ITarget* t = _myTarget.get();
    return t ? t->MaxHP() : 0.0f;
}

bool Base::IsMoving() const {
    IMovement* m = myMovement.get();
    return m && m->IsMoving();
}

bool Base::IsSpawning() const {
    ISpawner* s = mySpawner.get();
    return s && s->IsSpawning();
}

float Base::TimeCurrent() const { return engine::Time::time() - startTime; }

engine::Vector3 Base::MoveDirection() const {
    IMovement* m = myMovement.get();
    // The fallback is (1, 1, 1), not zero, so the result does not tell whether the unit can move.
    return m ? m->Direction() : engine::Vector3::one();
}

engine::Vector3 Base::GlobalPosition() const {
    ITarget* t = _myTarget.get();
    return t ? t->GlobalPosition() : transform()->position();
}

// This is the mean over the guns, not their total: guns of 10 and 20 give 15. The early return
// avoids dividing by zero.
float Base::DPS() const {
    if (myAttackers.empty()) return 0.0f;
    float sum = 0;
    for (const auto& g : myAttackers)
        if (IAttacker* gun = g.get()) sum += gun->DPS();
    return sum / static_cast<float>(myAttackers.size());
}

// Destroyed guns are skipped, so positions in this list need not match those in myAttackers.
std::vector<IAttackerInfo*> Base::MyAttackers() const {
    std::vector<IAttackerInfo*> out;
    for (const auto& g : myAttackers)
        if (IAttacker* gun = g.get()) out.push_back(gun);
    return out;
}

} // namespace game
