/*
 * Carries plain values as records, with no logic beyond one derived delay. Each record starts from
 * defaults or from a constructor that takes all its values, and Fields hands the members to a
 * visitor under fixed names. Where a record has a Clone, it returns an independent copy, so
 * changing the copy leaves the source alone.
 */
#pragma once
// The initial values of a battle object's parts, one record per part. Each part's
// Init takes its record; live objects carry the values of their templates instead.
#include <string>
#include <utility>
#include <vector>

#include "battle/BattleEnums.h"
#include "core/GameEnums.h"

namespace game {

struct AttackStats {
    float Damage = 0;
    float MinRange = 0;
    // Attacks per 100 seconds, as AttackDelay divides 100 by it: 50 gives 2 seconds, 200 gives
    // half a second. It must be above zero for a finite, positive delay.
    float AttackSpeed = 0;
    AttackType MyAttackType = AttackType::GROUND;
    DamageType MyDamageType = DamageType::NORMAL;
    float Range = 0;
    float AOERange = 0;
    int CritChance = 0;
    float CritMultiplier = 0;
    std::vector<std::string> Effects;
    // The type is qualified because the member has the same name and would hide it inside the
    // struct.
    game::TargetType TargetType = game::TargetType::ALL;

    AttackStats() = default;
    // The arguments come in another order than the fields, with attackSpeed second and minRange
    // sixth. Many are plain floats, so a swapped pair still compiles.
    AttackStats(float damage, float attackSpeed, AttackType attackType, DamageType damageType, float range,
                float minRange, float aOERange, int critChance, float critMultiplier, std::vector<std::string> effects,
                game::TargetType targetType)
        : Damage(damage), MinRange(minRange), AttackSpeed(attackSpeed), MyAttackType(attackType),
          MyDamageType(damageType), Range(range), AOERange(aOERange), CritChance(critChance),
          CritMultiplier(critMultiplier), Effects(std::move(effects)), TargetType(targetType) {}

    // Seconds between attacks.
    float AttackDelay() const { return 100.0f / AttackSpeed; }
    // Copies the Effects strings too, so the two records share nothing.
    AttackStats Clone() const { return *this; }

    // The quoted names, not the members, are what the visitor sees: a renamed member must keep its
    // string to keep its key.
    template <class V> void Fields(V& v) {
        v("Damage", Damage);
        v("MinRange", MinRange);
        v("AttackSpeed", AttackSpeed);
        v("MyAttackType", MyAttackType);
        v("MyDamageType", MyDamageType);
        v("Range", Range);
        v("AOERange", AOERange);
        v("CritChance", CritChance);
        v("CritMultiplier", CritMultiplier);
        v("Effects", Effects);
        v("TargetType", TargetType);
    }
};

struct BaseStats {
    Race MyRace = Race::NONE;
    float TimeMax = 0; // seconds to live; 0 for unlimited
    float RangeOfView = 0;
    bool HasFly = false;
    int Level = 0;

    BaseStats() = default;
    BaseStats(Race myRace, float timeMax, float rangeOfView, bool hasFly, int level)
        : MyRace(myRace), TimeMax(timeMax), RangeOfView(rangeOfView), HasFly(hasFly), Level(level) {}

    BaseStats Clone() const { return *this; }

    template <class V> void Fields(V& v) {
        v("MyRace", MyRace);
        v("TimeMax", TimeMax);
        v("RangeOfView", RangeOfView);
        v("HasFly", HasFly);
        v("Level", Level);
    }
};

struct MovementStats {
    float MoveSpeed = 0;
    float AgentSize = 0; // the agent's radius
    int Priority = 0;    // not applied by the movement part's Init

    MovementStats() = default;
    // The argument called size fills AgentSize, so it is a radius, not a diameter.
    MovementStats(float moveSpeed, float size, int priority) : MoveSpeed(moveSpeed), AgentSize(size), Priority(priority) {}

    MovementStats Clone() const { return *this; }

    template <class V> void Fields(V& v) {
        v("MoveSpeed", MoveSpeed);
        v("AgentSize", AgentSize);
        v("Priority", Priority);
    }
};

struct SpawnerStats {
    UnitSpawnStyle MySpawnStyle = UnitSpawnStyle::DEFAULT;
    // Seconds from one timed batch to the next.
    float SpawnDelay = 0;
    // Compared with the units already released before each timed batch; at 0, the default, no
    // timed batch is released.
    int MaxSpawnUnits = 0;

    SpawnerStats() = default;
    // PAIR, 3, 4 means two units at a time, three seconds apart, until four are out.
    SpawnerStats(UnitSpawnStyle uss, float delay, int numberOfSpawns)
        : MySpawnStyle(uss), SpawnDelay(delay), MaxSpawnUnits(numberOfSpawns) {}

    SpawnerStats Clone() const { return *this; }

    template <class V> void Fields(V& v) {
        v("MySpawnStyle", MySpawnStyle);
        v("SpawnDelay", SpawnDelay);
        v("MaxSpawnUnits", MaxSpawnUnits);
    }
};

struct TargetStats {
    float Armor = 0;
    float HP = 0;
    ArmorType MyArmorType = ArmorType::NONE;
    float Size = 0;
    int EvasionChance = 0;

    TargetStats() = default;
    TargetStats(float armor, float hp, ArmorType armorType, float size, int evasionChance)
        : Armor(armor), HP(hp), MyArmorType(armorType), Size(size), EvasionChance(evasionChance) {}

    TargetStats Clone() const { return *this; }

    template <class V> void Fields(V& v) {
        v("Armor", Armor);
        v("HP", HP);
        v("MyArmorType", MyArmorType);
        v("Size", Size);
        v("EvasionChance", EvasionChance);
    }
};

// The view's record; unlike the others it has no Clone.
struct UnitVisualStats {
    std::string VisualObject; // resource path of the model
    float WalckSpeed = 1;     // walk animation speed

    UnitVisualStats() = default;
    // Takes the string by value and moves it, so a temporary is not copied.
    UnitVisualStats(std::string visualObject, float walckSpeed) : VisualObject(std::move(visualObject)), WalckSpeed(walckSpeed) {}

    template <class V> void Fields(V& v) {
        v("VisualObject", VisualObject);
        v("WalckSpeed", WalckSpeed);
    }
};

} // namespace game
