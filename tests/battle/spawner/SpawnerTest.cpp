// The spawner part: releases by style up to the total, the delay, switching off and on,
// and released objects that become attackable at their spawn end.
#include <gtest/gtest.h>

#include "battle/BattleTestKit.h"
#include "battle/Spawner.h"

using namespace game;
using namespace battle_test;

namespace {

// Releases copies of an inactive template from a spawner and counts them as children of the
// "UnitsMap" object, which must exist before any release. Init gives the spawner its style, delay
// and total; switching it on starts the timed releases, while SpawnUnit makes one release
// directly.
class SpawnerTest : public BattleFixture {
protected:
    void SetUp() override {
        Make("UnitsMap");
        tpl = Make("Template");
        tpl->SetActive(false);
        tpl->AddComponent<UnitTarget>()->Init(TargetStats(0, 10, ArmorType::NORMAL, 0.5f, 0), ObjectType::INFANTRY,
                                               "Child");
        tpl->AddComponent<Base>();
        spawner = Make("Nest")->AddComponent<Spawner>();
        spawner->transform()->SetPosition({3, 0, 1});
    }
    size_t Released() const { return engine::GameObject::Find("UnitsMap")->transform().childCount(); }

    engine::GameObject* tpl = nullptr;
    Spawner* spawner = nullptr;
};

// The total is checked before a release and does not cut it short: 5 is below 7, so a second full
// five follows after one second. At 10 the releases end.
TEST_F(SpawnerTest, AFiveSpawnerWithMaximumSevenReleasesTenInTwoGoes) {
    spawner->Init(SpawnerStats(UnitSpawnStyle::FIVE, 1.0f, 7), tpl);
    spawner->SetSide(2);
    int events = 0;
    spawner->AddSpawnEvent({engine::DelegateKey{spawner, "count"}, [&events](IBaseControl*) { ++events; }});
    spawner->SetIsSpawning(true);
    EXPECT_EQ(Released(), 5u);
    EXPECT_EQ(events, 5);
    StepSeconds(0.9f);
    EXPECT_EQ(Released(), 5u);
    StepSeconds(0.2f);
    EXPECT_EQ(Released(), 10u);
    StepSeconds(3);
    EXPECT_EQ(Released(), 10u);
    EXPECT_EQ(spawner->AlreadySpawnUnits(), 10);
}

TEST_F(SpawnerTest, SwitchingOffAndOnReleasesAtOnce) {
    spawner->Init(SpawnerStats(UnitSpawnStyle::PAIR, 5.0f, 10), tpl);
    spawner->SetIsSpawning(true);
    StepSeconds(1);
    spawner->SetIsSpawning(false);
    spawner->SetIsSpawning(true);
    // Each switching on releases a pair at once, although only one of the five seconds had passed.
    // Four is still below the total of 10, so it is Die_Uninit that stops further pairs.
    EXPECT_EQ(Released(), 4u);
    spawner->Die_Uninit();
    StepSeconds(6);
    EXPECT_EQ(Released(), 4u);
}

TEST_F(SpawnerTest, ReleasedObjectsAreUnattackableUntilTheirSpawnEnds) {
    spawner->Init(SpawnerStats(UnitSpawnStyle::DEFAULT, 5.0f, 1), tpl);
    spawner->SetSide(2);
    std::vector<IBaseControl*> made = spawner->SpawnUnit(nullptr);
    ASSERT_EQ(made.size(), 1u);
    auto* base = dynamic_cast<Base*>(made[0]);
    ASSERT_NE(base, nullptr);
    EXPECT_TRUE(base->gameObject()->activeSelf());
    EXPECT_NEAR(base->transform()->position().x, 3, 1e-4);
    EXPECT_FALSE(base->myTarget()->EnabledToAttack());
    Step(1);
    EXPECT_EQ(base->Side(), 2);
    base->SpawnEnd();
    EXPECT_TRUE(base->myTarget()->EnabledToAttack());
}

TEST_F(SpawnerTest, WithoutTemplateOrParentNothingIsReleasedNorCounted) {
    spawner->Init(SpawnerStats(UnitSpawnStyle::DEFAULT, 5.0f, 3), nullptr);
    // The same call released one object in the test above, so here the null template alone empties
    // the result.
    EXPECT_TRUE(spawner->SpawnUnit(nullptr).empty());
    EXPECT_EQ(spawner->AlreadySpawnUnits(), 0);
}

} // namespace
