/*
 * Finds the producer of a module's text by trying the seven families in turn, then LevelUp, then
 * Recycle. The first match ends the search, and its text is returned.
 */
#include "modules/ModuleText.h"

#include <vector>

#include "modules/LevelUp.h"
#include "modules/ModuleFamilies.h"
#include "modules/Recycle.h"

namespace game {

namespace {

// Returns whether the module belongs to Family. The handler from CalculateEffects is dropped,
// since only the text left in desc is wanted.
template <class Family, class... Extra>
bool Calculate(const ModulePrototype& module, const ModuleSet& modules, std::vector<std::string>& desc,
               const Extra&... extra) {
    const Family* member = dynamic_cast<const Family*>(&module);
    if (!member) return false;
    std::vector<ModuleRelation> relations;
    member->CalculateEffects(modules, desc, extra..., relations);
    return true;
}

} // namespace

std::optional<std::string> ModuleText::OwnText(const ModulePrototype& module, const ModuleSet& modules) {
    std::vector<std::string> desc;
    const bool family =
        Calculate<OnHitModule>(module, modules, desc) || Calculate<OnHitBuffModule>(module, modules, desc) ||
        Calculate<BaseBonusModule>(module, modules, desc) || Calculate<OnKillModule>(module, modules, desc) ||
        Calculate<AOEOnKillModule>(module, modules, desc) ||
        Calculate<AddAttacksModule>(module, modules, desc, OnHitHook{}, OnHitBuffHook{}, OnKillHook{},
                                    AOEOnKillHook{}) ||
        Calculate<StaticBonusModule>(module, modules, desc);
    // A family member that wrote no text yields an empty string, which callers can tell from
    // nullopt, the sign of no producer.
    if (family) return desc.empty() ? std::string() : desc.front();
    if (const LevelUp* l = As<LevelUp>(&module)) return l->GetInteractionString(modules);
    if (const Recycle* r = As<Recycle>(&module)) {
        std::vector<ModuleRelation> relations;
        return r->GetInteractionString(modules, relations);
    }
    return std::nullopt;
}

} // namespace game
