/*
 * Turns the number fields of module entries into description pieces and into changes of a tower
 * level's stats. The text methods count only entries of the module's own class, while the two
 * Apply methods sum over the set whatever the class. Mirrors count with their own tower bonuses
 * but with the add-on cost of the module they copy.
 */
#include "modules/ModulePrototype.h"

#include <typeindex>

#include "engine/content/TypeRegistry.h"
#include "engine/text/NumberFormat.h"
#include "engine/util/Log.h"
#include "modules/Mirror.h"
#include "modules/TowerStats.h"

namespace game {

std::string ModulePrototype::SpriteName() const {
    // Module classes register under their class name.
    return engine::TypeRegistry::NameOf(std::type_index(typeid(*this)));
}

std::string ModulePrototype::Num(float value) { return engine::FormatGeneral(value); }

std::string ModulePrototype::GetBasicStatsString(const ModuleSet& mods) const {
    float d = 0, r = 0, a = 0, o = 0;
    for (const ModulePrototype* m : mods) {
        if (!m) {
            engine::Log::Error("Wtf");
            continue;
        }
        // Mirrors are not resolved here: a mirror's own bonuses show only in a mirror's text.
        if (!SameClass(*m, *this)) continue;
        d += m->TowerDamageBonus;
        r += m->TowerRangeBonus;
        a += m->TowerAtkSpeedBonus;
        o += m->TowerAOEBonus;
    }
    // Four sums of 0 give no text, and four equal non-zero sums share one line. The test is exact
    // float equality, so sums that differ only by rounding get separate lines.
    if (d == r && r == a && a == o) return d == 0 ? "" : std::string(STATS) + SEP + Num(d) + NL;
    std::string out;
    if (d != 0) out += "TowerDamageBonus:" + Num(d) + NL;
    if (r != 0) out += "TowerRangeBonus:" + Num(r) + NL;
    if (a != 0) out += "TowerAtkSpeedBonus:" + Num(a) + NL;
    if (o != 0) out += "TowerAOEBonus:" + Num(o) + NL;
    return out;
}

std::string ModulePrototype::GetCostString(const ModuleSet& modules) const {
    float sum = 0;
    for (size_t i = 0; i < modules.size(); ++i) {
        const ModulePrototype* mode = Mirror::Resolve(modules, static_cast<int>(i));
        // An entry with add-on cost 0.25 and a mirror copying it sum to 0.5. The test also passes
        // over empty slots, which resolve to null.
        if (mode && SameClass(*mode, *this)) sum += mode->AddOnCost;
    }
    return sum != 0 ? "AddOnCost:" + Num(sum) : "";
}

void ModulePrototype::ApplyDefaultBonus(const ModuleSet& modules, TowerStats& ts) {
    float d = 0, r = 0, a = 0, o = 0;
    for (const ModulePrototype* m : modules) {
        if (!m) continue;
        d += m->TowerDamageBonus;
        r += m->TowerRangeBonus;
        a += m->TowerAtkSpeedBonus;
        o += m->TowerAOEBonus;
    }
    // Bonuses add up before they multiply: 0.25 and 0.5 give a factor of 1.75, not 1.875.
    ts.Damage *= 1 + d;
    ts.Range *= 1 + r;
    ts.AtkSpeed *= 1 + a;
    ts.AOE *= 1 + o;
}

void ModulePrototype::ApplyCostChange(const ModuleSet& myModes, int level, TowerStats& ts) {
    // Levels below 1 add no module cost.
    if (level + 1 < 2) return;
    float sum = 0;
    // The slots active at the next level: its price pays for the modules it switches on.
    const int active = (level + 1) / 2;
    for (int i = 0; i < active && i < static_cast<int>(myModes.size()); ++i) {
        const ModulePrototype* slot = myModes[static_cast<size_t>(i)];
        if (!slot) continue;
        if (typeid(*slot) == typeid(Mirror)) {
            const int c = Mirror::GetMirrorValue(myModes, i);
            sum += c == -1 ? 0.0f : myModes[static_cast<size_t>(c)]->AddOnCost;
        } else {
            sum += slot->AddOnCost;
        }
    }
    // The cast drops the fraction once, after summing: 0.25 times a BaseCost of 50 adds 12.
    ts.Cost += static_cast<int>(sum * static_cast<float>(ts.BaseCost));
}

} // namespace game
