/*
 * Turns a fractional number of souls per kill into whole souls. The calculation adds up the set's
 * value once; the bound handler then splits it at the kill into a certain part and a chance, and
 * sends one broadcast per soul. Neither tower nor target takes part in this.
 */
#include "modules/LivesUpOnKill.h"

#include <cmath>

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/util/Random.h"
#include "modules/ModuleCalculation.h"

namespace game {

namespace {
struct LivesUpOnKillEffect {
    float actualLivesPerKill = 0;
};

// The message carries no amount, so several souls need several calls. The mode lets it go out even
// when nobody listens.
void AddExtraSoul() { Messenger<>::Broadcast(GameEvents::ADD_EXTRA_SOUL, MessengerMode::DONT_REQUIRE_LISTENER); }
} // namespace

OnKillHook::Handler LivesUpOnKill::CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                                    std::vector<ModuleRelation>& modRelationships) const {
    ModuleCalculation calc(*this, modules, desc, modRelationships);
    auto effect = std::make_shared<LivesUpOnKillEffect>();
    effect->actualLivesPerKill = LivesPerKill;
    ValueLine livesPerKillDesc("LivesPerKill", LivesPerKill);
    calc.Walk([&](const ModulePrototype& mode, const ModulePrototype& entry) {
        const LivesUpOnKill* copy = As<LivesUpOnKill>(&mode);
        if (!copy) return;
        // Another copy counts at this module's SelfStackPercent: 1.5 and 1.5 at 0.5 make 2.25.
        const float amount = copy->LivesPerKill * SelfStackPercent;
        effect->actualLivesPerKill += amount;
        livesPerKillDesc.Add(amount, entry);
    });
    calc.Finish({&livesPerKillDesc});
    // The modifier is not used: a splash or critical kill gives the same souls.
    return BindEffect<OnKillHook::Handler>(
        std::move(effect), "LivesUpOnKill", [](const LivesUpOnKillEffect& e, TowerBase*, ITarget*, float) {
            const float whole = std::floor(e.actualLivesPerKill);
            for (int i = 0; i < static_cast<int>(whole); ++i) AddExtraSoul();
            // For 2.25 the loop gives two souls, and a third follows with a chance of 0.25, which
            // averages out at the exact value. A whole number leaves a remainder of 0 and adds
            // nothing here.
            if (engine::Random::value() < e.actualLivesPerKill - whole) AddExtraSoul();
        });
}

} // namespace game
