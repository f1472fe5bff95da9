/*
 * Swaps the modules of a set for higher-level assets and writes the matching text. LevelUpModules
 * first sums the raise over the whole set and then passes the entries through LevelUpMod, which
 * looks up the replacement in the data-asset registry. Only the pointers in the list change, not
 * the assets they point to.
 */
#include "modules/LevelUp.h"

#include "core/DataAssetDatabase.h"
#include "engine/util/Log.h"
#include "modules/Mirror.h"

namespace game {

void LevelUp::LevelUpModules(ModuleSet& list) {
    int sum = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        // The sum is finished before any entry is replaced, so mirrors resolve against the
        // original list. A LevelUp of 1 followed by a Mirror gives 2.
        const LevelUp* raiser = As<LevelUp>(Mirror::Resolve(list, static_cast<int>(i)));
        if (raiser) sum += raiser->LevelUpVal;
    }
    if (sum == 0) return;
    for (ModulePrototype*& entry : list) entry = LevelUpMod(entry, sum);
}

ModulePrototype* LevelUp::LevelUpMod(ModulePrototype* module, int levels) {
    // LevelUps stay as they are, so a raise never feeds on itself. A Mirror entry is not exempt
    // and is looked up at the higher level too.
    if (!module || Is<LevelUp>(module)) return module;
    const std::string cls = module->SpriteName();
    const int wanted = module->level + levels;
    DataAssetDatabase* db = DataAssetDatabase::Link();
    if (!db) {
        engine::Log::Warning("no data-asset registry to raise ", cls, " to level ", wanted, "; it stays at level ",
                             module->level);
        return module;
    }
    if (ModulePrototype* found = db->FindModule(cls, wanted)) return found;
    // Past the class's highest level: hold it at the highest level there is below the wanted one.
    ModulePrototype* best = nullptr;
    // Picks the highest level of the class that does not exceed the wanted one. From level 4
    // raised by 3, with 5 as the highest in the registry, the wanted 7 becomes 5.
    for (ModulePrototype* m : db->MyModules)
        if (m && m->level <= wanted && m->SpriteName() == cls && (!best || m->level > best->level)) best = m;
    // With no candidate at all the module keeps its place, so a non-null entry never turns null.
    if (!best) best = module;
    engine::Log::Warning("no ", cls, " of level ", wanted, " in the data-asset registry; using level ", best->level);
    return best;
}

void LevelUp::MakeDescStringForMe(const ModulePrototype* mode, int& levelsToLevelUp, std::string& levelUpDesc) {
    if (!Is<LevelUp>(mode)) return;
    ++levelsToLevelUp;
    // The text is set once, however many LevelUps are counted.
    if (levelUpDesc.empty()) levelUpDesc = "|LevelUp|LevelUp";
}

std::string LevelUp::GetInteractionString(const ModuleSet& modules) const {
    std::string text = std::string("LevelUp") + NL + GetBasicStatsString(modules) + "LevelUpVal:" +
                       std::to_string(LevelUpVal);
    bool skipedMyself = false;
    for (size_t i = 0; i < modules.size(); ++i) {
        const ModulePrototype* entry = modules[i];
        if (!entry) continue;
        // The first direct LevelUp stands for this module, whose value is already in the text. The
        // raw entry is tested, so a Mirror is not skipped here but listed below under its own name
        // with the value it copies.
        if (!skipedMyself && Is<LevelUp>(entry)) {
            skipedMyself = true;
            continue;
        }
        if (const LevelUp* other = As<LevelUp>(Mirror::Resolve(modules, static_cast<int>(i))))
            text += SEP + std::to_string(other->LevelUpVal) + MOD + entry->SpriteName();
    }
    return text + NL + GetCostString(modules);
}

} // namespace game
