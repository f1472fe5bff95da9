#pragma once
// The per-scene registry of module prices, the upgrade tree, each mission's
// wave and unit counts, the skills, and the names of each tower base; it also
// answers a module's description and relations within a set, and the emission
// colour of each element. Modules are told apart by their class name, so a new
// module class needs no change here.
#include <string>
#include <vector>

#include "core/Basis.h"
#include "core/GameEnums.h"
#include "core/SkillData.h"
#include "core/UnitStats.h"
#include "core/Upgrade.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/util/Math.h"
#include "modules/ModuleHooks.h"

namespace game {

class ModulePrototype;
class Prototype;

class MyAssetStaticManager : public engine::Component {
public:
    static constexpr const char* LockModuleSpriteName = "lock_module";
    static constexpr const char* LockIconName = "stw_lock_icon";

    static engine::Ref<MyAssetStaticManager> Link;

    static const engine::Color AirColor;
    static const engine::Color EarthColor;
    static const engine::Color FireColor;
    static const engine::Color NoneColor;
    static const engine::Color WaterColor;

    std::vector<SkillData*> skills;
    ModulePrototype* testMod = nullptr;
    std::vector<ModulePrototype*> allModules; // each named by its class name, "_" and its level
    std::vector<Basis*> allBasis;
    std::vector<Upgrade*> allUpgrade;
    std::vector<UpgradeTree*> upgradeList; // only the first is used
    std::vector<int> costTear1;            // crystal prices by number of copies held
    std::vector<int> costTear2;
    std::vector<UnitStatsPool*> unitStatsPoolList;

    UnitStatsPool* GetUnitStatsPoolByLevel(int level) const;
    static bool CheckModuleActivation(const ModulePrototype* module);
    static int GetModuleCost(const std::string& name);
    // Whether module class `name` is priced from the second tier.
    static bool IsSecondTier(const std::string& name);
    static std::vector<ModuleRelation> GetModuleCompound(const ModulePrototype* mod, const ModuleSet& modsToCompound);
    static std::string GetModuleCompoundString(const ModulePrototype* mod, const ModuleSet& modsToCompound, int index);
    SkillData* GetSkill(SkillType type) const;
    // The upgrades offered at tree level `level`; for an old player the tree's own list now offers
    // the successors of "Damage" and "AtkSpeed".
    static std::vector<Upgrade*> GetUpgradesByLevelBasis(const Basis* basis, int level);
    static int GetCostUpgradesByLevelBasis(const Basis* basis, int level);
    static engine::Color GetEmmisionTowerColor(ElementType elType);
    static std::string GetTitleBasis(const Basis* basis);
    static std::string GetSpriteNameByBasis(const Basis* basis);
    static std::string GetSpriteName(const Prototype* prototype);
    static std::string GetTemplateName(const Prototype* prototype);
    static ModulePrototype* GetModuleByNameAndLevel(const std::string& name, int level);
    static Upgrade* GetUpgrade(const std::string& name);
    static Basis* GetBasis(const std::string& name);
    void TestWithTestMod() const;

    void Awake() override;
    void OnDestroy() override;

    template <class V> void Fields(V& v) {
        v("skills", skills);
        v("testMod", testMod);
        v("allModules", allModules);
        v("allBasis", allBasis);
        v("allUpgrade", allUpgrade);
        v("upgradeList", upgradeList);
        v("costTear1", costTear1);
        v("costTear2", costTear2);
        v("unitStatsPoolList", unitStatsPoolList);
    }
};

} // namespace game
