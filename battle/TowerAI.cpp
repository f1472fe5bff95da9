#include "battle/TowerAI.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "battle/IAttacker.h"
#include "battle/UnitTarget.h"
#include "engine/loop/Time.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSystem.h"

namespace game {

namespace {

class TowerAttackState : public AttackingState {
public:
    AIStatesEnum WhenMyAttackerReadyToAttack(IAttacker* gun, FSMAI& ai) override {
        ai.FindBestTarget();
        if (ITarget* t = ai.CurrentTarget()) gun->Attack(t);
        return AIStatesEnum::None;
    }
};

TowerAttackState g_towerAttack;

} // namespace

AIState* TowerAI::StateFor(AIStatesEnum state) {
    if (state == AIStatesEnum::AttackState) return &g_towerAttack;
    return FSMAI::StateFor(state);
}

uint64_t TowerAI::RouteStamp() {
    // Outside the fixed steps only: a unit's fixed step lets its kept distance go.
    if (engine::Time::inFixedTimeStep()) return 0;
    return engine::NavMesh::System().crowd().routeStamp(false);
}

void TowerAI::FindBestTarget() {
    if (myAttackers.empty()) return;
    IAttacker* gun = myAttackers.front().get();
    if (!gun) return;
    // Picked again on every arrival in range: with many arrivals at once this is a hot path,
    // so the buffer is kept (swapped out, in case a pick runs inside a pick).
    std::vector<ITarget*> targets;
    targets.swap(targets_);
    gun->CopyTargetsInRange(targets);
    auto before = [](const Key& a, const Key& b) {
        if (a.soul != b.soul) return a.soul;
        if (a.exit != b.exit) return a.exit;
        return a.remaining < b.remaining;
    };
    auto flagsOf = [](ITarget* t) {
        UnitTarget* u = t->AsUnitTarget();
        return std::pair<bool, bool>{u && u->HasSoul, u && u->IsMovingToExit};
    };
    const uint64_t stamp = RouteStamp();
    const int64_t frame = engine::Time::frameCount();
    LastPick& last = last_;
    // The last pick still holds when nothing its keys rest on can have moved: the same gun, frame
    // and route stamp, the same targets first in the same order, with the same flags.
    bool reuse = last.valid && stamp != 0 && last.stamp == stamp && last.frame == frame && last.gun == gun &&
                 !last.listed.empty() && targets.size() >= last.listed.size() &&
                 std::equal(last.listed.begin(), last.listed.end(), targets.begin());
    for (size_t i = 0; reuse && i < last.listed.size(); ++i)
        reuse = flagsOf(targets[i]) == std::pair<bool, bool>{last.keys[i].soul, last.keys[i].exit};
    if (!reuse) {
        last.listed.clear();
        last.keys.clear();
        last.best = 0;
    }
    // The first of the best, as a stable sort by the priority would put it in front; every target
    // not kept from the last pick is asked its distance, in order.
    ITarget* best = reuse ? last.listed[last.best] : nullptr;
    Key bestKey = reuse ? last.keys[last.best] : Key{};
    for (size_t i = last.listed.size(); i < targets.size(); ++i) {
        ITarget* t = targets[i];
        UnitTarget* u = t->AsUnitTarget();
        const Key key{u && u->HasSoul, u && u->IsMovingToExit, u ? u->RemainingDistance() : 0.0f};
        last.listed.push_back(t);
        last.keys.push_back(key);
        if (!best || before(key, bestKey)) {
            best = t;
            bestKey = key;
            last.best = i;
        }
    }
    // Kept only when the asks themselves moved nothing.
    last.valid = stamp != 0 && RouteStamp() == stamp;
    last.stamp = stamp;
    last.frame = frame;
    last.gun = gun;
    targets.swap(targets_);
    if (!best) return;
    SetCurrentTarget(best);
    bestGun = gun;
}

} // namespace game
