// A small level end to end: three spots along a straight route, two bases, two waves.
#include <gtest/gtest.h>

#include <memory>

#include "core/Basis.h"
#include "core/UnitStats.h"
#include "engine/util/Log.h"
#include "level/balancing/LevelAppraisal.h"

using namespace game;

namespace {

// Each basis has 16 level-up costs but 17 damage and 17 speed factors. The damage factors run from
// 1 to 4.2 in steps of 0.2, so a base damage of 10 ends at 42.
std::unique_ptr<Basis> MakeBasis(const std::string& name, float damage, float aoe) {
    auto b = std::make_unique<Basis>();
    b->name = name;
    b->Name = name;
    b->BaseDamage = damage;
    b->BaseAttackSpeed = 100;
    b->BaseAOE = aoe;
    b->BaseLevelUpCost = {30, 20, 25, 30, 35, 40, 50, 55, 60, 65, 70, 80, 85, 90, 95, 100};
    for (int j = 0; j <= 16; ++j) b->BaseDmgInc.push_back(1 + 0.2f * static_cast<float>(j));
    b->BaseASInc.assign(17, 1);
    return b;
}

struct SmallLevel {
    // The input below holds raw pointers to these four objects, so they are declared before it and
    // outlive it.
    std::unique_ptr<Basis> gun = MakeBasis("Gun", 10, 0), splash = MakeBasis("Splash", 4, 1.5f);
    std::unique_ptr<UnitStats> runner = std::make_unique<UnitStats>(), brute = std::make_unique<UnitStats>();
    LevelAppraisalInput input;

    SmallLevel() {
        runner->MaxHp = 60;
        runner->MoveSpeed = 2;
        runner->Energy = 5;
        brute->MaxHp = 150;
        brute->MaxShield = 20;
        brute->MoveSpeed = 1;
        brute->Energy = 12;
        input.times.resize(3);
        input.times[0] = {{"Gun", {2, 10}}, {"Splash", {3, 9}}};
        // Each list is a flat run of (entered, left) pairs. The Gun at spot 1 reaches the route
        // twice, 11 to 19 and 24 to 26, which makes 10 seconds inside.
        input.times[1] = {{"Gun", {11, 19, 24, 26}}, {"Splash", {12, 18}}};
        input.times[2] = {{"Gun", {21, 29}}, {"Splash", {22, 28}}};
        // A step of 0.5 is exact in binary, so the loop really reaches t = 30: 61 samples, the
        // last one at endTime.
        for (float t = 0; t <= 30; t += 0.5f) input.positions.push_back({t, {t, 0}});
        input.endTime = 30;
        SpawnManager::SpawnWaveItem w1;
        w1.SpawnItems = {runner.get()};
        w1.SpawnCount = {6};
        w1.TimeBetweenSpawnUnit = 0.5f;
        SpawnManager::SpawnWaveItem w2;
        w2.SpawnItems = {runner.get(), brute.get()};
        w2.SpawnCount = {4, 2};
        w2.TimeBetweenSpawnUnit = 1;
        w2.TimeBeforeTheWave = 3;
        input.waves = {w1, w2};
        input.bases = {gun.get(), splash.get()};
        // Entries are spot, basis name and energy, and they are not in spot order. The appraisal's
        // towerEnergy follows this order, so the test compares it with 480, 360, 240.
        input.layout = {{1, "Gun", 480}, {0, "Splash", 360}, {2, "Gun", 240}};
        input.precision = 0.1f;
        input.aoeCoefficient = 0.5f;
    }
};

} // namespace

TEST(GoldenAppraisal, SmallLevelDifficultiesArePinned) {
    SmallLevel level;
    engine::LogCapture log;
    std::vector<int> progress;
    const LevelAppraisal a = AppraiseLevel(level.input, [&](int done, int) { progress.push_back(done); });
    // The message is evaluated only on failure, when there is a first problem to index.
    ASSERT_TRUE(a.problems.empty()) << a.problems[0];
    ASSERT_EQ(a.waves.size(), 2u);
    EXPECT_EQ(progress, (std::vector<int>{1, 2}));
    for (const auto& w : a.waves) {
        SCOPED_TRACE(w.wave);
        EXPECT_EQ(w.result.status, BattleEmulation::SearchStatus::Converged);
    }
    EXPECT_NEAR(a.waves[0].result.difficulty, 1.135945f, 1e-4);
    EXPECT_NEAR(a.waves[1].result.difficulty, 1.400371f, 1e-4);
    // The upgrade energy is count times Energy summed over the wave: 6 x 5 = 30 here, then 4 x 5 +
    // 2 x 12 = 44.
    EXPECT_EQ(a.waves[0].upgradeEnergy, 30);
    EXPECT_EQ(a.waves[1].upgradeEnergy, 44);
    // The towers' energy per wave, as a real battle would be built from: the layout, then part
    // of the first wave's energy spread over it.
    const std::vector<float> first = {480, 360, 240};
    ASSERT_EQ(a.waves[0].towerEnergy.size(), 3u);
    ASSERT_EQ(a.waves[1].towerEnergy.size(), 3u);
    float before = 0, after = 0;
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(a.waves[0].towerEnergy[i], first[i], 1e-3) << i;
        EXPECT_GE(a.waves[1].towerEnergy[i], a.waves[0].towerEnergy[i] - 1e-3f) << i;
        before += a.waves[0].towerEnergy[i];
        after += a.waves[1].towerEnergy[i];
    }
    EXPECT_GT(after, before);
    // All towers together gain at most the 30 energy of the first wave; the small slack absorbs
    // float rounding.
    EXPECT_LE(after - before, 30 + 1e-2);
}

TEST(GoldenAppraisal, TwoBasesCannotBePlacedAutomatically) {
    SmallLevel level;
    // Without a layout the towers must be placed automatically, which needs three bases. The
    // refusal comes back as one problem and an empty wave list.
    level.input.layout.clear();
    level.input.startEnergy = 300;
    engine::LogCapture log;
    const LevelAppraisal a = AppraiseLevel(level.input);
    ASSERT_EQ(a.problems.size(), 1u);
    EXPECT_NE(a.problems[0].find("fewer than three"), std::string::npos);
    EXPECT_TRUE(a.waves.empty());
}
