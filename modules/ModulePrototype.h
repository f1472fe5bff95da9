#pragma once
// The common base of the module assets: one asset per module class and level,
// shared by every prototype, tower and menu that holds it. Design fields are
// never written at run time, and effect calculations leave the asset alone:
// each calculation keeps its results in a record owned by the hooks it returns.
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/content/Asset.h"
#include "modules/ModuleHooks.h"

namespace game {

// The module families by name; nothing reads it.
enum class ModuleType { TowerBonus = 0, OnHit = 1, OnKill = 2, OnHitBuff = 3, AOEonKill = 4, AddAttacks = 5, None = 6, Other = 7 };

class ModulePrototype : public engine::Asset {
public:
    // Pieces of the description text.
    static constexpr const char* STATS = "stats";
    static constexpr const char* SEP = ":";
    static constexpr const char* MOD = "|";
    static constexpr const char* NL = "\n";

    int level = 0;
    int levelUpCost = 0;  // gold price of the next module level in the workshop
    float AddOnCost = 0;  // share of each tower level price this module adds
    float TowerDamageBonus = 0;
    float TowerRangeBonus = 0;
    float TowerAtkSpeedBonus = 0;
    float TowerAOEBonus = 0;
    float SelfStackPercent = 0; // how much of a further copy's value counts

    // The module's class name ("Mirror"): its icon name, slot-string class and localisation suffix.
    std::string SpriteName() const;

    // The tower-bonus piece of this module's text: the summed bonuses of the entries of exactly
    // its class, as one "stats:" line when all four are equal, else one line per non-zero bonus.
    std::string GetBasicStatsString(const ModuleSet& mods) const;
    // The cost piece: "AddOnCost:" and the add-on costs of this class's entries (mirrors of one
    // included), or "" when they sum to 0.
    std::string GetCostString(const ModuleSet& modules) const;

    // Multiplies damage, range, attack speed and area by one plus the set's summed tower bonuses.
    static void ApplyDefaultBonus(const ModuleSet& modules, TowerStats& ts);
    // Adds the add-on costs of the raw slots active at level + 1, times BaseCost, to Cost.
    static void ApplyCostChange(const ModuleSet& myModes, int level, TowerStats& ts);

    // A float as description texts write it: the general form in the current culture.
    static std::string Num(float value);

    template <class V> void Fields(V& v) {
        Asset::Fields(v);
        v("level", level);
        v("levelUpCost", levelUpCost);
        v("AddOnCost", AddOnCost);
        v("TowerDamageBonus", TowerDamageBonus);
        v("TowerRangeBonus", TowerRangeBonus);
        v("TowerAtkSpeedBonus", TowerAtkSpeedBonus);
        v("TowerAOEBonus", TowerAOEBonus);
        v("SelfStackPercent", SelfStackPercent);
    }
};

// Class tests: `Is` includes derived classes, `SameClass` compares exact classes.
template <class T> const T* As(const ModulePrototype* m) { return dynamic_cast<const T*>(m); }
template <class T> bool Is(const ModulePrototype* m) { return dynamic_cast<const T*>(m) != nullptr; }
inline bool SameClass(const ModulePrototype& a, const ModulePrototype& b) { return typeid(a) == typeid(b); }
inline std::type_index ClassOf(const ModulePrototype& m) { return std::type_index(typeid(m)); }

} // namespace game
