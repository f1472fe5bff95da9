#pragma once
// The common base of the module assets: one asset per module class and level,
// shared by every prototype, tower and menu that holds it.
#include <string>

#include "engine/content/Asset.h"

namespace game {

class ModulePrototype : public engine::Asset {
public:
    // Pieces of the description text.
    static constexpr const char* STATS = "stats";
    static constexpr const char* SEP = ":";
    static constexpr const char* MOD = "|";
    static constexpr const char* NL = "\n";

    int level = 0;
    int levelUpCost = 0;
    float AddOnCost = 0;
    float TowerDamageBonus = 0;
    float TowerRangeBonus = 0;
    float TowerAtkSpeedBonus = 0;
    float TowerAOEBonus = 0;
    float SelfStackPercent = 0;

    // The module's class name ("Mirror"): its icon name, slot-string class and localisation suffix.
    std::string SpriteName() const;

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

} // namespace game
