/*
 * Defines content assets that carry figures and no behaviour. Each type names its fields to a
 * visitor through a Fields template, and a derived type runs its base's Fields first, so inherited
 * values come before its own.
 */
#pragma once
// Enemy unit kinds and the per-level unit counts shown in the mission window.
#include <vector>

#include "core/Element.h"
#include "core/GameEnums.h"
#include "engine/content/Asset.h"

namespace game {

class UnitStats : public engine::Asset {
public:
    float MoveSpeed = 0;
    float MaxHp = 0;
    int Energy = 0;
    Element* MyElement = nullptr;
    ModelEnum model = ModelEnum::Default;
    ArmorType UnitArmorType = ArmorType::NORMAL;
    float MaxShield = 0;

    // Overwrites all seven fields at once. Speed and health are both floats, so the compiler won't
    // notice if they are swapped.
    void SetStats(float moveSpeed, float maxHp, int energy, ModelEnum mdl, Element* element, ArmorType armorType,
                  float maxShield) {
        MoveSpeed = moveSpeed;
        MaxHp = maxHp;
        Energy = energy;
        model = mdl;
        MyElement = element;
        UnitArmorType = armorType;
        MaxShield = maxShield;
    }

    template <class V> void Fields(V& v) {
        Asset::Fields(v);
        // The visitor receives the quoted name, so renaming a member alone leaves the content name
        // as it was.
        v("MoveSpeed", MoveSpeed);
        v("MaxHp", MaxHp);
        v("Energy", Energy);
        v("MyElement", MyElement);
        v("model", model);
        v("UnitArmorType", UnitArmorType);
        v("MaxShield", MaxShield);
    }
};

// A unit kind that releases further kinds when it dies.
class HydraStats : public UnitStats {
public:
    std::vector<UnitStats*> childs;

    // Hides the base version and doesn't override it: a call through a UnitStats pointer takes the
    // seven-argument form and leaves childs unchanged.
    void SetStats(float moveSpeed, float maxHp, int energy, ModelEnum mdl, Element* element, ArmorType armorType,
                  float maxShield, const std::vector<UnitStats*>& children) {
        UnitStats::SetStats(moveSpeed, maxHp, energy, mdl, element, armorType, maxShield);
        childs = children;
    }

    // A member template cannot be virtual, so childs is visited only when the call is made on the
    // HydraStats type itself.
    template <class V> void Fields(V& v) {
        UnitStats::Fields(v);
        v("childs", childs);
    }
};

// A level's figures: waves and units by element ("NewUnitPool_" + mission number).
class UnitStatsPool : public engine::Asset {
public:
    int Count = 0;
    // A separate stored value; nothing here derives it from the four element counts below.
    int AllUnit = 0;
    int WaterUnit = 0;
    int EarthUnit = 0;
    int FireUnit = 0;
    int AirUnit = 0;

    template <class V> void Fields(V& v) {
        Asset::Fields(v);
        v("Count", Count);
        v("AllUnit", AllUnit);
        v("WaterUnit", WaterUnit);
        v("EarthUnit", EarthUnit);
        v("FireUnit", FireUnit);
        v("AirUnit", AirUnit);
    }
};

} // namespace game
