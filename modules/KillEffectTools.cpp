#include "modules/KillEffectTools.h"

#include <cmath>

#include "battle/ITarget.h"
#include "battle/UnitBase.h"
#include "battle/UnitTarget.h"
#include "engine/object/GameObject.h"

namespace game {

int KillReward(const ITarget* target) {
    const auto* part = dynamic_cast<const engine::Component*>(target);
    if (!part) return 0;
    const UnitBase* unit = part->GetComponentInParent<UnitBase>(true);
    return unit ? unit->EnergyCollect : 0;
}

float KillPayment(float v) { return v < 1 ? 1.0f : std::ceil(v); }

// The tower entity's energy bank, element and modules arrive with the tower entity.
void PayTowerEnergy(TowerBase*, float) {}
ElementType TowerElement(const TowerBase*) { return ElementType::None; }
Base* TowerAsBase(TowerBase*) { return nullptr; }
ModuleSet TowerModes(const TowerBase*) { return {}; }

void DealSplashDamage(const TowerBase* tower, ITarget* target, float amount) {
    if (auto* unit = dynamic_cast<UnitTarget*>(target))
        unit->TakeDamage(amount, DamageType::NORMAL, TowerElement(tower), nullptr);
    else if (target)
        target->TakeDamage(amount, DamageType::NORMAL);
}

bool IsModuleClass(const ModulePrototype& m, std::string_view className) { return m.SpriteName() == className; }

// The burst and the markers arrive with the effects manager's pools.
void ShowSplashBurst(engine::Vector3, ElementType, const ModuleSet&, float) {}
void ShowStun(ITarget*) {}
void HideStun(ITarget*) {}

} // namespace game
