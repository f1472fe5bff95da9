#pragma once
// A tower-side module: the tower earns battle energy continuously, in
// proportion to the price of the level-up that reached its level.
#include <cstdint>
#include <memory>

#include "modules/ModuleFamilies.h"

namespace game {

struct IncomeEffect {
    float actualIncome = 0;
    float AddOnCost = 0;
};

class Income : public BaseBonusModule {
public:
    float IncomeVal = 0;  // income factor
    float IncomeTime = 0; // its design input: IncomeVal = 1 / IncomeTime

    // A design-time fit of a level's income; nothing in play calls it.
    static constexpr float a = 0.0013f;
    static constexpr float b = -0.0394f;
    static constexpr float c = 0.4254f;
    static constexpr float d = -1.802f;
    static constexpr float e = 3.2157f;
    static constexpr std::int16_t LT = 150;
    static float Func(float TotalCost, float fL);

    BaseBonusHook::Handler CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                            std::vector<ModuleRelation>& modRelationships) const override;
    // The installer bound to one calculation's values.
    static BaseBonusHook::Handler Installer(std::shared_ptr<const IncomeEffect> effect);
    [[nodiscard]] std::shared_ptr<IncomeEffect> Calculate(const ModuleSet& modules, std::vector<std::string>& desc,
                                                          std::vector<ModuleRelation>& modRelationships) const;

    template <class V> void Fields(V& v) {
        BaseBonusModule::Fields(v);
        v("IncomeVal", IncomeVal);
        v("IncomeTime", IncomeTime);
    }
};

} // namespace game
