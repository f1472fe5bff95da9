#include "modules/HitEffectTools.h"

#include "battle/TowerBase.h"
#include "battle/UnitBase.h"
#include "battle/UnitTarget.h"
#include "engine/object/GameObject.h"

namespace game {

bool IsModuleClass(const ModulePrototype& m, std::string_view className) { return m.SpriteName() == className; }

UnitTarget* UnitPartOf(ITarget* target) { return dynamic_cast<UnitTarget*>(target); }

UnitBase* UnitOf(ITarget* target) {
    auto* part = dynamic_cast<engine::Component*>(target);
    return part ? part->GetComponent<UnitBase>() : nullptr;
}

void DealModuleDamage(const TowerBase& tower, ITarget* target, float amount) {
    if (UnitTarget* unit = UnitPartOf(target)) unit->TakeDamage(amount, DamageType::NORMAL, tower.MyElement(), nullptr);
}

float FirstGunDamage(const TowerBase& tower) {
    const std::vector<IAttackerInfo*> guns = tower.MyAttackers();
    return guns.empty() || !guns.front() ? 0.0f : guns.front()->Damage();
}

void DescribeUnfinished(const ModulePrototype& self, std::vector<std::string>& desc,
                        std::vector<ModuleRelation>& modRelationships) {
    desc.assign(1, self.SpriteName() + ModulePrototype::NL);
    modRelationships.clear();
}

} // namespace game
