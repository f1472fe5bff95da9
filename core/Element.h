#pragma once
#include <map>
#include <vector>

#include "core/GameEnums.h"
#include "engine/content/Asset.h"

namespace game {

class Element : public engine::Asset {
public:
    ElementType EType = ElementType::None;
    float DamageBonus = 0;
    float AtkSpeedBonus = 0;
    std::vector<float> DamageK; // incoming-damage factors by the attacker's element, None to Earth
    float RangeBonus = 0;
    float AOEBonus = 0;
    float CostBonus = 0;

    // DamageK[atkElement] x damage. An element without an entry logs an error and counts as factor 1.
    float CalculateIncomingDamage(float damage, ElementType atkElement) const;

    // The first loaded element asset of each type, rebuilt on every call.
    static Element* GetElement(ElementType type);
    static ElementType GetOppositeElement(ElementType et);

    template <class V> void Fields(V& v) {
        Asset::Fields(v);
        v("EType", EType);
        v("DamageBonus", DamageBonus);
        v("AtkSpeedBonus", AtkSpeedBonus);
        v("DamageK", DamageK);
        v("RangeBonus", RangeBonus);
        v("AOEBonus", AOEBonus);
        v("CostBonus", CostBonus);
    }

private:
    static std::map<ElementType, Element*> _allElements;
};

} // namespace game
