/*
 * Multiplies the move speed of whatever carries an IMovement while it is inside the trigger, and
 * takes the factor out again when it exits, starts dying or the zone is destroyed. The trigger
 * handlers keep the zone's own list, tracked_, and hand the arithmetic to Enter and Leave, which
 * work on one ledger shared by every zone. An object has to be in tracked_ exactly as long as its
 * factor is applied, so both are changed together. The visual effect follows that list: on with
 * the first entry, off when RemoveMovement empties it.
 */
#include "level/SpeedBlock.h"

#include <algorithm>
#include <unordered_map>

#include "battle/IBaseInfo.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/util/Log.h"

namespace game {

namespace {

// The zone factors every unit carries, shared by all zones so that overlapping zones left in any
// order give back the exact speed: while nothing else changed the speed since a zone last set it,
// the speed is the unit's speed outside every zone times the factors still applied. When something
// else did change it (a stun, a slow), the zones divide their factor out instead.
struct Carried {
    engine::Ref<IMovement> movement;
    float outside = 0;               // the speed without any zone factor
    float lastSet = 0;               // the speed as the zones last wrote it
    std::vector<const SpeedBlock*> zones;
    std::vector<float> factors;
};

std::vector<Carried>& Ledger() {
    static std::vector<Carried> ledger;
    return ledger;
}

float Product(const std::vector<float>& factors) {
    float p = 1;
    for (float f : factors) p *= f;
    return p;
}

// Entries whose movement has gone are purged on each lookup. The purge, like a push_back, can move
// the elements, so a returned pointer holds only until the next change to the ledger.
Carried* Find(const IMovement* m) {
    auto& ledger = Ledger();
    std::erase_if(ledger, [](const Carried& c) { return !c.movement; });
    for (Carried& c : ledger)
        if (c.movement.get() == m) return &c;
    return nullptr;
}

// Starts from the outside speed instead of the current one, so rounding does not build up. With
// outside 10 and factors 0.5 and 1.2 it writes 6; once the 0.5 is gone it writes 12.
void Apply(Carried& c) {
    float speed = c.outside;
    for (float f : c.factors) speed *= f;
    c.lastSet = speed;
    c.movement->SetMoveSpeed(speed);
}

void Enter(IMovement* m, const SpeedBlock* zone, float factor) {
    Carried* c = Find(m);
    if (!c) {
        Ledger().push_back({engine::Ref<IMovement>(m), m->MoveSpeed(), m->MoveSpeed(), {}, {}});
        c = &Ledger().back();
    } else if (m->MoveSpeed() != c->lastSet) {
        // Something else wrote the speed. With outside 4 and factor 0.5 the zones set 2; if it now
        // reads 1, the new outside speed is 1 / 0.5 = 2.
        c->outside = m->MoveSpeed() / Product(c->factors);
    }
    c->zones.push_back(zone);
    c->factors.push_back(factor);
    Apply(*c);
}

void Leave(IMovement* m, const SpeedBlock* zone, float factor) {
    Carried* c = Find(m);
    const auto at = c ? std::find(c->zones.begin(), c->zones.end(), zone) : std::vector<const SpeedBlock*>::iterator{};
    if (!c || at == c->zones.end()) {
        m->SetMoveSpeed(m->MoveSpeed() / factor);
        return;
    }
    if (m->MoveSpeed() != c->lastSet) c->outside = m->MoveSpeed() / Product(c->factors);
    // The two vectors run in parallel, so the factor's index is taken from the iterator before
    // erasing from zones invalidates it.
    c->factors.erase(c->factors.begin() + (at - c->zones.begin()));
    c->zones.erase(at);
    Apply(*c);
    if (c->zones.empty()) std::erase_if(Ledger(), [m](const Carried& e) { return e.movement.get() == m; });
}

IMovement* MovementOf(engine::GameObject* o) { return o ? o->GetComponent<IMovement>() : nullptr; }

} // namespace

void SpeedBlock::Start() {
    if (SpeedBlockVisualEffect* v = sbve.get()) v->SetSpeedEffect(speedChangePercent >= 0);
}

void SpeedBlock::OnDestroy() {
    for (const Tracked& t : tracked_) {
        Unhook(t.control);
        if (IMovement* m = t.movement.get()) Leave(m, this, 1 + speedChangePercent);
    }
    tracked_.clear();
}

bool SpeedBlock::Tracks(const IMovement* movement) const {
    return std::any_of(tracked_.begin(), tracked_.end(), [&](const Tracked& t) { return t.movement.get() == movement; });
}

void SpeedBlock::OnTriggerEnter(engine::Collider& other) {
    IMovement* m = MovementOf(other.gameObject());
    // An object already tracked is ignored, so a second enter event cannot apply the factor twice.
    if (!m || Tracks(m)) return;
    if (tracked_.empty())
        if (SpeedBlockVisualEffect* v = sbve.get()) v->Activate(true);
    engine::Ref<IBaseControl> control(other.gameObject()->GetComponent<IBaseControl>());
    // A unit that starts dying inside is released through this event; a later trigger exit then
    // finds no entry and leaves the speed alone.
    if (auto* info = dynamic_cast<IBaseInfo*>(control.get())) info->AddDieStartEvent({this, &SpeedBlock::OnTargetDie});
    tracked_.push_back({engine::Ref<IMovement>(m), control});
    Enter(m, this, 1 + speedChangePercent);
}

void SpeedBlock::OnTriggerExit(engine::Collider& other) {
    IMovement* m = MovementOf(other.gameObject());
    if (!m) return;
    Unhook(engine::Ref<IBaseControl>(other.gameObject()->GetComponent<IBaseControl>()));
    RemoveMovement(m);
}

void SpeedBlock::OnTargetDie(IBaseControl* unitbase) {
    engine::Ref<IBaseControl> control(unitbase);
    Unhook(control);
    auto* component = dynamic_cast<engine::Component*>(unitbase);
    if (IMovement* m = component ? MovementOf(component->gameObject()) : nullptr) RemoveMovement(m);
}

void SpeedBlock::Unhook(const engine::Ref<IBaseControl>& control) {
    if (auto* info = dynamic_cast<IBaseInfo*>(control.get())) info->RemoveDieStartEvent({this, &SpeedBlock::OnTargetDie});
}

void SpeedBlock::RemoveMovement(IMovement* movement) {
    auto it = std::find_if(tracked_.begin(), tracked_.end(), [&](const Tracked& t) { return t.movement.get() == movement; });
    if (it == tracked_.end()) {
        engine::Log::Info("unknown exiter");
        return;
    }
    tracked_.erase(it);
    Leave(movement, this, 1 + speedChangePercent);
    if (tracked_.empty())
        if (SpeedBlockVisualEffect* v = sbve.get()) v->Activate(false);
}

} // namespace game
