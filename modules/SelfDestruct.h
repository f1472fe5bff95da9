#pragma once
// A tower-side module: its tower bonus raises the tower's damage, and at each
// attack a chance shuts the tower down for a number of attack delays, which
// pays out a share of the tower's refund and extra souls when the set holds
// on-kill energy or soul modules.
#include <memory>
#include <vector>

#include "engine/loop/Routine.h"
#include "engine/object/Ref.h"
#include "modules/ModuleFamilies.h"

namespace game {

struct SelfDestructEffect {
    float DisableChance = 0;
    float actualDamageIncrease = 0;
    float actualDisableDurationK = 0; // shut-down length in attack delays
    float ActualEnergyOnKillBonus = 0; // share of the refund paid at a shut-down
    int LivesUpOnKillCount = 0;        // souls added at a shut-down
};

class SelfDestruct : public BaseBonusModule {
public:
    float DisableDurationK = 0;
    float DisableChance = 0;
    float RecomendedChance = 0; // TowerDamageBonus / DisableDurationK, a design aid
    std::vector<float> EnergyOnKillBonus; // per EnergyOnKill partner, by its level - 1

    BaseBonusHook::Handler CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                            std::vector<ModuleRelation>& modRelationships) const override;
    // The installer bound to one calculation's values.
    static BaseBonusHook::Handler Installer(std::shared_ptr<const SelfDestructEffect> effect);
    [[nodiscard]] std::shared_ptr<SelfDestructEffect> Calculate(const ModuleSet& modules,
                                                                std::vector<std::string>& desc,
                                                                std::vector<ModuleRelation>& modRelationships) const;

    // Switches the tower's AI off for `t` seconds of game time. Nothing in play starts it.
    static engine::Routine DisableForTime(engine::Ref<TowerBase> tower, float t);

    template <class V> void Fields(V& v) {
        BaseBonusModule::Fields(v);
        v("DisableDurationK", DisableDurationK);
        v("DisableChance", DisableChance);
        v("RecomendedChance", RecomendedChance);
        v("EnergyOnKillBonus", EnergyOnKillBonus);
    }
};

} // namespace game
