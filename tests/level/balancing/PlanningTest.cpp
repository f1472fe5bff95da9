#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "core/Basis.h"
#include "engine/util/Log.h"
#include "level/balancing/BattleEmulation.h"

using game::BattleEmulation;
using game::Basis;

namespace {

std::unique_ptr<Basis> MakeBasis(const std::string& name, float damage, float aoe = 0) {
    auto b = std::make_unique<Basis>();
    b->name = name + "Asset";
    b->Name = name;
    b->BaseDamage = damage;
    b->BaseAttackSpeed = 100;
    b->BaseAOE = aoe;
    b->BaseLevelUpCost.assign(16, 10);
    // Damage per second grows with the cumulative cost: level j + 1 holds 10 (j + 1) energy.
    for (int j = 0; j <= 16; ++j) b->BaseDmgInc.push_back(static_cast<float>(j));
    b->BaseASInc.assign(17, 1);
    return b;
}

// Spots with one estimate per name: values[spot][name index]; NaN for "no interval list".
BattleEmulation::RangeTimes Times(int spots, const std::vector<std::string>& names) {
    BattleEmulation::RangeTimes t(spots);
    for (int p = 0; p < spots; ++p)
        for (size_t n = 0; n < names.size(); ++n) t[p][names[n]] = {0, static_cast<float>(1 + p + n)};
    return t;
}

} // namespace

TEST(BattleEmulationEconomics, SlopeAndRejectedBases) {
    auto a = MakeBasis("A", 10), b = MakeBasis("B", 3, 2), shortOne = MakeBasis("S", 1), twin = MakeBasis("A", 7);
    shortOne->BaseDmgInc.pop_back();
    BattleEmulation emu;
    engine::LogCapture log;
    const auto problems = emu.InitTowerStats({a.get(), b.get(), shortOne.get(), twin.get()});
    // y = damage x j x 100 / 100 with x = 10 j: exactly damage / 10 per energy.
    EXPECT_FLOAT_EQ(emu.TStats().at("A").DPSPerCost, 1.0f);
    EXPECT_FLOAT_EQ(emu.TStats().at("B").DPSPerCost, 0.3f);
    EXPECT_FLOAT_EQ(emu.TStats().at("B").AOE, 2);
    EXPECT_EQ(emu.TStats().size(), 2u);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("SAsset"), std::string::npos);
    EXPECT_NE(problems[1].find("\"A\""), std::string::npos);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Dpsper cost: 1 for AAsset"), 1);
}

TEST(BattleEmulationEstimates, MissingIntervalsAndSplashWorth) {
    auto a = MakeBasis("A", 10), b = MakeBasis("B", 3, 2);
    BattleEmulation emu;
    (void)emu.InitTowerStats({a.get(), b.get()});
    BattleEmulation::RangeTimes times(2);
    times[0]["A"] = {1, 5, 7};   // trailing value ignored: inside 4
    times[0]["B"] = {0, 2, 3, 5}; // inside 4
    times[1]["B"] = {0, 4};
    engine::LogCapture log;
    struct Case {
        float coefficient;
        float bAt0;
    };
    // worth of B: max(0.3, k x 0.3 x density 1 x 2 x aoe 2) = max(0.3, 1.2 k)
    const Case cases[] = {{0, (4 / 2.0f + 3) * 0.3f * 2}, {1, (4 / 2.0f + 3) * 1.2f * 2}};
    for (const auto& c : cases) {
        emu.AoeEffectivnessCoefficeint = c.coefficient;
        emu.InitDamages({"A", "B"}, 1, 3, 2, times, 2);
        EXPECT_FLOAT_EQ(emu.Damages()[0].at("A"), (4 / 2.0f + 3) * 1.0f * 2);
        EXPECT_FLOAT_EQ(emu.Damages()[0].at("B"), c.bAt0);
        EXPECT_EQ(emu.Damages()[1].count("A"), 0u);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Not Found for A in Position 1"), 2);
    // A second wave adds to the estimates.
    emu.AddDamages({"A"}, 1, 3, 2, times, 1);
    EXPECT_FLOAT_EQ(emu.Damages()[0].at("A"), (4 / 2.0f + 3) * 3);
}

TEST(BattleEmulationPlacement, SharesByNumberOfSpots) {
    auto a = MakeBasis("A", 10), b = MakeBasis("B", 20), c = MakeBasis("C", 30);
    const std::vector<std::string> names = {"A", "B", "C"};
    struct Case {
        int spots;
        size_t towers;
        float furtherShare; // of the energy, per further tower
    };
    const Case cases[] = {{3, 3, 0}, {10, 10, 100.0f / 7}, {20, 15, 100.0f / 17}};
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.spots);
        BattleEmulation emu;
        (void)emu.InitTowerStats({a.get(), b.get(), c.get()});
        const auto times = Times(cs.spots, names);
        emu.InitLevel(times, 10, {});
        emu.InitDamages(names, 1, 1, 1, times, 1);
        ASSERT_TRUE(emu.PlaceTowers(1000, names));
        ASSERT_EQ(emu.towers.size(), cs.towers);
        // The best spot is the last, for the strongest basis; then the next names, each on its best free spot.
        EXPECT_EQ(emu.towers[0].towerLevelingStats.name, "C");
        EXPECT_EQ(emu.towers[0].Position, cs.spots - 1);
        EXPECT_EQ(emu.towers[1].towerLevelingStats.name, "B");
        EXPECT_EQ(emu.towers[2].towerLevelingStats.name, "A");
        const float shares[3] = {400, 300, 200};
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(emu.towers[i].DPS, shares[i] * emu.towers[i].towerLevelingStats.DPSPerCost);
        std::set<int> spotsUsed;
        for (size_t i = 0; i < emu.towers.size(); ++i) {
            spotsUsed.insert(emu.towers[i].Position);
            if (i >= 3) {
                EXPECT_NEAR(emu.towers[i].DPS / emu.towers[i].towerLevelingStats.DPSPerCost, cs.furtherShare, 1e-3);
            }
        }
        EXPECT_EQ(spotsUsed.size(), cs.towers);
    }
}

TEST(BattleEmulationPlacement, RefusesWithoutThreePlaceableBasesAndKeepsTheRecordings) {
    auto a = MakeBasis("A", 10), b = MakeBasis("B", 20), c = MakeBasis("C", 30);
    BattleEmulation emu;
    (void)emu.InitTowerStats({a.get(), b.get(), c.get()});
    {
        engine::LogCapture log;
        const auto twoNames = Times(5, {"A", "B"});
        emu.InitLevel(twoNames, 10, {});
        emu.InitDamages({"A", "B"}, 1, 1, 1, twoNames, 1);
        EXPECT_FALSE(emu.PlaceTowers(100, {"A", "B", "C"}));
        EXPECT_TRUE(emu.towers.empty());
        EXPECT_TRUE(log.Contains("fewer than three"));
    }
    // Estimates from one set of intervals, towers on another that lacks C at every spot:
    // C's tower gets an empty range and the emulation's recordings gain no empty lists.
    const auto all = Times(4, {"A", "B", "C"});
    const auto withoutC = Times(4, {"A", "B"});
    emu.InitLevel(withoutC, 10, {});
    emu.InitDamages({"A", "B", "C"}, 1, 1, 1, all, 1);
    ASSERT_TRUE(emu.PlaceTowers(100, {"A", "B", "C"}));
    EXPECT_EQ(emu.AllTimes(), withoutC);
    for (const auto& t : emu.towers)
        if (t.towerLevelingStats.name == "C") {
            EXPECT_TRUE(t.Range.empty());
        }
}

TEST(BattleEmulationUpgrades, SharesAndZeroScores) {
    BattleEmulation emu;
    struct Case {
        std::vector<float> range;
        float expectedGain; // of 1000 energy, DPSPerCost 1
    };
    // Scores: time inside / speed + timeLength; a tower inside for 1 or less scores 0.
    const std::vector<Case> towers = {{{0, 1}, 100}, {{0, 5}, 300}, {{0, 9}, 500}, {{0, 3}, 100}};
    for (size_t i = 0; i < towers.size(); ++i) {
        BattleEmulation::TowerEmulator t;
        t.Position = static_cast<int>(i);
        t.Range = towers[i].range;
        t.towerLevelingStats = {1, 0, "T" + std::to_string(i)};
        emu.towers.push_back(t);
    }
    ASSERT_TRUE(emu.UpgradeTowers(1000, 1, 2, 1));
    for (size_t i = 0; i < towers.size(); ++i) EXPECT_FLOAT_EQ(emu.towers[i].DPS, towers[i].expectedGain) << i;
    EXPECT_FLOAT_EQ(emu.towers[0].UpgradeDamage, 0);
    EXPECT_FLOAT_EQ(emu.towers[2].UpgradeDamage, 11);

    emu.towers.resize(2);
    engine::LogCapture log;
    EXPECT_FALSE(emu.UpgradeTowers(1000, 1, 2, 1));
    EXPECT_FLOAT_EQ(emu.towers[1].DPS, 300);
}
