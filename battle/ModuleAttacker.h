#pragma once
// The tower's gun: an Attacker whose hit runs the tower's module hooks around
// the unit damage intake. The tower replaces each hook as a whole when it
// takes a level's stats; a hook left empty does nothing.
#include <functional>

#include "battle/Attacker.h"
#include "core/GameEnums.h"

namespace game {

class ModuleAttacker : public Attacker {
public:
    // (target, damage, delay, percentage): extra attacks after every hit.
    std::function<void(ITarget*, float, float, float)> AddAttacks;
    // (target, damage, percentage): before the intake; the damage is not yet scaled by the share.
    std::function<void(ITarget*, float, float)> OnHit;
    // (target, percentage): before OnHit.
    std::function<void(ITarget*, float)> OnHitBuff;
    // (killed target, percentage).
    std::function<void(ITarget*, float)> OnKill;
    // (killed target, area modifier, percentage).
    std::function<void(ITarget*, float, float)> AOEOnKill;
    // The tower's element, given to the unit intake as the attacker's element.
    ElementType MyElementType = ElementType::None;

    // The hit: buff and on-hit hooks, the unit intake, the kill hooks when the target's health
    // is now at or below zero (whoever lowered it), then the extra attacks. Nothing for a target
    // that is already dead.
    void RawAttack(float damage, ITarget* target, float percentage) override;

    template <class V> void Fields(V& v) { Attacker::Fields(v); }
};

} // namespace game
