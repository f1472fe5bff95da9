/*
 * Keeps one target at a time, moves the object toward it and fires the guns, driven by events.
 * SetComponent wires the parts and leaves the state at DISABLE, so SetTurnedOn(true) must follow
 * before a target is accepted. A target comes from a collider entering a trigger or from a gun
 * reporting it in range; movement then stops and later ready-to-fire events repeat the shot. When
 * the target dies or leaves range, CurrTargetDie picks the next one. _state decides which events
 * are acted on.
 */
#include "battle/BasicAI.h"

#include <algorithm>

#include "battle/IAttacker.h"
#include "battle/IMovement.h"
#include "battle/ISpawner.h"
#include "battle/ITarget.h"
#include "engine/object/GameObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"

namespace game {

namespace {
// 512 is 1 << 9, so the overlap query looks at a single layer.
constexpr int kUnitsLayerMask = 512;
} // namespace

void BasicAI::SetComponent(ITarget* target, IMovement* movement, const std::vector<IAttacker*>& attackers,
                           ISpawner* spawner, float rangeOfView) {
    myTarget = target;
    myMovement = movement;
    // The old guns must lose their handlers before the list is cleared, because the list is the
    // only way back to them.
    UnsubscribeGuns();
    myAttackers.clear();
    for (IAttacker* g : attackers) {
        if (!g) continue;
        myAttackers.emplace_back(g);
        g->AddTargetInRange({this, &BasicAI::WhenICanAttackTarget});
        g->AddReadyToFireEvent({this, &BasicAI::WhenMyAttackerReadyToAttack});
        g->AddTargetGoOutOfRange({this, &BasicAI::SomeoneLeaveAttackRange});
    }
    mySpawner = spawner;
    rangeOfView_ = rangeOfView;
    // A range of 0 adds no sight capsule; targets then have to come from the guns' events.
    if (rangeOfView != 0) {
        auto* capsule = gameObject()->AddComponent<engine::CapsuleCollider>();
        capsule->isTrigger = true;
        capsule->center = engine::Vector3::zero();
        capsule->radius = rangeOfView;
        // The height has a floor of 400: a range of 50 gives 400 instead of 200, a range of 150
        // gives 600.
        capsule->height = std::max(4 * rangeOfView, 400.0f);
    }
    _state = StateOfAI::DISABLE;
}

// The switch-off comes first and does the stopping; dead_ then blocks switching on until
// OnSpawnEnd clears it.
void BasicAI::Die_Uninit() {
    SetTurnedOn(false);
    dead_ = true;
}

void BasicAI::SetTurnedOn(bool on) {
    // A dying object is never switched back on (a sold tower's disable ending).
    if (on && dead_) return;
    SetEnabled(on);
    if (on) {
        // An object without a movement part starts in STAY; both start states accept new targets.
        _state = myMovement ? StateOfAI::SIMPLE_MOVEMENT : StateOfAI::STAY;
        if (ISpawner* s = mySpawner.get()) s->SetIsSpawning(true);
        return;
    }
    _state = StateOfAI::DISABLE;
    // The target stays stored; only its death is no longer heard.
    if (ITarget* t = currTarget.get()) t->RemoveDieStartEvent({this, &BasicAI::CurrTargetDie});
    if (IMovement* m = myMovement.get()) m->StopMovement();
    if (ISpawner* s = mySpawner.get()) s->SetIsSpawning(false);
}

void BasicAI::Take(ITarget* t) {
    currTarget = t;
    if (t) t->AddDieStartEvent({this, &BasicAI::CurrTargetDie});
}

void BasicAI::Drop() {
    if (ITarget* t = currTarget.get()) t->RemoveDieStartEvent({this, &BasicAI::CurrTargetDie});
    currTarget = nullptr;
}

void BasicAI::OnTriggerEnter(engine::Collider& other) {
    if (_state != StateOfAI::SIMPLE_MOVEMENT && _state != StateOfAI::STAY) return;
    // Skipping triggers keeps another unit's sight capsule from counting as the unit itself.
    if (currTarget || other.isTrigger) return;
    ITarget* t = other.gameObject()->GetComponent<ITarget>();
    if (!t) return;
    // One gun that could attack t is enough; without this check the object would walk to a target
    // it can't hurt.
    const bool attackable = std::any_of(myAttackers.begin(), myAttackers.end(), [t](const engine::Ref<IAttacker>& g) {
        return g && g->CanPossiblyAttack(t);
    });
    if (!attackable) return;
    Take(t);
    // Without movement the state remains STAY, and the attack begins when a gun reports t in
    // range.
    if (IMovement* m = myMovement.get()) {
        _state = StateOfAI::TARGET_MOVEMENT;
        m->MoveToTarget(t);
    }
}

void BasicAI::WhenICanAttackTarget(IAttacker* gun, ITarget* t) {
    // While ATTACKING, further range reports are ignored; other guns join in through their
    // ready-to-fire events.
    if (_state == StateOfAI::DISABLE || _state == StateOfAI::ATTACKING) return;
    // A gun may report a target before the sight capsule has found one, so it is adopted here.
    if (!currTarget) Take(t);
    if (t != currTarget.get()) return;
    _state = StateOfAI::ATTACKING;
    if (IMovement* m = myMovement.get()) m->StopMovement();
    gun->Attack(t);
}

void BasicAI::WhenMyAttackerReadyToAttack(IAttacker* gun) {
    if (_state != StateOfAI::ATTACKING) return;
    if (ITarget* t = currTarget.get(); t && gun->IsInRange(t)) gun->Attack(t);
}

void BasicAI::SomeoneLeaveAttackRange(IAttacker*, ITarget* t) {
    // Leaving range is handled like a death. With two guns, leaving the shorter range drops the
    // target, but the other gun's list can supply it again.
    if (t && t == currTarget.get()) CurrTargetDie(t);
}

void BasicAI::CurrTargetDie(ITarget*) {
    Drop();
    if (_state == StateOfAI::DISABLE) return;
    // Targets already in a gun's range come before a search. If the first gun has none and the
    // second has x and y, the second attacks x and the loop ends.
    for (const auto& g : myAttackers) {
        IAttacker* gun = g.get();
        if (!gun) continue;
        const std::vector<ITarget*> inRange = gun->TargetsInRange();
        if (inRange.empty()) continue;
        _state = StateOfAI::ATTACKING;
        Take(inRange.front());
        gun->Attack(inRange.front());
        return;
    }
    ITarget* nearest = GetNearestEnemyInRange(rangeOfView_);
    if (nearest) {
        Take(nearest);
        if (IMovement* m = myMovement.get()) {
            _state = StateOfAI::TARGET_MOVEMENT;
            m->MoveToTarget(nearest);
        } else {
            _state = StateOfAI::STAY;
        }
        return;
    }
    _state = myMovement ? StateOfAI::SIMPLE_MOVEMENT : StateOfAI::STAY;
}

ITarget* BasicAI::GetNearestEnemyInRange(float range) const {
    const engine::Vector3 at = transform()->position();
    // The sphere is in world units: range 100 at scale 2 searches a radius of 200. The distance
    // below is compared in local positions.
    const float radius = transform()->lossyScale().x * range;
    ITarget* best = nullptr;
    // The extra 1 admits a target exactly at the range: with range 100, a distance of 100.5 passes
    // and 101 does not. On a tie the first one found stays.
    float bestDistance = range + 1;
    for (const auto& ref : engine::Physics::OverlapSphere(at, radius, kUnitsLayerMask,
                                                         engine::QueryTriggerInteraction::Ignore)) {
        engine::Collider* c = ref.get();
        if (!c || c->isTrigger) continue;
        ITarget* t = c->gameObject()->GetComponent<ITarget>();
        if (!t || t->Side() == _side || !(t->HP() > 0)) continue;
        const float d = (t->LocalPosition() - transform()->localPosition()).magnitude();
        if (d < bestDistance) {
            bestDistance = d;
            best = t;
        }
    }
    return best;
}

void BasicAI::UnsubscribeGuns() {
    for (const auto& g : myAttackers) {
        if (IAttacker* gun = g.get()) {
            // Removal passes a newly built pair, so object and method must match those added in
            // SetComponent.
            gun->RemoveTargetInRange({this, &BasicAI::WhenICanAttackTarget});
            gun->RemoveReadyToFireEvent({this, &BasicAI::WhenMyAttackerReadyToAttack});
            gun->RemoveTargetGoOutOfRange({this, &BasicAI::SomeoneLeaveAttackRange});
        }
    }
}

void BasicAI::OnDestroy() {
    // Guns and target can outlive this component, so its handlers are taken back here.
    UnsubscribeGuns();
    Drop();
}

} // namespace game
