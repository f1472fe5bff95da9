/*
 * Estimates how hard each wave of a level is against a tower layout that grows from wave to wave.
 * Input is checked first, then damage estimates are summed over the waves, and the towers come
 * from the given layout or from PlaceTowers. Each wave is then emulated in order, and its energy
 * upgrades the towers before the next one, so a result depends on the waves before it. Failures
 * come back as text in the problems list.
 */
#include "level/balancing/LevelAppraisal.h"

#include "core/Basis.h"
#include "core/UnitStats.h"

namespace game {

// Ten units of a first kind with speed 2, spawned 0.5 s apart, are 1 apart on the path: density 1,
// length 5 s. The first kind's speed stands for the whole wave.
WaveFigures FiguresOf(const SpawnManager::SpawnWaveItem& wave) {
    WaveFigures f;
    int n = 0;
    for (size_t k = 0; k < wave.SpawnItems.size() && k < wave.SpawnCount.size(); ++k) {
        n += wave.SpawnCount[k];
        // A null kind still counts towards the wave's length but brings no energy.
        if (wave.SpawnItems[k]) f.energy += wave.SpawnItems[k]->Energy * wave.SpawnCount[k];
    }
    f.speed = !wave.SpawnItems.empty() && wave.SpawnItems[0] ? wave.SpawnItems[0]->MoveSpeed : 0;
    const float spacing = f.speed * wave.TimeBetweenSpawnUnit;
    f.density = spacing > 0 ? 1 / spacing : 0;
    f.timeLength = wave.TimeBetweenSpawnUnit * static_cast<float>(n);
    return f;
}

LevelAppraisal AppraiseLevel(const LevelAppraisalInput& in, const std::function<void(int, int)>& progress) {
    LevelAppraisal out;
    BattleEmulation emu;
    emu.AoeEffectivnessCoefficeint = in.aoeCoefficient;
    out.problems = emu.InitTowerStats(in.bases);
    if (in.times.empty()) out.problems.push_back("no range intervals recorded for the level");
    if (in.waves.empty()) out.problems.push_back("the level has no waves");
    // The negated comparison also rejects a NaN speed. Problems are gathered before returning, so
    // the caller sees them together; a basis refused by InitTowerStats stops the appraisal too.
    for (size_t w = 0; w < in.waves.size(); ++w)
        if (!(FiguresOf(in.waves[w]).speed > 0) || in.waves[w].SpawnCount.size() < in.waves[w].SpawnItems.size())
            out.problems.push_back("wave " + std::to_string(w + 1) +
                                   ": needs a first unit kind that moves and a count for every kind");
    if (!out.problems.empty()) return out;

    std::vector<std::string> names = in.towerNames;
    if (names.empty())
        for (const auto& [name, stats] : emu.TStats()) names.push_back(name);
    emu.InitLevel(in.times, in.endTime, in.positions);
    // Summing over the waves makes placement favour spots that pay off across the level, not just
    // in the first wave.
    for (size_t w = 0; w < in.waves.size(); ++w) {
        const WaveFigures f = FiguresOf(in.waves[w]);
        if (w == 0) emu.InitDamages(names, f.density, f.timeLength, f.speed, in.times, 1);
        else emu.AddDamages(names, f.density, f.timeLength, f.speed, in.times, 1);
    }
    if (!in.layout.empty()) {
        for (const auto& p : in.layout) {
            if (!emu.TStats().count(p.name) || p.spot < 0 || p.spot >= static_cast<int>(in.times.size())) {
                out.problems.push_back("layout: no basis \"" + p.name + "\" or no spot " + std::to_string(p.spot));
                return out;
            }
            BattleEmulation::TowerEmulator t;
            t.emulator = &emu;
            t.Position = p.spot;
            t.towerLevelingStats = emu.TStats().at(p.name);
            auto it = in.times[p.spot].find(p.name);
            if (it != in.times[p.spot].end()) t.Range = it->second;
            t.DPS = t.towerLevelingStats.DPSPerCost * p.energy;
            t.AOE = t.towerLevelingStats.AOE;
            emu.towers.push_back(t);
        }
    } else if (!emu.PlaceTowers(in.startEnergy, names)) {
        out.problems.push_back("fewer than three build spots can take three different bases");
        return out;
    }
    // Taken before the loop, so it shows the starting layout without upgrades.
    out.layout = emu.towers;
    for (auto& t : out.layout) t.emulator = nullptr; // the emulation ends with this call
    const int count = static_cast<int>(in.waves.size());
    for (int w = 0; w < count; ++w) {
        const auto* next = w + 1 < count ? &in.waves[w + 1] : nullptr;
        WaveAppraisal a;
        a.wave = w + 1;
        // DPS is linear in energy, so dividing recovers what was invested: 20 DPS at 0.5 per cost
        // is 40. It is read before this wave's upgrade.
        for (const auto& t : emu.towers)
            a.towerEnergy.push_back(t.towerLevelingStats.DPSPerCost > 0 ? t.DPS / t.towerLevelingStats.DPSPerCost : 0);
        emu.InitWave(&in.waves[w], next);
        a.result = emu.RunEmulation(in.precision);
        const WaveFigures f = FiguresOf(in.waves[w]);
        a.upgradeEnergy = f.energy;
        // The energy comes from the wave just played, but the scores use the next wave's figures,
        // since that is what the upgrades will face. After the last wave nothing is upgraded,
        // though its energy is still reported.
        if (next) {
            const WaveFigures nf = FiguresOf(*next);
            emu.UpgradeTowers(f.energy, nf.density, nf.timeLength, nf.speed);
        }
        out.waves.push_back(a);
        if (progress) progress(w + 1, count);
    }
    return out;
}

} // namespace game
