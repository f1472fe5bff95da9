#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/Basis.h"
#include "core/UnitStats.h"
#include "engine/util/Log.h"
#include "level/balancing/BattleEmulation.h"

using game::BattleEmulation;
using game::ModelEnum;
using game::SpawnManager;
using game::UnitStats;
using Status = BattleEmulation::SearchStatus;

namespace {

std::unique_ptr<UnitStats> Kind(float hp, float speed = 1, float shield = 0, ModelEnum model = ModelEnum::Default) {
    auto k = std::make_unique<UnitStats>();
    k->MaxHp = hp;
    k->MoveSpeed = speed;
    k->MaxShield = shield;
    k->model = model;
    return k;
}

SpawnManager::SpawnWaveItem Wave(std::vector<UnitStats*> kinds, std::vector<int> counts, float between = 1) {
    SpawnManager::SpawnWaveItem w;
    w.SpawnItems = std::move(kinds);
    w.SpawnCount = std::move(counts);
    w.TimeBetweenSpawnUnit = between;
    w.TimeToKillWave = 5;
    w.TimeBeforeTheWave = 5;
    return w;
}

BattleEmulation::TowerEmulator Tower(float dps, std::vector<float> range, float aoe = 0, std::string name = "T") {
    BattleEmulation::TowerEmulator t;
    t.DPS = dps;
    t.Range = std::move(range);
    t.AOE = aoe;
    t.towerLevelingStats.name = std::move(name);
    t.towerLevelingStats.DPSPerCost = 1;
    return t;
}

// A straight route along x: path position t is the point (t, 0), keys every 0.5 up to `end`.
BattleEmulation::MapPositions Straight(float end) {
    BattleEmulation::MapPositions m;
    for (float t = 0; t <= end; t += 0.5f) m.push_back({t, {t, 0}});
    return m;
}

} // namespace

TEST(BattleEmulationWave, UnitsAreInterleavedByCountExactly) {
    auto a = Kind(10), b = Kind(20);
    struct Case {
        std::vector<int> counts;
        std::vector<float> expectedHp; // kinds in order, front unit first (10 = a, 20 = b)
        int countA, countB;
    };
    const std::vector<Case> cases = {
        {{3, 0}, {10, 10, 10}, 3, 0},
        {{1, 2}, {20, 10, 20}, 1, 2},
        // A lone unit among 41 is kept: a single-precision share test would lose it.
        {{1, 40}, {}, 1, 40},
        {{13, 9}, {}, 13, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counts[0]);
        BattleEmulation emu;
        auto w = Wave({a.get(), b.get()}, c.counts, 2);
        ASSERT_TRUE(emu.InitWave(&w, nullptr));
        int na = 0, nb = 0;
        for (size_t i = 0; i < emu.MyUnits().size(); ++i) {
            const auto& u = emu.MyUnits()[i];
            EXPECT_FLOAT_EQ(u.universalTimePos, -2.0f * static_cast<float>(i));
            (u.HP == 10 ? na : nb)++;
            if (!c.expectedHp.empty()) {
                EXPECT_EQ(u.HP, c.expectedHp[i]);
            }
        }
        EXPECT_EQ(na, c.countA);
        EXPECT_EQ(nb, c.countB);
        EXPECT_FLOAT_EQ(emu.OriginalHp(), 10.0f * na + 20.0f * nb);
    }
}

TEST(BattleEmulationWave, SetUpFiguresShieldAndKind) {
    auto a = Kind(100, 2, 10), b = Kind(5, 9, 0, ModelEnum::Paladin);
    auto next = Wave({a.get()}, {1});
    next.TimeBeforeTheWave = 7;
    auto w = Wave({a.get(), b.get()}, {2, 1}, 1.5f);
    BattleEmulation emu;
    ASSERT_TRUE(emu.InitWave(&w, &next));
    EXPECT_FLOAT_EQ(emu.Speed(), 2);
    EXPECT_FLOAT_EQ(emu.TimeBetweenUnits(), 3);
    EXPECT_FLOAT_EQ(emu.WaveLength(), 9);
    EXPECT_FLOAT_EQ(emu.TimeToKillWave(), 5 + 1.5f * 3 + 7);
    EXPECT_FLOAT_EQ(emu.MyUnits()[0].HP, 112); // MaxHp + 1.2 x MaxShield
    EXPECT_EQ(emu.waveSpeciality(), BattleEmulation::WaveSpeciality::Paladin);

    auto bad = Wave({a.get(), b.get()}, {2});
    engine::LogCapture log;
    EXPECT_FALSE(emu.InitWave(&bad, nullptr));
    EXPECT_TRUE(emu.MyUnits().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST(BattleEmulationModel, DamageFactorsByWaveKind) {
    using K = BattleEmulation::WaveSpeciality;
    struct Case {
        K kind;
        const char* name;
        float factor;
    };
    const Case cases[] = {{K::LaserResist, "Laser", 0.5f},      {K::LaserResist, "LaserPremium", 0.5f},
                          {K::LaserResist, "Rocket", 1},        {K::RocketDisabler, "RocketPremium", 0.5f},
                          {K::Paladin, "Mortar", 0.75f},        {K::Paladin, "Laser", 1},
                          {K::OnKill, "Arrows", 0.85f},         {K::Default, "Laser", 1}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(BattleEmulation::DamageFactor(c.kind, c.name), c.factor) << c.name;
}

TEST(BattleEmulationModel, MapPositionLookup) {
    BattleEmulation emu;
    emu.InitLevel({}, 10, {{4, {40, 1}}, {0, {0, 0}}, {2, {20, 1}}});
    struct Case {
        float t;
        float x;
    };
    const Case cases[] = {{0.15f, 0}, {1.9f, 20}, {2.19f, 20}, {1.0f, 20}, {3.0f, 40}, {4.1f, 40}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(emu.GetMapedPosition(c.t).x, c.x) << c.t;
    EXPECT_TRUE(BattleEmulation::IsFarAway(emu.GetMapedPosition(-0.1f)));
    EXPECT_TRUE(BattleEmulation::IsFarAway(emu.GetMapedPosition(4.3f)));
}

TEST(BattleEmulationStep, RangeBoundariesBudgetCarryAndDrop) {
    auto k = Kind(5);
    struct Case {
        float frontPos;   // path position of the front unit after the step
        float dps;        // tower budget for the 1 s step
        float frontHp, secondHp;
    };
    // Range (2, 6); units 1 apart, each 5 health; the step moves them by 1.
    const Case cases[] = {
        {2, 100, 5, 5},     // front exactly on the boundary: not in range, nor the one behind
        {6, 100, 5, 0},     // front exactly on the far boundary; the second (5) is in range
        {4, 8, 0, 2},       // the front dies and the rest of the budget goes on to the second
        {4, 5.0078125f, 0, 5},       // a left-over budget of 0.01 or less is dropped
        {4, 5.015625f, 0, 4.984375f}, // a larger one goes on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frontPos);
        BattleEmulation emu;
        auto w = Wave({k.get()}, {2}, 1);
        ASSERT_TRUE(emu.InitWave(&w, nullptr));
        for (auto& u : emu.MyUnits()) u.universalTimePos += c.frontPos - 1;
        emu.towers.push_back(Tower(c.dps, {2, 6, 100}));
        emu.DoIteration(1, 1);
        EXPECT_NEAR(emu.MyUnits()[0].HP, c.frontHp, 1e-4);
        EXPECT_NEAR(emu.MyUnits()[1].HP, c.secondHp, 1e-4);
        EXPECT_NEAR(emu.towers[0].DamageDone, (5 - c.frontHp) + (5 - c.secondHp), 1e-4);
    }
}

TEST(BattleEmulationStep, SplashTakesTheHitFromLivingUnitsNearby) {
    auto k = Kind(10);
    BattleEmulation emu;
    emu.InitLevel({}, 20, Straight(20));
    auto w = Wave({k.get()}, {4}, 1);
    ASSERT_TRUE(emu.InitWave(&w, nullptr));
    // Front at 10, then 9, 8, 7; the one at 8 is already dead.
    for (auto& u : emu.MyUnits()) u.universalTimePos += 9;
    emu.MyUnits()[2].HP = 0;
    emu.MyUnits()[1].HP = 3;
    emu.towers.push_back(Tower(6, {9.5f, 11}, 2.5f));
    emu.DoIteration(1, 1);
    EXPECT_FLOAT_EQ(emu.MyUnits()[0].HP, 4);  // direct hit
    EXPECT_FLOAT_EQ(emu.MyUnits()[1].HP, -3); // splash may go below 0
    EXPECT_FLOAT_EQ(emu.MyUnits()[2].HP, 0);  // dead units are not splashed
    EXPECT_FLOAT_EQ(emu.MyUnits()[3].HP, 10); // out of the radius
    EXPECT_FLOAT_EQ(emu.towers[0].DamageDone, 6);
}

TEST(BattleEmulationSearch, StatusTellsTheThirtiesApart) {
    auto k = Kind(100);
    struct Case {
        const char* what;
        float dps;
        int count;
        Status status;
        float difficulty;
    };
    const Case cases[] = {
        {"kills at every factor", 1e9f, 3, Status::KilledAtEveryFactor, 30},
        {"never below 1 %", 0, 3, Status::NeverBelowOnePercent, 30},
        {"no units", 10, 0, Status::NoUnits, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BattleEmulation emu;
        emu.InitLevel({}, 10, Straight(10));
        emu.towers.push_back(Tower(c.dps, {0, 10}));
        auto w = Wave({k.get()}, {c.count}, 1);
        ASSERT_TRUE(emu.InitWave(&w, nullptr));
        const auto r = emu.RunEmulation(0.1f);
        EXPECT_EQ(r.status, c.status);
        EXPECT_FLOAT_EQ(r.difficulty, c.difficulty);
        EXPECT_EQ(r.passes, 30);
    }
}

TEST(BattleEmulationSearch, FirstPassInsideTheWindowNeedsNoSearch) {
    // One unit of 1000 health takes 19 half-second steps inside the range: 994.65 of damage.
    auto k = Kind(1000);
    BattleEmulation emu;
    emu.InitLevel({}, 20, Straight(20));
    emu.towers.push_back(Tower(104.7f, {0, 10}));
    auto w = Wave({k.get()}, {1}, 1);
    ASSERT_TRUE(emu.InitWave(&w, nullptr));
    engine::LogCapture log;
    const auto r = emu.RunEmulation(0.5f);
    EXPECT_EQ(r.status, Status::Converged);
    EXPECT_EQ(r.passes, 1);
    const float left = emu.MyUnits()[0].HP;
    ASSERT_GT(left, 0);
    EXPECT_FLOAT_EQ(r.difficulty, 1000 / (1000 - left));
    EXPECT_FALSE(log.Contains("1: ")); // no next wave: no health at the next wave's time
}

TEST(BattleEmulationStep, UnitsOffTheMapAreNeverSplashed) {
    auto k = Kind(10);
    BattleEmulation emu;
    emu.InitLevel({}, 5, Straight(5));
    auto w = Wave({k.get()}, {3}, 1);
    ASSERT_TRUE(emu.InitWave(&w, nullptr));
    // Front at 1 (on the map), then 0 (on the map) and -1 (waiting behind the start).
    emu.DoIteration(1, 1);
    emu.towers.push_back(Tower(4, {0.5f, 2}, 1e30f));
    emu.DoIteration(1, 0);
    EXPECT_FLOAT_EQ(emu.MyUnits()[0].HP, 6);
    EXPECT_FLOAT_EQ(emu.MyUnits()[1].HP, 6);
    EXPECT_FLOAT_EQ(emu.MyUnits()[2].HP, 10);
    // A unit in range beyond the last recorded key is off the map too: it splashes no one.
    // (Two points off the map are at the same far-away point: distance 0.)
    emu.MyUnits()[0].universalTimePos = 6;
    emu.MyUnits()[1].universalTimePos = 5;
    emu.towers[0].Range = {5.5f, 7};
    emu.DoIteration(1, 0);
    EXPECT_FLOAT_EQ(emu.MyUnits()[0].HP, 2);
    EXPECT_FLOAT_EQ(emu.MyUnits()[1].HP, 6);
    EXPECT_FLOAT_EQ(emu.MyUnits()[2].HP, 10);
}
