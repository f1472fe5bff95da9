#pragma once
// A tower base kind and its per-level figures.
#include <string>
#include <vector>

#include "engine/content/Asset.h"

namespace game {

class Basis : public engine::Asset {
public:
    std::string Name;
    float BaseDamage = 0;
    float BaseAttackSpeed = 0;
    float BaseRange = 0;
    float BaseAOE = 0;
    std::vector<int> BaseLevelUpCost; // entry 0 is the build cost; the length is the number of tower levels
    std::vector<float> BaseDmgInc;
    std::vector<float> BaseASInc;
    std::vector<float> BaseRangeInc;

    template <class V> void Fields(V& v) {
        Asset::Fields(v);
        v("Name", Name);
        v("BaseDamage", BaseDamage);
        v("BaseAttackSpeed", BaseAttackSpeed);
        v("BaseRange", BaseRange);
        v("BaseAOE", BaseAOE);
        v("BaseLevelUpCost", BaseLevelUpCost);
        v("BaseDmgInc", BaseDmgInc);
        v("BaseASInc", BaseASInc);
        v("BaseRangeInc", BaseRangeInc);
    }
};

// The bonus of a special build spot.
class DropAreaBonus : public engine::Asset {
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

} // namespace game
