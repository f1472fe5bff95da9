// Tower economics, damage estimates per spot, placement and upgrades of the battle emulation.
#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <sstream>
#include <stdexcept>

#include "core/Basis.h"
#include "engine/util/Log.h"
#include "level/balancing/BattleEmulation.h"

namespace game {

namespace {

constexpr int kRatedLevels = 16;
// lowest() is the most negative finite float; min() would be the smallest positive one and would
// outrank an estimate of zero.
constexpr float kLowest = std::numeric_limits<float>::lowest();

bool Contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

} // namespace

// Reduces a basis to one slope, DPS per unit of cost, which placement and upgrades later multiply
// by energy. It has to run before them and before the damage estimates, because they look bases up
// in the table filled here, keyed by Name. Null entries are skipped without a report.
std::vector<std::string> BattleEmulation::InitTowerStats(const std::vector<Basis*>& bases) {
    TStats_.clear();
    std::vector<std::string> problems;
    std::set<std::string> seen;
    for (const Basis* b : bases) {
        if (!b) continue;
        std::string problem;
        // Step j pairs cost j with increments j + 1, so the increments need one entry more than
        // the costs, and their entry 0 is not read. A basis that fails this test does not reach
        // the insert below, so its Name stays free for a later one.
        if (static_cast<int>(b->BaseLevelUpCost.size()) < kRatedLevels ||
            static_cast<int>(b->BaseDmgInc.size()) < kRatedLevels + 1 ||
            static_cast<int>(b->BaseASInc.size()) < kRatedLevels + 1)
            problem = "basis " + b->name + ": needs 16 level-up costs and 17 damage and attack-speed steps";
        else if (!seen.insert(b->Name).second)
            problem = "basis " + b->name + ": the name \"" + b->Name + "\" is used by an earlier basis";
        if (!problem.empty()) {
            engine::Log::Error(problem);
            problems.push_back(problem);
            continue;
        }
        // Least-squares line through the origin: slope = sum(x*y) / sum(x*x), with x the cost
        // summed so far and y the DPS at that level. Costs 10 and 10 give x = 10 and 20; with y =
        // 1 and 3 the slope is (10 + 60) / (100 + 400) = 0.14.
        double sxy = 0, sxx = 0;
        long long x = 0;
        for (int j = 0; j < kRatedLevels; ++j) {
            x += b->BaseLevelUpCost[j];
            const float y = b->BaseDamage * b->BaseDmgInc[j + 1] * b->BaseAttackSpeed * b->BaseASInc[j + 1] / 100.0f;
            sxy += static_cast<double>(x) * y;
            sxx += static_cast<double>(x) * static_cast<double>(x);
        }
        const float dpsPerCost = static_cast<float>(sxy / sxx);
        engine::Log::Info("Dpsper cost: ", dpsPerCost, " for ", b->name);
        TStats_[b->Name] = TowerLevelingStats{dpsPerCost, b->BaseAOE, b->Name};
    }
    return problems;
}

void BattleEmulation::InitDamages(const std::vector<std::string>& TowerNames, float Density, float waveTimeLength,
                                  float speed, const RangeTimes& times, float importance) {
    // Dropping the old sums makes this the call for the first wave; further waves go through
    // AddDamages, which adds on top.
    Damages_.assign(times.size(), {});
    AddDamages(TowerNames, Density, waveTimeLength, speed, times, importance);
}

void BattleEmulation::AddDamages(const std::vector<std::string>& TowerNames, float Density, float waveTimeLength,
                                 float speed, const RangeTimes& times, float importance) {
    if (times.empty()) return;
    // The estimates may cover more spots than the intervals but not fewer, since the loop below
    // indexes them by spot. On a mismatch nothing is added.
    if (Damages_.size() < times.size()) {
        engine::Log::Error("AddDamages: the estimates hold ", Damages_.size(), " spots but the intervals ",
                           times.size());
        return;
    }
    for (size_t i = 0; i < times.size(); ++i) {
        for (const auto& name : TowerNames) {
            auto entry = times[i].find(name);
            if (entry == times[i].end()) {
                engine::Log::Warning("Not Found for ", name, " in Position ", i);
                continue;
            }
            auto stats = TStats_.find(name);
            if (stats == TStats_.end()) {
                engine::Log::Error("AddDamages: no economics for the basis \"", name, "\"");
                continue;
            }
            const float inside = PairsLength(entry->second);
            if (std::isnan(inside)) engine::Log::Error("Nun Result");
            if (std::isnan(inside)) engine::Log::Error("tempTime is NUN");
            if (std::isnan(speed)) engine::Log::Error("speed is NUN");
            if (std::isnan(importance)) engine::Log::Error("importance is NUN");
            const TowerLevelingStats& s = stats->second;
            if (std::isnan(s.DPSPerCost)) engine::Log::Error("DpsPerCost is NUN");
            // Density * 2 * AOE is the number of units on a stretch twice as long as AOE. With
            // DPSPerCost 2, Density 0.5, AOE 3 and a coefficient of 1 the area worth is 6, which
            // beats 2. The maximum keeps a sparse wave from rating an area tower below its
            // single-target worth.
            float worth = s.DPSPerCost;
            if (s.AOE > 0) worth = std::max(worth, AoeEffectivnessCoefficeint * (s.DPSPerCost * Density * 2 * s.AOE));
            float& value = Damages_[i][name];
            // Dividing by speed turns path length into seconds, and the wave length covers the
            // units that follow the first. For 10 inside, speed 2, a wave of 5 s, worth 6 and
            // importance 1 this adds (5 + 5) * 6 = 60.
            value += (inside / speed + waveTimeLength) * worth * importance;
            // Once a sum is NaN, later waves cannot repair it; both ranking methods then pass over
            // this spot and basis.
            if (std::isnan(value)) {
                engine::Log::Error("NUN");
                engine::Log::Error("damage[", i, "][", name, "]=", value);
            }
        }
    }
}

// Yields one entry per spot, holding the best of the given names there. A used spot, or one
// without a usable estimate, keeps an empty name and the lowest value, so it sinks to the end.
// Ties go to the earlier name within a spot and to the lower index between spots, which keeps the
// layout repeatable.
void BattleEmulation::FormTopTowersArray(std::vector<TopEntry>& top, const std::vector<std::string>& names,
                                         const std::vector<int>& used) const {
    top.clear();
    for (int p = 0; p < static_cast<int>(Damages_.size()); ++p) {
        TopEntry e{p, "", kLowest};
        if (!Contains(used, p)) {
            for (const auto& name : names) {
                auto it = Damages_[p].find(name);
                // An estimate that is not a number is left out rather than sorted.
                if (it == Damages_[p].end() || std::isnan(it->second)) continue;
                if (e.name.empty() || it->second > e.value) e = TopEntry{p, name, it->second};
            }
        }
        top.push_back(e);
    }
    std::stable_sort(top.begin(), top.end(), [](const TopEntry& a, const TopEntry& b) { return a.value > b.value; });
}

// Fixes the basis and searches the spots, the reverse of the ranking above. Returns -1 when no
// free spot has a usable estimate for the name; equal estimates go to the lowest spot.
int BattleEmulation::FindBestTowerPlacement(const std::string& name, const std::vector<int>& used) const {
    int best = -1;
    float bestValue = kLowest;
    for (int p = 0; p < static_cast<int>(Damages_.size()); ++p) {
        if (Contains(used, p)) continue;
        auto it = Damages_[p].find(name);
        if (it == Damages_[p].end() || std::isnan(it->second)) continue;
        if (best < 0 || it->second > bestValue) {
            best = p;
            bestValue = it->second;
        }
    }
    return best;
}

// The name must have economics, because at() throws otherwise; PlaceTowers filters its names for
// this. The tower points back to this emulation and must not be used through that pointer after it
// is gone.
BattleEmulation::TowerEmulator BattleEmulation::MakeTower(int spot, const std::string& name, float energy) const {
    TowerEmulator t;
    t.emulator = const_cast<BattleEmulation*>(this);
    t.towerLevelingStats = TStats_.at(name);
    // A spot without a list for the name gets an empty range (it never fires); AllTimes stays as it was.
    if (spot < static_cast<int>(AllTimes_.size())) {
        auto it = AllTimes_[spot].find(name);
        if (it != AllTimes_[spot].end()) t.Range = it->second;
    }
    t.Position = spot;
    t.DPS = t.towerLevelingStats.DPSPerCost * energy;
    t.AOE = t.towerLevelingStats.AOE;
    return t;
}

// Ranks spots by the summed estimates, so InitDamages must have run. The layout grows in a local
// list and replaces the old towers only on success; the failure path empties them instead.
bool BattleEmulation::PlaceTowers(int Energy, const std::vector<std::string>& TowerNames) {
    const int spots = static_cast<int>(Damages_.size());
    engine::Log::Error("damages Length: ", spots);
    std::vector<std::string> names;
    for (const auto& n : TowerNames) {
        if (TStats_.count(n)) names.push_back(n);
        else engine::Log::Error("PlaceTowers: no economics for the basis \"", n, "\"; left out");
    }
    std::vector<TowerEmulator> placed;
    std::vector<int> used;
    std::vector<TopEntry> top;
    // The three strongest picks take 90 % of the energy and the fill-up towers draw on the last
    // tenth. With 1000 energy and 8 spots that is 400, 300 and 200, then 100 / 5 = 20 for each of
    // the other five.
    static constexpr float kShares[3] = {0.4f, 0.3f, 0.2f};
    std::vector<std::string> remaining = names;
    for (float share : kShares) {
        FormTopTowersArray(top, remaining, used);
        if (top.empty() || top[0].name.empty()) {
            engine::Log::Error("PlaceTowers: fewer than three spots can take three different bases (",
                               placed.size(), " placed)");
            towers.clear();
            return false;
        }
        const TopEntry head = top[0];
        used.push_back(head.spot);
        engine::Log::Error("num: ", head.spot);
        engine::Log::Error(" name  ", head.name);
        placed.push_back(MakeTower(head.spot, head.name, share * static_cast<float>(Energy)));
        // Removing the name makes the next pick use another basis. The find cannot miss, as the
        // ranking took the name from this same list.
        remaining.erase(std::find(remaining.begin(), remaining.end(), head.name));
    }

    remaining = names;
    size_t a = 0;
    int failures = 0;
    // Fills up to 12 more spots, taking the names in turn: with three names the index runs 0, 1, 2
    // and wraps to 0. Only a placement advances j, but a failed search erases its name, so the
    // loop still ends.
    for (int j = 0; j <= 11 && j < spots - 3 && !remaining.empty();) {
        const size_t index = a < remaining.size() ? a : 0;
        const std::string name = remaining[index];
        const int p = FindBestTowerPlacement(name, used);
        a = index + 1;
        if (p == -1) {
            remaining.erase(remaining.begin() + static_cast<long>(index));
            if (++failures > 1000) throw std::runtime_error("PlaceTowers: too many failed placements");
            continue;
        }
        // The loop condition guarantees more than three spots here, so the divisor is at least 1.
        placed.push_back(MakeTower(p, name, 0.1f * static_cast<float>(Energy) / static_cast<float>(spots - 3)));
        used.push_back(p);
        ++j;
    }
    towers = std::move(placed);
    for (const auto& t : towers) engine::Log::Error("Build Towers:", t.towerLevelingStats.name);
    return true;
}

// Scores each tower for the wave described by the arguments, then adds DPS by rank. The score
// ignores the DPS a tower already has, so the same tower can lead again and again.
bool BattleEmulation::UpgradeTowers(int Energy, float Density, float timeLength, float speed) {
    const size_t n = towers.size();
    if (n < 3) {
        engine::Log::Error("UpgradeTowers: needs at least three towers, has ", n);
        return false;
    }
    for (auto& t : towers) {
        const TowerLevelingStats& s = t.towerLevelingStats;
        const float inside = t.TimeInside();
        // Written as a negation so that a NaN length also scores zero.
        if (!(inside > 1)) {
            t.UpgradeDamage = 0;
        } else {
            float worth = s.DPSPerCost;
            if (t.AOE > 0) worth = std::max(worth, t.AOE * s.DPSPerCost * Density * 2 * AoeEffectivnessCoefficeint);
            t.UpgradeDamage = worth * (inside / speed + timeLength);
        }
        if (std::isnan(t.UpgradeDamage))
            engine::Log::Error("NUUUUUUUN_____   towerLevelingStats.DPSPerCost: ", s.DPSPerCost, "   density: ",
                               Density, " AOE: ", t.AOE, "   emulator.AoeEffectivnessCoefficeint: ",
                               AoeEffectivnessCoefficeint, " timeLength: ", timeLength, " TimeInside", inside);
    }
    // Sorting pointers leaves the order of the towers alone while Upgrade still changes the
    // originals. The pointers hold because the vector is not resized here.
    std::vector<TowerEmulator*> order;
    for (auto& t : towers) order.push_back(&t);
    std::stable_sort(order.begin(), order.end(),
                     [](const TowerEmulator* x, const TowerEmulator* y) { return x->UpgradeDamage > y->UpgradeDamage; });
    for (int i = 0; i < 3; ++i) {
        std::ostringstream range;
        for (float v : order[i]->Range) range << v << ' ';
        engine::Log::Error("Upgrade Damage: ", order[i]->UpgradeDamage, " Range: ", range.str());
    }
    // With four towers and 100 energy the shares are 50, 30, 10 and 10. With exactly three the
    // last loop does not run, so n - 3 never divides as zero.
    static constexpr float kShares[3] = {0.5f, 0.3f, 0.1f};
    for (int i = 0; i < 3; ++i) order[i]->Upgrade(static_cast<float>(Energy) * kShares[i]);
    engine::Log::Error("Upgrading ", order[0]->Position, " ", order[0]->towerLevelingStats.name, " | ",
                       order[1]->Position, " ", order[1]->towerLevelingStats.name, " | ", order[2]->Position, " ",
                       order[2]->towerLevelingStats.name);
    for (size_t i = 3; i < n; ++i)
        order[i]->Upgrade(static_cast<float>(Energy) * 0.1f / static_cast<float>(n - 3));
    return true;
}

} // namespace game
