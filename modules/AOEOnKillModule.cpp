// The splash family's own combination: the radius, the burst, the units caught,
// and the on-hit effects of the set that a splash carries to them.
#include <algorithm>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "battle/ITarget.h"
#include "core/MyLayers.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "modules/AOEKnockBackOnKill.h"
#include "modules/AOESlowOnKill.h"
#include "modules/AOEStunOnKill.h"
#include "modules/AOEUp.h"
#include "modules/Fear.h"
#include "modules/Infest.h"
#include "modules/KillEffectTools.h"
#include "modules/KnockBackOnHit.h"
#include "modules/ModuleCalculation.h"
#include "modules/ModuleFamilies.h"
#include "modules/PercentDamage.h"
#include "modules/SlowOnHit.h"
#include "modules/StunOnHit.h"

namespace game {

namespace {
struct SplashEffect {
    float radius = -1;
    AOEOnKillVictimHook victims; // every member's and carried partner's effect, in the order added
};

struct PartnerEffect {
    OnHitHook::Handler onHit;
    OnHitBuffHook::Handler onHitBuff;
};

void Splash(const SplashEffect& e, TowerBase* tB, ITarget* killedTarget, float modifier1, float modifier2) {
    if (!killedTarget) return;
    const engine::Vector3 at = killedTarget->GlobalPosition();
    const float radius = e.radius * modifier1;
    ShowSplashBurst(at, TowerElement(tB), TowerModes(tB), radius);
    const auto found =
        engine::Physics::OverlapSphere(at, radius, MyLayers::UNITS_MASK, engine::QueryTriggerInteraction::Ignore);
    for (const engine::Ref<engine::Collider>& c : found) {
        engine::Collider* collider = c.get();
        if (!collider) continue;
        // The killed unit, at 0 or below, is never a victim of its own splash.
        ITarget* t = collider->gameObject()->GetComponent<ITarget>();
        if (t && t->HP() > 0) e.victims.Raise(tB, killedTarget, t, modifier2);
    }
}

// A partner of the hit families acts on each victim as on a hit: an on-hit one with damage 0.
// Its effect is calculated once here, over the same set; calculations change nothing shared,
// so that is the effect a calculation at each victim would give.
AOEOnKillVictimHook::Handler PartnerHook(const ModulePrototype& partner, const ModuleSet& modules) {
    std::vector<std::string> desc;
    std::vector<ModuleRelation> relations;
    auto effect = std::make_shared<PartnerEffect>();
    if (const auto* onHit = As<OnHitModule>(&partner)) effect->onHit = onHit->CalculateEffects(modules, desc, relations);
    else if (const auto* buff = As<OnHitBuffModule>(&partner))
        effect->onHitBuff = buff->CalculateEffects(modules, desc, relations);
    if (!effect->onHit && !effect->onHitBuff) return {};
    return BindEffect<AOEOnKillVictimHook::Handler>(
        std::move(effect), "AOEOnKill partner",
        [](const PartnerEffect& e, TowerBase* tB, ITarget*, ITarget* t, float modifier) {
            if (e.onHit) e.onHit(tB, t, 0, modifier);
            if (e.onHitBuff) e.onHitBuff(tB, t, modifier);
        });
}

bool Seen(const std::vector<std::type_index>& seen, const std::type_info& cls) {
    return std::find(seen.begin(), seen.end(), std::type_index(cls)) != seen.end();
}
} // namespace

AOEOnKillHook AOEOnKillModule::SumEffects(const ModuleSet& modules) {
    auto splash = std::make_shared<SplashEffect>();
    std::vector<std::type_index> seen;
    bool found = false;
    auto append = [&](AOEOnKillVictimHook::Handler h) {
        if (h) splash->victims.Add(std::move(h));
    };
    // Mirrors are not resolved here: a mirror belongs to no family and carries no partner.
    for (const ModulePrototype* entry : modules) {
        if (!entry) continue;
        if (const auto* member = As<AOEOnKillModule>(entry)) {
            found = true;
            if (Seen(seen, typeid(*entry))) continue; // a copy adds nothing to the radius
            splash->radius = std::max(splash->radius, member->AOE);
            std::vector<std::string> desc;
            std::vector<ModuleRelation> relations;
            append(member->CalculateEffects(modules, desc, relations));
            seen.emplace_back(typeid(*entry));
        } else if (Is<PercentDamage>(entry) || Is<Infest>(entry) ||
                   Is<Fear>(entry)) {
            append(PartnerHook(*entry, modules));
        }
    }
    for (const ModulePrototype* entry : modules) {
        if (!entry) continue;
        if ((Is<SlowOnHit>(entry) && !Seen(seen, typeid(AOESlowOnKill))) ||
            (Is<StunOnHit>(entry) && !Seen(seen, typeid(AOEStunOnKill))) ||
            (Is<KnockBackOnHit>(entry) && !Seen(seen, typeid(AOEKnockBackOnKill)))) {
            append(PartnerHook(*entry, modules));
        } else if (Is<AOEUp>(entry)) {
            const int index = entry->level - 1;
            if (index >= 0 && index < static_cast<int>(AOEUpBonus.size()))
                splash->radius += AOEUpBonus[static_cast<size_t>(index)];
            else
                ReportMissingBonus({nullptr, "AOEUpBonus", entry, AOEUpBonus.size()});
        }
    }
    AOEOnKillHook hook;
    if (!found || splash->victims.Empty()) return hook;
    hook.Add(BindEffect<AOEOnKillHook::Handler>(std::move(splash), "AOEOnKill", Splash));
    return hook;
}

} // namespace game
