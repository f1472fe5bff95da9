#include "battle/TowerAI.h"

#include <algorithm>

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
    std::vector<ITarget*> targets = gun->TargetsInRange();
    if (targets.empty()) return;
    struct Key {
        ITarget* t;
        bool soul;
        bool exit;
        float remaining;
    };
    std::vector<Key> keys;
    for (ITarget* t : targets) {
        auto* u = dynamic_cast<UnitTarget*>(t);
        keys.push_back({t, u && u->HasSoul, u && u->IsMovingToExit, u ? u->RemainingDistance() : 0.0f});
    }
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.soul != b.soul) return a.soul;
        if (a.exit != b.exit) return a.exit;
        return a.remaining < b.remaining;
    });
    SetCurrentTarget(keys.front().t);
    bestGun = gun;
}

} // namespace game
