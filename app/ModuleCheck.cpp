/*
 * Finds bonus arrays that are too short by running the game's own calculations on pairs of modules
 * and reading the log of gaps afterwards. The assets that load as modules are each paired with the
 * lowest and highest module of every class among them. The logged gaps then become problem lines,
 * filed under the asset they belong to.
 */
#include "app/ModuleCheck.h"

#include <map>
#include <typeindex>

#include "engine/content/Content.h"
#include "engine/content/ReadContext.h"
#include "modules/ModuleCalculation.h"
#include "modules/ModuleFamilies.h"
#include "modules/ModuleText.h"

namespace game {

namespace {
// Keeps the asset's type and name beside the module, since the path in a report is made from them.
struct Loaded {
    ModulePrototype* module;
    std::string type, name;
};
} // namespace

std::vector<std::string> CheckModuleBonuses(engine::Content& content,
                                            const std::vector<std::pair<std::string, std::string>>& assets) {
    std::vector<Loaded> modules;
    // Leads from a module named in a gap back to its entry in the list above.
    std::map<const ModulePrototype*, size_t> index;
    for (const auto& [type, name] : assets) {
        std::vector<std::string> ignored; // the asset check reports loading problems
        if (auto* m = dynamic_cast<ModulePrototype*>(content.LoadAsset(type, name, ignored))) {
            index[m] = modules.size();
            modules.push_back({m, type, name});
        }
    }
    // An array falls short at a class's highest level or below its lowest: those partners suffice.
    std::map<std::type_index, std::pair<const ModulePrototype*, const ModulePrototype*>> extremes;
    // Grouped by the dynamic class. Levels 2, 5 and 3 start as the pair 2 and 2; the 5 raises the
    // upper end and the 3 changes nothing, which leaves 2 and 5.
    for (const Loaded& l : modules) {
        auto [it, added] = extremes.try_emplace(typeid(*l.module), l.module, l.module);
        if (l.module->level < it->second.first->level) it->second.first = l.module;
        if (l.module->level > it->second.second->level) it->second.second = l.module;
    }
    // Has to exist before the calculations run: their results are thrown away, and only what is
    // logged here counts.
    MissingBonusLog gaps;
    for (const Loaded& l : modules)
        for (const auto& [type, lowHigh] : extremes)
            for (const ModulePrototype* partner : {lowHigh.first, lowHigh.second}) {
                const ModuleSet set{l.module, const_cast<ModulePrototype*>(partner)};
                (void)ModuleText::OwnText(*l.module, set);
                (void)AOEOnKillModule::SumEffects(set);
            }
    std::vector<std::string> problems;
    for (const MissingBonus& gap : gaps.entries()) {
        const std::string partner = gap.partner->SpriteName() + " of level " + std::to_string(gap.partner->level);
        const std::string counted = "has " + std::to_string(gap.entries) + " entries, none for ";
        // A gap without an asset lies in a table of the game, so it is filed under the partner
        // whose level the table does not reach.
        const auto found = index.find(gap.asset ? gap.asset : gap.partner);
        if (found == index.end()) continue;
        const Loaded& owner = modules[found->second];
        if (gap.asset) {
            problems.push_back(engine::FormatProblem(content.AssetPath(owner.type, owner.name), owner.name, gap.field,
                                                     counted + partner + " ('" + gap.partner->name + "')"));
        } else {
            problems.push_back(engine::FormatProblem(content.AssetPath(owner.type, owner.name), owner.name, "level",
                                                     "the game's " + gap.field + " table " + counted + partner));
        }
    }
    return problems;
}

} // namespace game
