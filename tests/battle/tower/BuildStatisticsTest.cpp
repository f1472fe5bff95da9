// The lifetime statistics of tower building: the "TowerBuild" handler and the
// unused build recorder.
#include <gtest/gtest.h>

#include "battle/tower/TowerKit.h"
#include "core/StatisticsManager.h"

using namespace game;
using namespace tower_test;

namespace {

// Builds towers on a spot and reads the counters that the statistics manager keeps in the
// settings. The manager is made after the scene and destroyed before it, and it hears of builds by
// itself, so a test only has to build.
class BuildStatistics : public TowerScene {
protected:
    void SetUp() override {
        TowerScene::SetUp();
        stats = Make("StatisticsManager")->AddComponent<StatisticsManager>();
    }
    void TearDown() override {
        if (StatisticsManager::Link) engine::DestroyImmediate(StatisticsManager::Link->gameObject());
        TowerScene::TearDown();
    }
    void BuildOf(Basis& b, CurrentDropAreaBonus bonus = CurrentDropAreaBonus::None) {
        proto->MyBasis = &b;
        Built built = Build(bonus);
        // Destroy takes effect with the following step, which clears the old tower before the next
        // build.
        engine::Destroy(built.tower->gameObject());
        Step(1, 0.02f);
    }

    StatisticsManager* stats = nullptr;
};

TEST_F(BuildStatistics, EveryBuildCountsItsBasisAndADamageSpotMarksTheGame) {
    Basis laser = basis, gatling = basis;
    laser.Name = "Laser";
    gatling.Name = "Arrows";
    // A counter adds to its stored value, so two builds turn 5 into 7, while the laser's starts
    // from nothing. The Range bonus does not set the flag.
    settings->SetInt("BASIS_Arrows_USES", 5);
    BuildOf(gatling);
    BuildOf(gatling, CurrentDropAreaBonus::Range);
    BuildOf(laser);
    EXPECT_EQ(settings->GetInt("TOWERS_BUILD"), 3);
    EXPECT_EQ(settings->GetInt("BASIS_Arrows_USES"), 7);
    EXPECT_EQ(settings->GetInt("BASIS_Laser_USES"), 1);
    EXPECT_EQ(settings->GetInt("CountUniqBasisInOneGame"), 2);
    EXPECT_FALSE(stats->useSpecialDropArea);
    BuildOf(laser, CurrentDropAreaBonus::Damage);
    EXPECT_TRUE(stats->useSpecialDropArea);
    EXPECT_EQ(settings->GetInt("TOWERS_BUILD"), 4);
}

TEST_F(BuildStatistics, TheRecorderCountsWithoutLookingAtTheSpot) {
    Built b = Build(CurrentDropAreaBonus::Damage);
    // The build itself has set the flag, so it is cleared to show that the direct call leaves it
    // alone.
    stats->useSpecialDropArea = false;
    stats->OnTowerBuild(b.tower);
    EXPECT_EQ(settings->GetInt("TOWERS_BUILD"), 2); // the build itself, then the recorder
    EXPECT_EQ(settings->GetInt("BASIS_Tester_USES"), 2);
    EXPECT_FALSE(stats->useSpecialDropArea);
}

} // namespace
