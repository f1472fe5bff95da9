/*
 * Puts timed effects on game objects, counts them down and raises the hooks through which their
 * creators act. The AddBuff overloads end in the one that takes a GameObject, which refreshes a
 * match, refuses, or adds a Buff component and runs Init on it. From then on FixedUpdate drives
 * tick and countdown, and OnDestroy raises OnEnd. Creators add their hooks to the returned
 * pointer, so they must check it for null first.
 */
#include "battle/Buff.h"

#include <algorithm>
#include <limits>

#include "battle/Base.h"
#include "battle/IMovement.h"
#include "battle/ITarget.h"
#include "battle/IUnitVisual.h"
#include "battle/UnitTarget.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"

namespace game {

Buff* Buff::AddBuff(ITarget* t, Base* tB, BuffTypeId buffType, float duration, int Stacks, BuffTag tag, bool force,
                    bool replace, ElementType originElement) {
    // A unit's target names its component without a cross-cast: every shield renewal of every
    // unit comes through here each step.
    engine::Component* c = nullptr;
    if (!t) return nullptr;
    if (UnitTarget* u = t->AsUnitTarget()) c = u;
    else c = dynamic_cast<engine::Component*>(t);
    if (!c) return nullptr;
    return AddBuff(*c->gameObject(), tB, buffType, duration, Stacks, tag, force, replace, originElement);
}

Buff* Buff::AddBuff(Base* t, Base* tB, BuffTypeId buffType, float duration, int Stacks, BuffTag tag, bool force,
                    bool replace, ElementType originElement) {
    if (!t) return nullptr;
    return AddBuff(*t->gameObject(), tB, buffType, duration, Stacks, tag, force, replace, originElement);
}

// With force off, Stacks caps the matching buffs. With Stacks 3 and two matches the counter goes
// 3, 2, 1 and a third buff is added; with three matches it reaches 0 at the third, which is
// refreshed instead. Stacks 0 refuses once a single match exists. With force on nothing is
// counted, and replace decides whether matches are removed first.
Buff* Buff::AddBuff(engine::GameObject& go, Base* tB, BuffTypeId buffType, float duration, int Stacks, BuffTag tag,
                    bool force, bool replace, ElementType originElement) {
    auto matches = [&](const Buff* b) {
        return b->BuffType == buffType || (b->MyTag != BuffTag::None && b->MyTag == tag);
    };
    if (force) {
        if (replace) {
            for (Buff* b : go.GetComponents<Buff>())
                if (matches(b)) engine::DestroyImmediate(b);
        }
    } else {
        // Read in place: nothing below changes the components before it returns.
        int counter = Stacks;
        const engine::ComponentType* buffs = &engine::ComponentTypeOf<Buff>(); // looked up once, not per component
        for (const auto& c : go.components()) {
            Buff* b = c->IsPendingDestroy() || c->type() != buffs ? nullptr : static_cast<Buff*>(c.get());
            if (!b || !matches(b)) continue;
            if (counter == 0) return nullptr;
            if (--counter == 0) {
                // Must be tested before Duration is raised below. Extending Immortality also
                // switches EnabledToAttack off again if it has come back on meanwhile.
                if (b->MyTag == BuffTag::Immortality && b->Duration < duration) {
                    // The buff's own carrier is the object's first Base while it lives.
                    Base* mine = b->MyBase.get();
                    Base* base = mine && !mine->IsPendingDestroy() ? mine : go.GetComponent<Base>();
                    if (base) {
                        ITarget* target = base->myTarget();
                        if (target && target->EnabledToAttack()) target->SetEnabledToAttack(false);
                    }
                }
                // The longer time wins: 4 s left, renewed with 2 s, stays at 4.
                b->Duration = std::max(b->Duration, duration);
                return nullptr;
            }
        }
    }
    Buff* buff = go.AddComponent<Buff>();
    buff->Init(tB, buffType, duration, tag, originElement);
    return buff;
}

void Buff::Init(Base* tB, BuffTypeId buffType, float duration, BuffTag tag, ElementType originElement) {
    MyTag = tag;
    MyBase = GetComponent<Base>();
    MyMovement = GetComponent<IMovement>();
    OriginOfBuff = tB;
    BuffType = buffType;
    Duration = duration;
    // Without an origin tower the element passed in is ignored.
    MyElement = tB ? originElement : ElementType::None;
    if (Base* b = MyBase.get()) b->AddDieStartEvent({this, &Buff::OnDieStartEvent});
    if (IUnitVisual* view = GetComponentInChildren<IUnitVisual>()) view->AddEffect(this);
}

float Buff::CarrierHP() const {
    Base* b = MyBase.get();
    // Infinity keeps the kill test in FixedUpdate false for a carrier without a Base.
    return b ? b->HP() : std::numeric_limits<float>::infinity();
}

void Buff::Update() {
    if (!OnUpdate.Empty()) OnUpdate.Raise();
}

void Buff::FixedUpdate() {
    // Read before the tick hooks, so a fall from above 0 to 0 or less during them counts as this
    // buff's kill.
    const float hpBefore = CarrierHP();
    OnFixedTimeUpdate.Raise();
    Duration -= engine::Time::fixedDeltaTime();
    if (Duration <= 0) engine::Destroy(this);
    if (hpBefore > 0 && CarrierHP() <= 0) OnBuffKill.Raise();
}

void Buff::OnDieStartEvent(IBaseControl* carrier) {
    OnDie.Raise(carrier);
    engine::Destroy(this);
}

void Buff::OnDestroy() {
    if (ended_) return;
    // Set before OnEnd is raised, so a hook that leads back here cannot make creators undo their
    // change twice.
    ended_ = true;
    OnEnd.Raise();
    if (Base* b = MyBase.get()) b->RemoveDieStartEvent({this, &Buff::OnDieStartEvent});
    OnUpdate.Clear();
    OnBuffKill.Clear();
    OnDie.Clear();
    OnEnd.Clear();
}

} // namespace game
