#pragma once
// The seven module families. A family decides when its modules act: each
// member class returns one hook handler from CalculateEffects, and SumEffects
// combines a set into the family's hook with one handler per member class, made
// by the first entry of that class in slot order, which accounts for every
// further copy and partner in its own calculation.
//
// CalculateEffects fills `desc` with the module's text as its one element and
// `modRelationships` with its relations, both made new. It changes nothing but
// its outputs: the values it computes live in a record owned by the returned
// handler, so calculating a preview or a description never changes a live tower.
// An empty handler means the module adds no hook.
#include <array>
#include <string>
#include <typeindex>
#include <vector>

#include "modules/ModulePrototype.h"

namespace game {

class OnHitModule : public ModulePrototype {
public:
    virtual OnHitHook::Handler CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                                std::vector<ModuleRelation>& modRelationships) const = 0;
    [[nodiscard]] static OnHitHook SumEffects(const ModuleSet& modules);
};

class OnHitBuffModule : public ModulePrototype {
public:
    float Duration = 0; // seconds the effect lasts before the hit's modifier

    virtual OnHitBuffHook::Handler CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                                    std::vector<ModuleRelation>& modRelationships) const = 0;
    [[nodiscard]] static OnHitBuffHook SumEffects(const ModuleSet& modules);

    template <class V> void Fields(V& v) {
        ModulePrototype::Fields(v);
        v("Duration", Duration);
    }
};

class OnKillModule : public ModulePrototype {
public:
    virtual OnKillHook::Handler CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                                 std::vector<ModuleRelation>& modRelationships) const = 0;
    [[nodiscard]] static OnKillHook SumEffects(const ModuleSet& modules);
};

// Members act on each unit around a kill; the family joins them into one splash hook of its own.
class AOEOnKillModule : public ModulePrototype {
public:
    // Radius an AOEUp of level L adds to a splash: AOEUpBonus[L - 1].
    static constexpr std::array<float, 9> AOEUpBonus = {1.6f, 1.8f, 2.0f, 2.2f, 2.4f, 2.6f, 2.8f, 3.0f, 3.2f};
    // Modifiers of the partner effects a splash carries: each takes the splash modifier unchanged.
    static constexpr float PercentDamageModifier = 1.0f;
    static constexpr float InfestModifier = 1.0f;
    static constexpr float FearModifier = 1.0f;
    static constexpr float SlowOnHitModifier = 1.0f;
    static constexpr float StunOnModifier = 1.0f;
    static constexpr float KnockBackOnHitModifier = 1.0f;

    float AOE = 0; // splash radius

    virtual AOEOnKillVictimHook::Handler CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                                          std::vector<ModuleRelation>& modRelationships) const = 0;
    // The splash hook of a set, or none: around the killed unit, within the largest radius of the
    // members' first entries plus every AOEUp's bonus, each living unit gets the members' effects
    // and the on-hit effects the splash carries (PercentDamage, Infest, Fear, and SlowOnHit,
    // StunOnHit, KnockBackOnHit unless the set has the member that takes their place).
    [[nodiscard]] static AOEOnKillHook SumEffects(const ModuleSet& modules);

    template <class V> void Fields(V& v) {
        ModulePrototype::Fields(v);
        v("AOE", AOE);
    }
};

// Members install handlers on the tower itself when it takes a level's stats.
class BaseBonusModule : public ModulePrototype {
public:
    virtual BaseBonusHook::Handler CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                                    std::vector<ModuleRelation>& modRelationships) const = 0;
    [[nodiscard]] static BaseBonusHook SumEffects(const ModuleSet& modules);
};

// Members change a level's numbers; the stats computation runs their hook at once.
class StaticBonusModule : public ModulePrototype {
public:
    virtual StaticBonusHook::Handler CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                                      std::vector<ModuleRelation>& modRelationships) const = 0;
    [[nodiscard]] static StaticBonusHook SumEffects(const ModuleSet& modules);
};

// Members spread a hit to further units, passing the level's hit and kill hooks on.
class AddAttacksModule : public ModulePrototype {
public:
    virtual AddAttacksHook::Handler CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                                     const OnHitHook& onHit, const OnHitBuffHook& onHitBuff,
                                                     const OnKillHook& onKill, const AOEOnKillHook& aOEOnKill,
                                                     std::vector<ModuleRelation>& modRelationships) const = 0;
    [[nodiscard]] static AddAttacksHook SumEffects(const ModuleSet& modules, const OnHitHook& onHit, const OnHitBuffHook& onHitBuff,
                                     const OnKillHook& onKill, const AOEOnKillHook& aOEOnKill);
};

// The family combination: for each present entry deriving from Family whose exact class has not
// been seen, in set order, its calculation over the whole set adds its handler (if any).
template <class Family, class Hook, class... Extra> Hook CombineFamily(const ModuleSet& modules, const Extra&... extra) {
    Hook combined;
    std::vector<std::type_index> seen;
    for (const ModulePrototype* entry : modules) {
        const Family* member = dynamic_cast<const Family*>(entry);
        if (!member) continue;
        const std::type_index cls = ClassOf(*entry);
        bool known = false;
        for (const auto& s : seen) known = known || s == cls;
        if (known) continue;
        std::vector<std::string> desc;
        std::vector<ModuleRelation> relations;
        auto handler = member->CalculateEffects(modules, desc, extra..., relations);
        if (handler) combined.Add(std::move(handler));
        seen.push_back(cls);
    }
    return combined;
}

} // namespace game
