/*
 * Finds design data by name, type, level or position in the lists of one registry asset. Searches
 * run in list order, skip null entries and stop at the first match, while elements and missions
 * are indexed directly. For bases, upgrades, skills and modules the Get form calls the Find form
 * and adds the fallback. The static forms fetch the registry through Link() first and answer null
 * or an empty list without it.
 */
#include "core/DataAssetDatabase.h"

#include "core/ModuleSlotKey.h"
#include "engine/content/Content.h"
#include "engine/loop/Engine.h"
#include "engine/util/Log.h"
#include "modules/ModulePrototype.h"

namespace game {

// Returned by reference so the name can be changed; a change counts from the next Link() call,
// which reads it anew.
std::string& DataAssetDatabase::ResourceName() {
    static std::string name = "Database";
    return name;
}

DataAssetDatabase* DataAssetDatabase::Link() {
    // The content system caches the asset for the engine's run; a failed load is retried.
    engine::Engine* eng = engine::Engine::CurrentOrNull();
    // Without a running engine there is no content system to ask.
    if (!eng) return nullptr;
    return eng->System<engine::Content>().LoadAsset<DataAssetDatabase>(ResourceName());
}

DropAreaBonus* DataAssetDatabase::BonusData() {
    DataAssetDatabase* db = Link();
    return db ? db->bonusData : nullptr;
}

Element* DataAssetDatabase::GetElement(ElementType type) const {
    // A negative value would turn into a very large size_t, so the single comparison below rejects
    // both ends of the range.
    const size_t i = static_cast<size_t>(type);
    if (i >= MyElements.size()) return nullptr;
    return MyElements[i];
}

namespace {
template <class T> T* Fallback(const std::vector<T*>& list, const char* what, const std::string& key) {
    engine::Log::Warning("no ", what, " '", key, "' in the data-asset registry; using the first one");
    // The first entry may itself be null, so callers must test the result even when the list is
    // not empty.
    return list.empty() ? nullptr : list.front();
}
} // namespace

Basis* DataAssetDatabase::FindBasisByName(const std::string& name) const {
    // Either name counts, and both are tested on one entry before the next: an earlier entry
    // matching by Name beats a later one matching by asset name.
    for (Basis* b : MyTowerBasis)
        if (b && (b->name == name || b->Name == name)) return b;
    return nullptr;
}

Basis* DataAssetDatabase::GetBasisByName(const std::string& name) const {
    if (Basis* b = FindBasisByName(name)) return b;
    return Fallback(MyTowerBasis, "basis", name);
}

Upgrade* DataAssetDatabase::FindUpgradeByName(const std::string& name) const {
    for (Upgrade* u : MyUpgrades)
        if (u && u->name == name) return u;
    return nullptr;
}

Upgrade* DataAssetDatabase::GetUpgradeByName(const std::string& name) const {
    if (Upgrade* u = FindUpgradeByName(name)) return u;
    return Fallback(MyUpgrades, "upgrade", name);
}

SkillData* DataAssetDatabase::FindSkillByType(SkillType type) const {
    for (SkillData* s : MySkills)
        if (s && s->type == type) return s;
    return nullptr;
}

SkillData* DataAssetDatabase::GetSkillByType(SkillType type) const {
    if (SkillData* s = FindSkillByType(type)) return s;
    return Fallback(MySkills, "skill", std::string(engine::ToName(type)));
}

// The class name is compared with the module's SpriteName(), and the level must match too, so one
// class name can have an entry for each level.
ModulePrototype* DataAssetDatabase::FindModule(const std::string& className, int level) const {
    for (ModulePrototype* m : MyModules)
        if (m && m->level == level && m->SpriteName() == className) return m;
    return nullptr;
}

ModulePrototype* DataAssetDatabase::GetModule(const std::string& className, int level) const {
    if (ModulePrototype* m = FindModule(className, level)) return m;
    return Fallback(MyModules, "module", ModuleSlotKey{className, level}.ToString());
}

// Keeps list order and gives an empty list, with no fallback, when the level has no modules.
std::vector<ModulePrototype*> DataAssetDatabase::GetModuleByLevel(int level) const {
    std::vector<ModulePrototype*> out;
    for (ModulePrototype* m : MyModules)
        if (m && m->level == level) out.push_back(m);
    return out;
}

Mission* DataAssetDatabase::GetMission(int level) const {
    if (level == -1) return InfinityLevel;
    // Levels count from 1: with 10 missions, level 10 reads index 9, while 0 and 11 are refused.
    if (level < 1 || level > static_cast<int>(MyMissions.size())) {
        engine::Log::Error("no mission ", level, " in the data-asset registry (", MyMissions.size(), " missions)");
        return nullptr;
    }
    return MyMissions[static_cast<size_t>(level - 1)];
}

Element* DataAssetDatabase::GetElementS(ElementType type) {
    DataAssetDatabase* db = Link();
    return db ? db->GetElement(type) : nullptr;
}
Basis* DataAssetDatabase::GetBasisByNameS(const std::string& name) {
    DataAssetDatabase* db = Link();
    return db ? db->GetBasisByName(name) : nullptr;
}
Upgrade* DataAssetDatabase::GetUpgradeByNameS(const std::string& name) {
    DataAssetDatabase* db = Link();
    return db ? db->GetUpgradeByName(name) : nullptr;
}
SkillData* DataAssetDatabase::GetSkillByTypeS(SkillType type) {
    DataAssetDatabase* db = Link();
    return db ? db->GetSkillByType(type) : nullptr;
}
ModulePrototype* DataAssetDatabase::GetModuleS(const std::string& className, int level) {
    DataAssetDatabase* db = Link();
    return db ? db->GetModule(className, level) : nullptr;
}
// Null means either that no registry is loaded or that it has no such module.
ModulePrototype* DataAssetDatabase::FindModuleS(const std::string& className, int level) {
    DataAssetDatabase* db = Link();
    return db ? db->FindModule(className, level) : nullptr;
}
std::vector<ModulePrototype*> DataAssetDatabase::GetModuleByLevelS(int level) {
    DataAssetDatabase* db = Link();
    return db ? db->GetModuleByLevel(level) : std::vector<ModulePrototype*>{};
}
Mission* DataAssetDatabase::GetMissionbyLevelS(int level) {
    DataAssetDatabase* db = Link();
    return db ? db->GetMission(level) : nullptr;
}

} // namespace game
