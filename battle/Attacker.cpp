/*
 * Runs one gun: it tracks the opposing targets within range and turns attack orders into damage.
 * Two trigger rings report colliders; a target goes into attackable_ or notAttackable_ by
 * CanPossiblyAttack, and its own state and death events later move or drop it. Attack starts the
 * reload and raises AttackStartEvent with a callback; damage is dealt when a listener calls that
 * callback, at once or through a routine over time. Start and OnSpawnEnd open the subscriptions,
 * Die_Uninit and OnDestroy close them.
 */
#include "battle/Attacker.h"

#include <algorithm>
#include <exception>

#include "battle/Truncate.h"
#include "core/MyLayers.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"

namespace game {

namespace {

bool Contains(const std::vector<engine::Ref<ITarget>>& list, const ITarget* t) {
    return std::any_of(list.begin(), list.end(), [t](const engine::Ref<ITarget>& r) { return r.get() == t; });
}

// Removes the first entry naming t; false when there is none.
bool RemoveFirst(std::vector<engine::Ref<ITarget>>& list, const ITarget* t) {
    // Takes out one entry even if t is listed more than once, which matches OnRingEnter adding one
    // entry per entry into the ring.
    auto it = std::find_if(list.begin(), list.end(), [t](const engine::Ref<ITarget>& r) { return r.get() == t; });
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

// Takes out the first entry naming t, to move it to the other list as it is (a new handle
// would look up the target's object again); an empty handle when there is none.
engine::Ref<ITarget> TakeFirst(std::vector<engine::Ref<ITarget>>& list, const ITarget* t) {
    auto it = std::find_if(list.begin(), list.end(), [t](const engine::Ref<ITarget>& r) { return r.get() == t; });
    if (it == list.end()) return nullptr;
    // Moved out before the erase, which destroys the slot. The remaining entries keep their order.
    engine::Ref<ITarget> taken = std::move(*it);
    list.erase(it);
    return taken;
}

// True for a vector shorter than about 0.00001. OnAttackConnected takes such a point to mean that
// the hit reported no place of its own.
bool IsZeroPoint(const engine::Vector3& p) { return p.sqrMagnitude() < 1e-10f; }

} // namespace

std::string Attacker::GunName() const { return gameObject()->name; }

// A gun without this ring reports 0, so callers need no test for a missing ring.
float Attacker::MaxRange() const {
    ViewRelay* r = MaxRangeRelay_.get();
    return r ? r->Range() : 0.0f;
}

float Attacker::MinRange() const {
    ViewRelay* r = MinRangeRelay_.get();
    return r ? r->Range() : 0.0f;
}

// The ring is a child of the gun and moves with it. It is created inactive and reports nothing
// until OnSpawnEnd switches it on.
ViewRelay* Attacker::MakeRing(const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name, transform());
    go->layer = MyLayers::IGNORE_LAYER;
    go->transform().SetLocalPosition(engine::Vector3::zero());
    go->transform().SetLocalRotation(engine::Quaternion::identity());
    go->SetActive(false);
    return go->AddComponent<ViewRelay>();
}

void Attacker::SetMaxRange(float value) {
    // A ring is made only for a positive range, but an existing ring takes any value, so going
    // from 5 to 0 updates it instead of leaving the 5. A ring made after SubscribeToEvents is not
    // heard until the next subscription, so Init belongs before that.
    if (value > 0 && !MaxRangeRelay_) MaxRangeRelay_ = MakeRing("MaxRangeRelay");
    if (ViewRelay* r = MaxRangeRelay_.get()) r->SetRange(value);
}

void Attacker::SetMinRange(float value) {
    if (value > 0 && !MinRangeRelay_) MinRangeRelay_ = MakeRing("MinRange");
    if (ViewRelay* r = MinRangeRelay_.get()) r->SetRange(value);
}

void Attacker::SetReadyToFire(bool value) {
    const bool was = _readyToFire;
    _readyToFire = value;
    // Raised only on the change from not ready to ready. The field is written first, so a listener
    // that attacks from within the event finds the gun ready.
    if (!was && value) ReadyToFireEvent.Raise(this);
}

// Copies the stats into the gun's own fields, so later changes to the gun do not reach the record.
// The two range setters also create the ring objects where needed.
void Attacker::Init(const AttackStats& stats) {
    _damage = stats.Damage;
    _attackSpeed = stats.AttackSpeed;
    _myAttackType = stats.MyAttackType;
    _myDamageType = stats.MyDamageType;
    SetMaxRange(stats.Range);
    SetMinRange(stats.MinRange);
    _aoeRange = stats.AOERange;
    critChance = static_cast<float>(stats.CritChance);
    critMultiplier = stats.CritMultiplier;
    effects_ = stats.Effects;
    _myTargetType = stats.TargetType;
}

// --- lifecycle

void Attacker::Start() {
    SetReadyToFire(true);
    attackable_.clear();
    notAttackable_.clear();
    // Listening starts after the lists are emptied, so entries come only from ring reports made
    // from now on.
    SubscribeToEvents();
}

void Attacker::OnDestroy() {
    // Targets of other objects hold this gun's handlers; none may outlive it.
    if (subscribed_ || !subscribedTargets_.empty()) UnsubscribeFromEvents();
}

void Attacker::OnSpawnEnd() {
    // Set by Die_Uninit, so this block runs only for a gun that is used again after a death.
    if (uninitialised_) {
        uninitialised_ = false;
        attackable_.clear();
        notAttackable_.clear();
        // If Start has not run yet, it will subscribe itself; subscribing here as well would add
        // the ring handlers twice.
        if (started()) SubscribeToEvents();
    }
    // On a reused gun the rings go on after the subscription above, so that targets already inside
    // are reported to a listening gun.
    if (ViewRelay* r = MaxRangeRelay_.get()) r->gameObject()->SetActive(true);
    if (ViewRelay* r = MinRangeRelay_.get()) r->gameObject()->SetActive(true);
}

void Attacker::Die_Uninit() {
    // Stop listening before the ready write below, so that nothing hearing it can start a
    // last attack of a dying object.
    uninitialised_ = true;
    UnsubscribeFromEvents();
    attackable_.clear();
    notAttackable_.clear();
    // Off until the next spawn end, so that a pooled unit's next life sees its targets enter afresh.
    if (ViewRelay* r = MaxRangeRelay_.get()) r->gameObject()->SetActive(false);
    if (ViewRelay* r = MinRangeRelay_.get()) r->gameObject()->SetActive(false);
    // Nothing here clears reloadStarted_, so this also runs when the last reload has finished; the
    // gun is then ready and SetReadyToFire raises nothing. A reload still running is cut short,
    // and the next life begins with a ready gun.
    if (reloadStarted_) {
        StopRoutine(Reloading);
        SetReadyToFire(true);
    }
}

void Attacker::SubscribeToEvents() {
    if (ViewRelay* r = MaxRangeRelay_.get()) {
        r->OnTriggerEnterRelayed.Add({this, &Attacker::OnRingEnter});
        r->OnTriggerExitRelayed.Add({this, &Attacker::OnRingExit});
    }
    // The range is the outer capsule minus the inner one.
    if (ViewRelay* r = MinRangeRelay_.get()) {
        // The handlers are swapped for the inner ring. With an outer range of 10 and an inner one
        // of 3, a target going from 12 to 8 enters the range, going on to 2 it leaves it, and
        // coming back to 4 it enters again.
        r->OnTriggerEnterRelayed.Add({this, &Attacker::OnRingExit});
        r->OnTriggerExitRelayed.Add({this, &Attacker::OnRingEnter});
    }
    subscribed_ = true;
}

// Undoes SubscribeToEvents and the subscriptions OnRingEnter made on targets. The ring part
// depends on subscribed_, the target part does not, so a repeated call finds nothing left to
// remove.
void Attacker::UnsubscribeFromEvents() {
    if (subscribed_) {
        if (ViewRelay* r = MaxRangeRelay_.get()) {
            r->OnTriggerEnterRelayed.Remove({this, &Attacker::OnRingEnter});
            r->OnTriggerExitRelayed.Remove({this, &Attacker::OnRingExit});
        }
        if (ViewRelay* r = MinRangeRelay_.get()) {
            r->OnTriggerEnterRelayed.Remove({this, &Attacker::OnRingExit});
            r->OnTriggerExitRelayed.Remove({this, &Attacker::OnRingEnter});
        }
        subscribed_ = false;
    }
    for (const engine::Ref<ITarget>& r : subscribedTargets_) {
        // A target that no longer exists resolves to null and needs no removal.
        if (ITarget* t = r.get()) {
            t->RemoveDieStartEvent({this, &Attacker::OnTargetDied});
            t->RemoveStateChangedEvent({this, &Attacker::OnTargetStateChanged});
        }
    }
    subscribedTargets_.clear();
}

// --- targets in range

ITarget* Attacker::TargetOf(engine::Collider* c) {
    // A collider about to be destroyed counts as no target, so its last ring reports are ignored.
    if (!c || c->IsPendingDestroy() || !c->gameObject()) return nullptr;
    return c->gameObject()->GetComponent<ITarget>();
}

void Attacker::OnRingEnter(engine::Collider* other) {
    ITarget* t = TargetOf(other);
    if (!t || t->Side() == _side) return;
    // No duplicate test: a target that enters again is listed and subscribed again.
    t->AddDieStartEvent({this, &Attacker::OnTargetDied});
    t->AddStateChangedEvent({this, &Attacker::OnTargetStateChanged});
    // One entry is kept per subscription, so UnsubscribeFromEvents calls Remove as often as Add
    // was called.
    subscribedTargets_.emplace_back(t);
    // The subscription above is made in either case, because a target that cannot be attacked now
    // may become attackable while it stays in range.
    if (CanPossiblyAttack(t)) {
        attackable_.emplace_back(t);
        TargetInRange.Raise(this, t);
    } else {
        notAttackable_.emplace_back(t);
    }
}

void Attacker::OnRingExit(engine::Collider* other) {
    ITarget* t = TargetOf(other);
    if (!t || t->Side() == _side) return;
    // Only a target from attackable_ was announced, so only its departure is raised. Its own
    // events stay subscribed; while it is in neither list, OnTargetStateChanged finds nothing to
    // move.
    if (RemoveFirst(attackable_, t)) TargetGoOutOfRange.Raise(this, t);
    else RemoveFirst(notAttackable_, t);
}

void Attacker::OnTargetStateChanged(ITarget* t) {
    // The answer first: it says which list a target that changes sides is in, so a change
    // searches one list once (every shield in the field can end in the same frame).
    if (!CanPossiblyAttack(t)) {
        if (engine::Ref<ITarget> moved = TakeFirst(attackable_, t)) {
            // The move is finished before the event is raised, so a listener that asks for the
            // targets in range sees the new state. The opposite case below keeps the same order.
            notAttackable_.push_back(std::move(moved));
            TargetGoOutOfRange.Raise(this, t);
        }
    } else if (engine::Ref<ITarget> moved = TakeFirst(notAttackable_, t)) {
        attackable_.push_back(std::move(moved));
        TargetInRange.Raise(this, t);
    }
}

void Attacker::OnTargetDied(ITarget* t) {
    t->RemoveDieStartEvent({this, &Attacker::OnTargetDied});
    t->RemoveStateChangedEvent({this, &Attacker::OnTargetStateChanged});
    // Drops the one entry that belongs to the handlers just removed.
    RemoveFirst(subscribedTargets_, t);
    // The entry is gone before the event is raised, so a listener choosing a new target works on
    // the shortened list.
    if (RemoveFirst(attackable_, t)) TargetGoOutOfRange.Raise(this, t);
    else RemoveFirst(notAttackable_, t);
}

bool Attacker::CanPossiblyAttack(ITarget* t) const {
    if (!t || !t->EnabledToAttack() || t->Side() == _side) return false;
    // The attack type is tested before the kind of target: GROUND refuses flyers, AIR refuses
    // everything else, and another attack type passes both lines.
    if (_myAttackType == AttackType::GROUND && t->HasFly()) return false;
    if (_myAttackType == AttackType::AIR && !t->HasFly()) return false;
    const ObjectType kind = t->TargetType();
    // Narrows by kind of object. A GROUND gun limited to BUILDINGS accepts a TOWER that does not
    // fly and refuses INFANTRY; a target type without a case of its own sets no limit.
    switch (_myTargetType) {
    case TargetType::UNITS: return kind == ObjectType::INFANTRY || kind == ObjectType::PANZER;
    case TargetType::BUILDINGS:
        return kind == ObjectType::BARRACK || kind == ObjectType::CASTLE || kind == ObjectType::TOWER;
    case TargetType::INFANTRY: return kind == ObjectType::INFANTRY;
    case TargetType::PANZER: return kind == ObjectType::PANZER;
    default: return true;
    }
}

// Looks at attackable_ only: a target inside the rings that this gun may not attack gives false.
bool Attacker::IsInRange(ITarget* t) const { return Contains(attackable_, t); }

std::vector<ITarget*> Attacker::TargetsInRange() const {
    std::vector<ITarget*> out;
    CopyTargetsInRange(out);
    return out;
}

void Attacker::CopyTargetsInRange(std::vector<ITarget*>& out) const {
    // The caller's vector is emptied and refilled, so one buffer can serve many calls. Entries
    // whose target no longer exists are left out.
    out.clear();
    for (const engine::Ref<ITarget>& r : attackable_)
        if (ITarget* t = r.get()) out.push_back(t);
}

float Attacker::SqrRangeToTarget(ITarget* t) const {
    // The -1 means no distance. Callers have to test for it before looking for the smallest value,
    // since it is below every real result.
    if (!t || !t->GameobjectIsAlive()) return -1;
    // Measures from the object that carries the gun; a gun without a parent measures from itself.
    engine::Transform* holder = transform()->parent() ? transform()->parent() : transform();
    engine::Vector3 from = holder->position();
    engine::Vector3 nearest = t->GlobalPosition();
    // With a collider the distance runs to the nearest point of its bounds, so a large building
    // counts as near once its edge is; without one it runs to the target's position.
    if (engine::Collider* c = t->targetCollider()) nearest = c->bounds().ClosestPoint(from);
    // Both points go into the space of the holder's parent, so that parent's scale drops out:
    // under a scale of 2, a world distance of 10 becomes 5 and the result is 25. The result is
    // squared and has to be compared with a squared range.
    if (engine::Transform* map = holder->parent()) {
        from = map->InverseTransformPoint(from);
        nearest = map->InverseTransformPoint(nearest);
    }
    return (nearest - from).sqrMagnitude();
}

// --- attacks

void Attacker::Reload() {
    // Written directly, since becoming unready raises no event.
    _readyToFire = false;
    reloadStarted_ = true;
    // The handle is kept so that Die_Uninit can stop the wait.
    Reloading = StartRoutine(ReloadRoutine());
}

engine::Routine Attacker::ReloadRoutine() {
    // Game time, so a slowed or paused game slows the reload; AttackSpeed 0 never ends it.
    const double delay = 100.0 / static_cast<double>(AttackSpeed());
    // AttackSpeed counts attacks per 100 seconds: 50 waits 2 seconds, 200 waits half a second.
    co_await engine::Seconds{delay};
    SetReadyToFire(true);
}

bool Attacker::Attack(ITarget* target) {
    // False means the order was refused: the gun is reloading, there is no target, or the gun has
    // been shut down by Die_Uninit.
    if (!_readyToFire || !target || uninitialised_) return false;
    // These cases answer true although nothing is fired: no reload starts, so the gun stays ready.
    if (target->Side() == _side || !target->EnabledToAttack() || AttackStartEvent.Empty()) return true;
    // Ends the damage over time left from an earlier attack; what that attack had not yet dealt is
    // dropped.
    if (onAttackStoped_) onAttackStoped_();
    // Comes before the event, so a listener that calls Attack again from within it is refused.
    Reload();
    // Fixed at the moment of firing, so a change of _damage while the shot is under way does not
    // alter it.
    const float damage = _damage;
    // Holds handles instead of pointers, because the hit may connect after the gun or the target
    // is gone. Without the gun the callback does nothing.
    HitCallback onAttackConnected = [self = engine::Ref<Attacker>(this), t = engine::Ref<ITarget>(target),
                                     damage](float duration, float percentage, engine::Vector3 point) {
        if (Attacker* gun = self.get()) gun->OnAttackConnected(t, damage, duration, percentage, point);
    };
    AttackStartEvent.Raise(this, target->GlobalPosition(), target, onAttackConnected);
    return true;
}

bool Attacker::Attack(engine::Vector3 point, ITarget* alreadyDamagedTarget) {
    // An attack on a point works through the area alone, so a gun with no area radius refuses it.
    if (!_readyToFire || _aoeRange == 0 || uninitialised_) return false;
    if (AttackStartEvent.Empty()) return true;
    if (onAttackStoped_) onAttackStoped_();
    Reload();
    // The point is a world position, and the event and the damage both use it as it is.
    HitCallback onAttackConnected = [self = engine::Ref<Attacker>(this), point,
                                     spared = engine::Ref<ITarget>(alreadyDamagedTarget)](
                                        float duration, float percentage, engine::Vector3 /*reported*/) {
        if (Attacker* gun = self.get()) gun->OnPointAttackConnected(point, spared, duration, percentage);
    };
    // Raised with a null target, which lets listeners tell a point attack from one on a target.
    AttackStartEvent.Raise(this, point, nullptr, onAttackConnected);
    return true;
}

void Attacker::OnAttackConnected(engine::Ref<ITarget> target, float damage, float duration, float percentage,
                                 engine::Vector3 point) {
    // A chance of 0 skips the draw altogether. Otherwise a chance of 0.25 makes a critical hit of
    // every draw up to and including 0.25.
    if (critChance > 0 && critChance >= engine::Random::value()) {
        // Raising the percentage carries the bonus into all the branches below, area and over-time
        // damage included. With damage 20, multiplier 1.5 and percentage 1, the hit deals 30 and
        // the event reports 30.
        percentage *= critMultiplier;
        IJustHaveMadenCrit.Raise(TruncateToInt(critMultiplier * damage));
    }
    // Picks one of four ways: without a point the target is hit, with one the area around that
    // point is; in both cases a duration above 0 spreads the damage over time.
    if (IsZeroPoint(point)) {
        if (duration <= 0) {
            RawAttack(damage, target.get(), percentage);
            // The target has taken its direct hit, so the area attack around it leaves it out and
            // it is not damaged twice.
            if (_aoeRange != 0) AreaAroundTarget(damage, target, percentage);
        } else {
            StartDamageOverTime(target, damage, duration, percentage);
        }
    } else if (duration <= 0) {
        if (_aoeRange == 0) return;
        try {
            // No target is spared here: on this path there was no direct hit before the area
            // damage.
            RawAoEAttack(damage, point, percentage, nullptr);
        } catch (const std::exception&) {
            engine::Log::Warning("attack Failed somehow");
        }
    } else {
        StartAreaDamageOverTime(point, nullptr, damage, duration, percentage);
    }
}

void Attacker::OnPointAttackConnected(engine::Vector3 point, engine::Ref<ITarget> spared, float duration,
                                      float percentage) {
    // The damage is read when the hit connects, unlike an attack on a target, which fixes it when
    // fired.
    if (duration <= 0) RawAoEAttack(_damage, point, percentage, spared.get());
    else StartAreaDamageOverTime(point, spared, _damage, duration, percentage);
}

void Attacker::AreaAroundTarget(float damage, const engine::Ref<ITarget>& target, float percentage) {
    ITarget* t = target.get();
    // The handle is resolved only now, because the direct hit just before may have removed the
    // target. With it goes the position the area would be centred on.
    if (!t) {
        engine::Log::Warning("attack Failed somehow");
        return;
    }
    try {
        RawAoEAttack(damage, t->GlobalPosition(), percentage, t);
    } catch (const std::exception&) {
        engine::Log::Warning("attack Failed somehow");
    }
}

void Attacker::RawAttack(float damage, ITarget* target, float percentage) {
    // Side and state are tested again at the moment of damage, since the target may have changed
    // between the shot and the hit.
    if (target && target->Side() != _side && target->EnabledToAttack()) target->TakeDamage(damage * percentage, _myDamageType);
}

void Attacker::RawAoEAttack(float damage, engine::Vector3 point, float percentage, ITarget* alreadyDamagedTarget) {
    const auto found =
        engine::Physics::OverlapSphere(point, _aoeRange, MyLayers::UNITS_MASK, engine::QueryTriggerInteraction::Ignore);
    // The result holds handles, so a collider that disappears through an earlier hit of this loop
    // resolves to null and is skipped.
    for (const engine::Ref<engine::Collider>& c : found) {
        ITarget* t = TargetOf(c.get());
        // The gun's limits hold for bystanders too: a GROUND gun's blast does no damage to flyers
        // caught in it.
        if (!t || t == alreadyDamagedTarget || !CanPossiblyAttack(t)) continue;
        RawAttack(damage, t, percentage);
    }
}

// --- over-time damage
// Each routine deals exactly damage x percentage in all: the steps deal the rate times the
// time passed, never more than is left, and the closing hit deals what is left.

void Attacker::StartDamageOverTime(engine::Ref<ITarget> target, float damage, float duration, float percentage) {
    lastAttackStartTime = engine::Time::time();
    // Holds the damage still to come with the percentage applied; the routine lowers it as it
    // deals its steps.
    lastAttackTotalDamage = damage * percentage;
    engine::RoutineHandle h = StartRoutine(DamageOverTime(target, damage, duration, percentage));
    // The next attack calls this to stop the routine. The handle is captured by value because h
    // ends with this method.
    onAttackStoped_ = [this, h]() { StopRoutine(h); };
}

void Attacker::StartAreaDamageOverTime(engine::Vector3 point, engine::Ref<ITarget> spared, float damage,
                                       float duration, float percentage) {
    lastAttackStartTime = engine::Time::time();
    lastAttackTotalDamage = damage * percentage;
    engine::RoutineHandle h = StartRoutine(AreaDamageOverTime(point, spared, damage, duration, percentage));
    onAttackStoped_ = [this, h]() { StopRoutine(h); };
}

// Takes its arguments by value, since the routine goes on after its caller has returned and
// references would then dangle.
engine::Routine Attacker::DamageOverTime(engine::Ref<ITarget> target, float damage, float duration, float percentage) {
    const float start = engine::Time::time();
    // For 30 damage over 2 seconds the rate is 15. With steps of 0.75 seconds the first two deal
    // 11.25 each; the third would deal the same but is capped at the 7.5 left, which makes 30.
    const float rate = damage / duration;
    float last = start;
    float left = damage;
    while (engine::Time::time() < start + duration) {
        // Waits before dealing anything, so that the first step has elapsed time to be charged
        // for.
        co_await engine::NextFixedStep{};
        // A target that is gone or has no HP ends the routine, and the rest of the damage, area
        // included, is not dealt.
        if (!target || target->HP() <= 0) co_return;
        const float now = engine::Time::time();
        const float step = std::min(rate * (now - last), left);
        RawAttack(step, target.get(), percentage);
        if (_aoeRange != 0) {
            try {
                // The target is looked up again because RawAttack above may have removed it. An
                // exception from the area attack is swallowed so that the remaining steps still
                // run.
                if (ITarget* t = target.get()) RawAoEAttack(step, t->GlobalPosition(), percentage, t);
            } catch (const std::exception&) {
            }
        }
        // left is counted before the percentage, which RawAttack applies, whereas
        // lastAttackTotalDamage includes it.
        left -= step;
        lastAttackTotalDamage = left * percentage;
        last = now;
    }
    if (!target || target->HP() <= 0) co_return;
    // Something is left through rounding, or in full when the loop never ran: at time 10000 a
    // duration of 0.0001 is lost in float precision, so start + duration equals start.
    if (left > 0) {
        RawAttack(left, target.get(), percentage);
        if (_aoeRange != 0) {
            try {
                if (ITarget* t = target.get()) RawAoEAttack(left, t->GlobalPosition(), percentage, t);
            } catch (const std::exception&) {
            }
        }
        lastAttackTotalDamage = 0;
    }
}

engine::Routine Attacker::AreaDamageOverTime(engine::Vector3 point, engine::Ref<ITarget> spared, float damage,
                                             float duration, float percentage) {
    const float start = engine::Time::time();
    const float rate = damage / duration;
    float last = start;
    float left = damage;
    // No target can end this loop early: the area goes on taking damage for the whole duration,
    // whoever dies in it.
    while (engine::Time::time() < start + duration) {
        co_await engine::NextFixedStep{};
        const float now = engine::Time::time();
        const float step = std::min(rate * (now - last), left);
        // The area is searched anew at each step, so a unit that walks in is hit from then on and
        // one that leaves takes no more.
        RawAoEAttack(step, point, percentage, spared.get());
        left -= step;
        lastAttackTotalDamage = left * percentage;
        last = now;
    }
    // The closing hit comes also when nothing is left.
    if (left >= 0) RawAoEAttack(left, point, percentage, spared.get());
    // Nothing of this attack is outstanding any more.
    lastAttackTotalDamage = 0;
}

} // namespace game
