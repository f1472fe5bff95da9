/*
 * Each ready event, and the subscription itself, starts one routine that waits on physics steps
 * for a target, fires once at random and ends.
 */
#include "battle/AutoAttacker.h"

#include "engine/util/Random.h"

namespace game {

void AutoAttacker::SubscribeToEvents() {
    Attacker::SubscribeToEvents();
    AddReadyToFireEvent({this, &AutoAttacker::AttackNextTarget});
    firing_ = StartRoutine(FireAtRandomTarget());
}

void AutoAttacker::UnsubscribeFromEvents() {
    // A dying gun neither hears its own ready event nor keeps polling.
    RemoveReadyToFireEvent({this, &AutoAttacker::AttackNextTarget});
    StopRoutine(firing_);
    Attacker::UnsubscribeFromEvents();
}

void AutoAttacker::AttackNextTarget(IAttacker* /*gun*/) {
    // The old poll is stopped first, so two routines cannot fire for one ready event.
    StopRoutine(firing_);
    firing_ = StartRoutine(FireAtRandomTarget());
}

engine::Routine AutoAttacker::FireAtRandomTarget() {
    while (true) {
        const std::vector<ITarget*> targets = TargetsInRange();
        if (!targets.empty()) {
            const int i = engine::Random::Range(0, static_cast<int>(targets.size()));
            // The qualified call bypasses this class's own Attack(target), which refuses.
            Attacker::Attack(targets[static_cast<size_t>(i)]);
            co_return;
        }
        co_await engine::NextFixedStep{};
    }
}

} // namespace game
