/*
 * Helpers that on-kill modules call to read a unit's reward, pay the tower, deal splash damage and
 * drive the visuals. The tower helpers accept a null tower and fall back to a neutral value, and
 * the visual ones do nothing when no manager is linked.
 */
#include "modules/KillEffectTools.h"

#include <cmath>

#include "battle/ITarget.h"
#include "battle/TowerBase.h"
#include "battle/UnitBase.h"
#include "battle/UnitTarget.h"
#include "engine/object/GameObject.h"
#include "visuals/EffectsVisualManager.h"

namespace game {

int KillReward(const ITarget* target) {
    const auto* part = dynamic_cast<const engine::Component*>(target);
    if (!part) return 0;
    // The search goes up through the parents, so a target part placed below the unit's own object
    // still finds its reward.
    const UnitBase* unit = part->GetComponentInParent<UnitBase>(true);
    return unit ? unit->EnergyCollect : 0;
}

// Examples: 0 and 0.2 both pay 1, exactly 1 pays 1, and 2.1 pays 3.
float KillPayment(float v) { return v < 1 ? 1.0f : std::ceil(v); }

void PayTowerEnergy(TowerBase* tower, float amount) {
    if (tower) tower->SetEnergy(tower->Energy() + amount);
}
ElementType TowerElement(const TowerBase* tower) { return tower ? tower->MyElement() : ElementType::None; }
// The conversion needs the full TowerBase type, which is included here; the header only declares
// Base. Null stays null.
Base* TowerAsBase(TowerBase* tower) { return tower; }
ModuleSet TowerModes(const TowerBase* tower) { return tower ? tower->MyModes : ModuleSet{}; }

void DealSplashDamage(const TowerBase* tower, ITarget* target, float amount) {
    // A unit takes the damage with the tower's element. Any other target gets the plain overload
    // without an element, and a null target fails both tests.
    if (auto* unit = dynamic_cast<UnitTarget*>(target))
        unit->TakeDamage(amount, DamageType::NORMAL, TowerElement(tower), nullptr);
    else if (target)
        target->TakeDamage(amount, DamageType::NORMAL);
}

void ShowSplashBurst(engine::Vector3 position, ElementType element, const ModuleSet& modes, float radius) {
    if (EffectsVisualManager* fx = EffectsVisualManager::Link())
        fx->ShowEffect(position, EffectType::AOEOnKill, element, modes, radius);
}

void ShowStun(ITarget* target) {
    if (EffectsVisualManager* fx = EffectsVisualManager::Link()) fx->AddStunVisual(target);
}

void HideStun(ITarget* target) {
    if (EffectsVisualManager* fx = EffectsVisualManager::Link()) fx->RemoveStunVisual(target);
}

} // namespace game
