/*
 * Keeps one energy amount and changes it when a bus message arrives or a spender asks. Incomes are
 * added and the start value replaces the amount; UpdateEnergy then refreshes the view and informs
 * the bus. The amount must be changed before that call, since both are given the current value.
 */
#include "level/EnergyGenerator.h"

#include "battle/IBaseInfo.h"
#include "battle/TowerBase.h"
#include "battle/Truncate.h"
#include "battle/UnitBase.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/object/GameObject.h"
#include "level/EnergyGeneratorView.h"

namespace game {

namespace {
constexpr MessengerMode kQuiet = MessengerMode::DONT_REQUIRE_LISTENER;
} // namespace

engine::Ref<EnergyGenerator> EnergyGenerator::Link;

void EnergyGenerator::Awake() {
    Link = this;
    Messenger<IBaseInfo*>::AddListener(GameEvents::ObjectDieStart, {this, &EnergyGenerator::DieUnitEvent});
    Messenger<bool, int>::AddListener(GameEvents::ForceWaveAvalebleStateChange, {this, &EnergyGenerator::NewWaveStart});
    Messenger<bool, int, int>::AddListener(GameEvents::ForseWaveAvalebleStateChangeR,
                                           {this, &EnergyGenerator::NewWaveStartR});
    Messenger<TowerBase*>::AddListener(GameEvents::TowerSale, {this, &EnergyGenerator::TowerSale});
    Messenger<float>::AddListener(GameEvents::AddEnergy, {this, &EnergyGenerator::AddEnergy});
    Messenger<int>::AddListener(GameEvents::SetStartEnergy, {this, &EnergyGenerator::SetStartEnergy});
    Messenger<float>::AddListener(GameEvents::SetEnergyFactor, {this, &EnergyGenerator::SetFactor});
    subscribed_ = true;
}

void EnergyGenerator::OnDestroy() {
    // Only the instance that holds the link clears it: if a newer bank woke before this one went,
    // the link already points to the newer one.
    if (Link.get() == this) Link.Reset();
    if (!subscribed_) return;
    Messenger<IBaseInfo*>::RemoveListener(GameEvents::ObjectDieStart, {this, &EnergyGenerator::DieUnitEvent});
    Messenger<bool, int>::RemoveListener(GameEvents::ForceWaveAvalebleStateChange,
                                         {this, &EnergyGenerator::NewWaveStart});
    Messenger<bool, int, int>::RemoveListener(GameEvents::ForseWaveAvalebleStateChangeR,
                                              {this, &EnergyGenerator::NewWaveStartR});
    Messenger<TowerBase*>::RemoveListener(GameEvents::TowerSale, {this, &EnergyGenerator::TowerSale});
    Messenger<float>::RemoveListener(GameEvents::AddEnergy, {this, &EnergyGenerator::AddEnergy});
    Messenger<int>::RemoveListener(GameEvents::SetStartEnergy, {this, &EnergyGenerator::SetStartEnergy});
    Messenger<float>::RemoveListener(GameEvents::SetEnergyFactor, {this, &EnergyGenerator::SetFactor});
    subscribed_ = false;
}

bool EnergyGenerator::SpendEnergy(float energy) {
    // The negated comparison also refuses a NaN price, which compares false with everything. A
    // price equal to the amount is accepted and leaves 0.
    if (!(energy <= _energy)) return false;
    // Sent before the subtraction, so a listener that reads the bank still sees the old amount. A
    // price of 12.7 is announced as 12.
    Messenger<int>::Broadcast(GameEvents::EnergySpent, TruncateToInt(energy), kQuiet);
    _energy -= energy;
    UpdateEnergy(-energy);
    return true;
}

void EnergyGenerator::UpdateEnergy(float delta) {
    if (EnergyGeneratorView* v = view.get()) v->UpdateEnergy(_energy, delta);
    Messenger<float>::Broadcast(GameEvents::ENERGY_UPDATE, _energy, kQuiet);
}

void EnergyGenerator::DieUnitEvent(IBaseInfo* object) {
    // Towers and other battle objects announce their deaths too; only enemy units pay.
    auto* unit = dynamic_cast<UnitBase*>(object);
    if (!unit) return;
    // With a factor of 1.5, a unit worth 10 pays 15.
    const float income = Factor * static_cast<float>(unit->EnergyCollect);
    _energy += income;
    UpdateEnergy(income);
}

void EnergyGenerator::NewWaveStart(bool available, int level) {
    // Paying wave index 2 sets waveLevel to 3, so a repeat of level 2 meets 3 >= 3 and pays
    // nothing.
    if (!available || waveLevel >= level + 1) return;
    // A wave past the end of the list pays nothing but still counts as paid below. A jump ahead
    // pays only the entry of the level reached.
    if (level >= 0 && level < static_cast<int>(EnergyPerWave.size())) {
        // Taken as listed, without Factor.
        const float entry = static_cast<float>(EnergyPerWave[static_cast<size_t>(level)]);
        _energy += entry;
        UpdateEnergy(entry);
    }
    waveLevel = level + 1;
}

// Shares the check in NewWaveStart, so a wave announced by both messages is paid once.
void EnergyGenerator::NewWaveStartR(bool available, int level, int /*topLevel*/) { NewWaveStart(available, level); }

void EnergyGenerator::TowerSale(TowerBase* tower) {
    // A tower already marked for destruction pays nothing, which covers a sale reported again
    // after the marking.
    if (!tower || tower->IsPendingDestroy()) return;
    const float income = Factor * static_cast<float>(tower->GetSpendEnergy());
    _energy += income;
    UpdateEnergy(income);
}

void EnergyGenerator::AddEnergy(float amount) {
    const float income = Factor * amount;
    _energy += income;
    UpdateEnergy(income);
}

// Overwrites the amount, so incomes received earlier are lost; it belongs before them. The delta
// of 0 raises no pop-up.
void EnergyGenerator::SetStartEnergy(int energy) {
    _energy = static_cast<float>(energy);
    UpdateEnergy(0);
}

// Affects later incomes only; the energy already held is not rescaled.
void EnergyGenerator::SetFactor(float factor) { Factor = factor; }

} // namespace game
