#pragma once
// A gun that fires by itself, at a random target of its attackable list, each
// time it becomes ready. Nobody else can make it fire: its Attack(target)
// always refuses.
#include "battle/Attacker.h"

namespace game {

class AutoAttacker : public Attacker {
public:
    using Attacker::Attack;
    bool Attack(ITarget* /*target*/) override { return false; }

protected:
    void SubscribeToEvents() override;
    void UnsubscribeFromEvents() override;

private:
    void AttackNextTarget(IAttacker* gun);
    // Fires once at a random listed target, polling each physics step while the list is empty.
    engine::Routine FireAtRandomTarget();

    engine::RoutineHandle firing_;
};

} // namespace game
