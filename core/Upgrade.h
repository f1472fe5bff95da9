#pragma once
// Basis upgrades and the upgrade tree that offers them.
#include <vector>

#include "engine/content/Asset.h"

namespace game {

// Multiplies a prototype's start damage, attack speed and range by one plus each bonus.
class Upgrade : public engine::Asset {
public:
    float DamageBonus = 0;
    float AtkSpeedBonus = 0;
    float RangeBonus = 0;

    template <class V> void Fields(V& v) {
        Asset::Fields(v);
        v("DamageBonus", DamageBonus);
        v("AtkSpeedBonus", AtkSpeedBonus);
        v("RangeBonus", RangeBonus);
    }
};

struct LevelTreeItem {
    std::vector<Upgrade*> list;
    int Cost = 0; // gold price of an upgrade at this level

    template <class V> void Fields(V& v) {
        v("list", list);
        v("Cost", Cost);
    }
};

class UpgradeTree : public engine::Asset {
public:
    std::vector<LevelTreeItem> list;

    bool isMaxLevel(int level) const { return level >= static_cast<int>(list.size()); }
    int GetCostByLevel(int level) const {
        if (level < 0 || level >= static_cast<int>(list.size())) return 0;
        return list[static_cast<size_t>(level)].Cost;
    }

    template <class V> void Fields(V& v) {
        Asset::Fields(v);
        v("list", list);
    }
};

} // namespace game
