#pragma once
// The battle's energy bank, one per battle scene. It collects every income
// from the bus (start energy, kills, per-wave entries, tower sales, energy the
// towers collect), multiplies kills, sales and collected energy by the energy
// skill's factor, and answers the spenders through CanBuy and SpendEnergy.
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace game {

class EnergyGeneratorView;
class IBaseInfo;
class TowerBase;

class EnergyGenerator : public engine::Component {
public:
    // The newest bank of the battle scene.
    static engine::Ref<EnergyGenerator> Link;

    engine::Ref<EnergyGeneratorView> view;
    // The current energy; other parts read it directly.
    float _energy = 100;
    // Paid once, the first time the next-wave button becomes available for wave i.
    std::vector<int> EnergyPerWave;
    // One more than the highest wave index already paid.
    int waveLevel = 0;
    // Multiplies kill, sale and "add_energy" incomes; set by the energy skill.
    float Factor = 1;

    [[nodiscard]] bool CanBuy(float energy) const { return energy <= _energy; }
    // Pays `energy` when the bank holds it ("EnergySpent" with the truncated amount, then the refresh);
    // otherwise changes nothing and refuses.
    bool SpendEnergy(float energy);

    // Bus handlers.
    void DieUnitEvent(IBaseInfo* object);
    void NewWaveStart(bool available, int level);
    void NewWaveStartR(bool available, int level, int topLevel);
    void TowerSale(TowerBase* tower);
    void AddEnergy(float amount);
    void SetStartEnergy(int energy);
    void SetFactor(float factor);

    void Awake() override;
    void OnDestroy() override;

    template <class V> void Fields(V& v) {
        v("view", view);
        v("_energy", _energy);
        v("EnergyPerWave", EnergyPerWave);
    }

private:
    // The view shows the new amount with `delta` as its pop-up; then "energy_updated".
    void UpdateEnergy(float delta);

    bool subscribed_ = false;
};

} // namespace game
