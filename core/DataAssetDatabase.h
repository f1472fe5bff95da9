#pragma once
// The registry of design data: build-spot bonus, elements, bases, upgrades,
// skills, every module asset, the missions and the endless-mode mission.
// Loaded from its resource on first use and kept for the engine's run.
//
// The Get* lookups answer with the first entry of their list when nothing
// matches, as callers expect; such a fallback is logged as a warning, since it
// hands out an unrelated asset. Code that decodes stored records uses the Find*
// forms, which answer none, so a stale entry is never replaced by another.
#include <string>
#include <vector>

#include "core/Basis.h"
#include "core/Element.h"
#include "core/Mission.h"
#include "core/SkillData.h"
#include "core/Upgrade.h"
#include "engine/content/Asset.h"

namespace game {

class ModulePrototype;

class DataAssetDatabase : public engine::Asset {
public:
    DropAreaBonus* bonusData = nullptr;
    std::vector<Element*> MyElements;   // indexed by ElementType value
    std::vector<Basis*> MyTowerBasis;
    std::vector<Upgrade*> MyUpgrades;
    std::vector<SkillData*> MySkills;
    std::vector<ModulePrototype*> MyModules;
    std::vector<Mission*> MyMissions;   // mission n at index n - 1
    Mission* InfinityLevel = nullptr;

    // The registry's resource name (a setting of the build).
    static std::string& ResourceName();

    // The loaded registry; loads it when none is live (a failed load is tried again next time).
    static DataAssetDatabase* Link();
    static DropAreaBonus* BonusData();

    Element* GetElement(ElementType type) const;
    Basis* GetBasisByName(const std::string& name) const;
    Basis* FindBasisByName(const std::string& name) const;
    Upgrade* GetUpgradeByName(const std::string& name) const;
    Upgrade* FindUpgradeByName(const std::string& name) const;
    SkillData* GetSkillByType(SkillType type) const;
    SkillData* FindSkillByType(SkillType type) const;
    ModulePrototype* GetModule(const std::string& className, int level) const;
    ModulePrototype* FindModule(const std::string& className, int level) const;
    std::vector<ModulePrototype*> GetModuleByLevel(int level) const;
    // -1 gives the endless-mode mission; a level outside the missions logs an error and gives none.
    Mission* GetMission(int level) const;
    int MissionCount() const { return static_cast<int>(MyMissions.size()); }

    // Class forms: the same lookups on Link(); none when no registry could be loaded.
    static Element* GetElementS(ElementType type);
    static Basis* GetBasisByNameS(const std::string& name);
    static Upgrade* GetUpgradeByNameS(const std::string& name);
    static SkillData* GetSkillByTypeS(SkillType type);
    static ModulePrototype* GetModuleS(const std::string& className, int level);
    static ModulePrototype* FindModuleS(const std::string& className, int level);
    static std::vector<ModulePrototype*> GetModuleByLevelS(int level);
    static Mission* GetMissionbyLevelS(int level);

    template <class V> void Fields(V& v) {
        Asset::Fields(v);
        v("bonusData", bonusData);
        v("MyElements", MyElements);
        v("MyTowerBasis", MyTowerBasis);
        v("MyUpgrades", MyUpgrades);
        v("MySkills", MySkills);
        v("MyModules", MyModules);
        v("MyMissions", MyMissions);
        v("InfinityLevel", InfinityLevel);
    }
};

} // namespace game
