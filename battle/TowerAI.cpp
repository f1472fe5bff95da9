#include "battle/TowerAI.h"

#include <vector>

#include "battle/IAttacker.h"
#include "battle/UnitTarget.h"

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

void TowerAI::FindBestTarget() {
    if (myAttackers.empty()) return;
    IAttacker* gun = myAttackers.front().get();
    if (!gun) return;
    // Picked again on every arrival in range: with many arrivals at once this is a hot path,
    // so the buffer is kept (swapped out, in case a pick runs inside a pick).
    std::vector<ITarget*> targets;
    targets.swap(targets_);
    gun->CopyTargetsInRange(targets);
    struct Key {
        bool soul;
        bool exit;
        float remaining;
    };
    auto before = [](const Key& a, const Key& b) {
        if (a.soul != b.soul) return a.soul;
        if (a.exit != b.exit) return a.exit;
        return a.remaining < b.remaining;
    };
    // The first of the best, as a stable sort by the priority would put it in front;
    // every target's distance is still asked, in order.
    ITarget* best = nullptr;
    Key bestKey{};
    for (ITarget* t : targets) {
        UnitTarget* u = t->AsUnitTarget();
        const Key key{u && u->HasSoul, u && u->IsMovingToExit, u ? u->RemainingDistance() : 0.0f};
        if (!best || before(key, bestKey)) {
            best = t;
            bestKey = key;
        }
    }
    targets.swap(targets_);
    if (!best) return;
    SetCurrentTarget(best);
    bestGun = gun;
}

} // namespace game
