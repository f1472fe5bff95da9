/*
 * Sells a tower's gun extra damage for energy from the battle's bank. Calculate sums the damage
 * share over the module set, and Installer wraps the result in a hook that sets up one shared
 * state per installation. From then on tower updates and energy notices run Check, which adds or
 * removes the bonus, and attacks run Pay, which charges the bank. An endless buff marks the
 * installation's life, and its end detaches the handlers.
 */
#include "modules/DamageFromEnergy.h"

#include <algorithm>
#include <limits>

#include "battle/Buff.h"
#include "battle/ModuleAttacker.h"
#include "battle/TowerBase.h"
#include "battle/Truncate.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/object/GameObject.h"
#include "level/EnergyGenerator.h"
#include "modules/DamagePartnerSum.h"
#include "modules/ModuleCalculation.h"

namespace game {

namespace {

// One tower's bought damage, from one installation.
struct DamageFromEnergyState {
    engine::Ref<TowerBase> tower;
    engine::Ref<ModuleAttacker> gun;
    float cost = 0;  // energy per shot
    float bonus = 0; // damage it buys
    // True while the bonus is part of the gun's damage; it keeps repeated checks from adding or
    // removing it twice.
    bool paidIn = false;
    bool ended = false;

    // Without a bank nothing can be paid, so the next Check takes the bonus off.
    static bool BankCanPay(float energy) {
        EnergyGenerator* bank = EnergyGenerator::Link.get();
        return bank && bank->CanBuy(energy);
    }

    // The bonus lies on the gun exactly while the bank holds one shot's price.
    void Check() {
        ModuleAttacker* g = gun.get();
        if (ended || !g) return;
        const bool canPay = BankCanPay(cost);
        if (canPay && !paidIn) {
            // The bonus is added to the current damage rather than restoring a saved value, so
            // other changes to the gun's damage survive both steps.
            g->SetDamage(g->Damage() + bonus);
            paidIn = true;
        } else if (!canPay && paidIn) {
            g->SetDamage(g->Damage() - bonus);
            paidIn = false;
        }
    }

    // The shot that starts the attack carried the bonus; it is paid now.
    void Pay() {
        ModuleAttacker* g = gun.get();
        // A shot that did not carry the bonus costs nothing.
        if (ended || !g || !paidIn || !BankCanPay(cost)) return;
        // The bonus comes off before paying: the payment's energy notice runs Check again.
        g->SetDamage(g->Damage() - bonus);
        paidIn = false;
        EnergyGenerator::Link->SpendEnergy(cost);
        if (TowerBase* t = tower.get()) t->AddEnergy.Raise(-static_cast<float>(TruncateToInt(cost)));
        // Puts the bonus back for the next shot if the bank can still pay. If the energy notice
        // has already done so, paidIn makes this call do nothing.
        Check();
    }
};

void InstallDamageFromEnergy(TowerBase* tower, const DamageFromEnergyEffect& effect) {
    if (!tower) return;
    Buff* buff = Buff::AddBuff(*tower->gameObject(), tower, BuffTypeOf<DamageFromEnergy>(),
                               std::numeric_limits<float>::infinity(), 0, BuffTag::None, true, true);
    ModuleAttacker* gun = tower->Gun();
    if (!buff || !gun) return;
    auto state = std::make_shared<DamageFromEnergyState>();
    state->tower = tower;
    state->gun = gun;
    // Read before the first Check adds anything, so price and bonus come from the gun's damage
    // without this bonus and stay fixed for the installation.
    const float G = gun->Damage();
    // A gun damage of 40, a share of 0.5 and a cost of 0.1 give a bonus of 20 for 2 energy. A
    // price below 1 is raised to 1.
    state->cost = std::max(1.0f, G * effect.actualDPSPercentage * effect.costDamage);
    state->bonus = G * effect.actualDPSPercentage;
    state->Check();

    // The handlers hold the state by shared pointer, which keeps it alive while they are attached.
    // Its address in the keys tells installations apart.
    const engine::Event<TowerBase*>::Handler onUpdate(engine::DelegateKey{state.get(), "energy damage check"},
                                                      [state](TowerBase*) { state->Check(); });
    const engine::Event<TowerBase*, ITarget*>::Handler onAttack(engine::DelegateKey{state.get(), "energy damage pay"},
                                                                [state](TowerBase*, ITarget*) { state->Pay(); });
    // Energy spent between two physics steps must not leave an unpaid bonus on the next shot.
    const engine::Delegate<void(float)> onEnergy(engine::DelegateKey{state.get(), "energy damage bank"},
                                                 [state](float) { state->Check(); });
    tower->OnUpdateTower.Add(onUpdate);
    tower->OnAttackTower.Add(onAttack);
    Messenger<float>::AddListener(GameEvents::ENERGY_UPDATE, onEnergy);
    buff->AddOnEnd(Buff::Hook(engine::DelegateKey{state.get(), "energy damage end"}, [state, onUpdate, onAttack, onEnergy] {
        // Set first, so that any later call of Check or Pay returns without touching the gun.
        state->ended = true;
        state->paidIn = false;
        Messenger<float>::RemoveListener(GameEvents::ENERGY_UPDATE, onEnergy);
        if (TowerBase* t = state->tower.get()) {
            t->OnUpdateTower.Remove(onUpdate);
            t->OnAttackTower.Remove(onAttack);
        }
    }));
}

} // namespace

std::shared_ptr<DamageFromEnergyEffect> DamageFromEnergy::Calculate(const ModuleSet& modules,
                                                                    std::vector<std::string>& desc,
                                                                    std::vector<ModuleRelation>& modRelationships) const {
    ModuleCalculation calc(*this, modules, desc, modRelationships);
    auto effect = std::make_shared<DamageFromEnergyEffect>();
    effect->actualDPSPercentage = DamageFromEnergyPercentage;
    effect->costDamage = DamageCost;
    effect->OnKillAction = OnKillModule::SumEffects(modules);
    ValueLine damagePercentageDesc("DamageFromEnergyPercentage", DamageFromEnergyPercentage);
    ValueLine costDamageDesc("DamageCost", DamageCost);
    calc.Walk([&](const ModulePrototype& mode, const ModulePrototype& entry) {
        float amount;
        // amount is set only when the helper returns true, so other entries must leave here.
        if (!DamagePartnerAmount(*this, &DamageFromEnergy::DamageFromEnergyPercentage, calc, mode, amount)) {
            return;
        }
        effect->actualDPSPercentage += amount;
        damagePercentageDesc.Add(amount, entry);
    });
    calc.Finish({&damagePercentageDesc, &costDamageDesc});
    return effect;
}

BaseBonusHook::Handler DamageFromEnergy::Installer(std::shared_ptr<const DamageFromEnergyEffect> effect) {
    // Taken before the lambda moves effect away, as a moved-from shared pointer is null.
    const void* key = effect.get();
    return BaseBonusHook::Handler(engine::DelegateKey{key, "DamageFromEnergy"},
                                  [effect = std::move(effect)](TowerBase* tower) { InstallDamageFromEnergy(tower, *effect); });
}

BaseBonusHook::Handler DamageFromEnergy::CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                                          std::vector<ModuleRelation>& modRelationships) const {
    return Installer(Calculate(modules, desc, modRelationships));
}

} // namespace game
