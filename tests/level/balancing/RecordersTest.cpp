/*
 * Moves a unit past a test tower by hand and checks what the recorders write down. The relay turns
 * its basis into a trigger range, and the tower collects the times of entering and leaving under
 * the basis name. The unit meanwhile samples its own route into a map that is static, so it
 * belongs to the class and not to one recorder. The fixture builds spot and unit anew for each
 * test, and the tests advance the engine step by step so that triggers see each move. A last test
 * measures the walk between two points on the nav mesh.
 */
#include <gtest/gtest.h>

#include "battle/BasicTarget.h"
#include "core/Basis.h"
#include "engine/content/Content.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshTypes.h"
#include "engine/object/SceneManager.h"
#include "engine/physics/SphereCollider.h"
#include "level/balancing/TestTower.h"
#include "level/balancing/UnitForTesting.h"
#include "support/EngineFixture.h"
#include "support/GameContent.h"

using namespace game;

namespace {

class RecordersTest : public testing_support::EngineFixture {
protected:
    RecordersTest() {
        basis.Name = "Laser";
        basis.BaseRange = 2;
        // Only the last factor differs from 1, so a range of 2 x 1.5 = 3 proves that index 6 was
        // the one read.
        basis.BaseRangeInc = {1, 1, 1, 1, 1, 1, 1.5f};
        // Set up inactive, as a scene file would be: the fields are set before Awake.
        auto* spot = Make("Spot");
        spot->SetActive(false);
        relay = spot->AddComponent<ViewRelayForTestTower>();
        relay->MyBasis = &basis;
        tower = spot->AddComponent<TestTower>();
        tower->Relays = {engine::Ref<ViewRelayForTestTower>(relay)};
        spot->SetActive(true);
        unit = Make("Unit");
        unit->AddComponent<engine::SphereCollider>()->radius = 0.1f;
        target = unit->AddComponent<BasicTarget>();
        target->SetEnabledToAttack(true);
        recorder = unit->AddComponent<UnitForTesting>();
        recorder->precision = 0.1f;
        recorder->Speed = 2;
        unit->transform().SetPosition({-10, 0, 0});
        Step(1, 0.02f);
    }

    // Walks the unit along x to `x` in fixed steps.
    void WalkTo(float x) {
        // Moves 0.1 per step of 0.02 seconds, which is small against a range of 3, so the trigger
        // cannot be jumped over. It only walks towards +x; a unit already at or beyond x stays
        // put, so tests set it back to -10 by hand.
        while (unit->transform().position().x < x) {
            auto p = unit->transform().position();
            unit->transform().SetPosition({p.x + 0.1f, 0, 0});
            Step(1, 0.02f);
        }
    }

    Basis basis;
    ViewRelayForTestTower* relay = nullptr;
    TestTower* tower = nullptr;
    engine::GameObject* unit = nullptr;
    BasicTarget* target = nullptr;
    UnitForTesting* recorder = nullptr;
};

} // namespace

TEST_F(RecordersTest, RelayRangeIsTheLevelSixRangeOnACapsuleTrigger) {
    ASSERT_TRUE(relay->ColliderOfView);
    EXPECT_TRUE(relay->ColliderOfView->isTrigger);
    EXPECT_FLOAT_EQ(relay->Range(), 3);
    // The capsule's height is four times the range: 4 x 3 = 12.
    EXPECT_FLOAT_EQ(relay->ColliderOfView->height, 12);
}

TEST_F(RecordersTest, PassingTwiceRecordsTwoPairs) {
    WalkTo(0);
    WalkTo(10);
    // Both ends of this jump lie outside the range, so it adds no times of its own. The two passes
    // give 2 x 2 = 4 strictly rising values.
    unit->transform().SetPosition({-10, 0, 0});
    Step(1, 0.02f);
    WalkTo(10);
    ASSERT_EQ(tower->times.count("Laser"), 1u);
    const auto& t = tower->times.at("Laser");
    ASSERT_EQ(t.size(), 4u);
    for (size_t i = 1; i < t.size(); ++i) EXPECT_LT(t[i - 1], t[i]);
}

TEST_F(RecordersTest, ALeaveWithoutAnEnterIsNotRecorded) {
    target->SetEnabledToAttack(false);
    WalkTo(0); // inside the range, not attackable: no enter
    // Attackable again while already inside, the unit has no recorded entry, so its leaving must
    // not leave half a pair that would shift all later ones.
    target->SetEnabledToAttack(true);
    WalkTo(10); // leaves
    EXPECT_TRUE(tower->times["Laser"].empty());
    unit->transform().SetPosition({-10, 0, 0});
    Step(1, 0.02f);
    WalkTo(10);
    EXPECT_EQ(tower->times["Laser"].size(), 2u); // one clean (entered, left) pair
}

TEST_F(RecordersTest, RouteSamplesAreKeyedByPathPosition) {
    // The walk of about 50 steps lasts about a second, enough for a first sample.
    WalkTo(-5);
    ASSERT_FALSE(UnitForTesting::MapedPositions.empty());
    float last = -1;
    for (const auto& [key, p] : UnitForTesting::MapedPositions) {
        EXPECT_GT(key, last);
        last = key;
    }
    // The first sample comes after more than 6 x precision seconds.
    EXPECT_GT(UnitForTesting::MapedPositions.begin()->first, 2 * 0.6f);
}

namespace {
class DistanceTest : public testing_support::EngineFixture {};
} // namespace

TEST_F(DistanceTest, AStraightStretchOfTheRouteMeasuresItsStraightLength) {
    ASSERT_TRUE(testing_support::LoadGameScene(engine, "TestLevelBuild"));
    // Both points on the mesh surface, so the measure is the walk alone.
    engine::NavMeshHit a, b;
    ASSERT_TRUE(engine::NavMesh::SamplePosition({-6, 0, 6}, a, 1, engine::NavMesh::AllAreas));
    ASSERT_TRUE(engine::NavMesh::SamplePosition({-2, 0, 6}, b, 1, engine::NavMesh::AllAreas));
    auto* from = Make("From");
    from->transform().SetPosition(a.position);
    auto* to = Make("To");
    to->transform().SetPosition(b.position);
    auto* meter = Make("Meter")->AddComponent<DistanceCalculator>();
    // A walk length is never negative, so -1 still standing after the step shows that the meter
    // wrote nothing.
    meter->Distance = -1;
    Step(1, 0.02f);
    EXPECT_FLOAT_EQ(meter->Distance, -1); // no points yet: kept
    meter->StartPoint = from;
    meter->EndPoint = to;
    Step(1, 0.02f);
    EXPECT_NEAR(meter->Distance, engine::Vector3::Distance(a.position, b.position), 1e-3);
    EXPECT_NEAR(meter->Distance, 4, 0.05);
}
