// The gatling tower's view: the hit lands when the barrel turn at 250 degrees
// per second completes, with the pitch held within 20 degrees; tracers, the
// splash gatling's model and impacts; turns alive across a model swap.
#include <gtest/gtest.h>

#include "engine/nav/NavMesh.h"
#include "visuals/GatlingData.h"
#include "visuals/GatlingTowerVisual.h"
#include "visuals/beamviews/KindKit.h"

using namespace game;
using namespace kinds_test;
using engine::Quaternion;
using engine::Vector3;

namespace {

class GatlingView : public KindScene {
protected:
    // The barrel's goal for the unit now: yaw towards it, pitch clamped to 20 degrees.
    static Quaternion Goal(GatlingTowerVisual& v, ITarget& unit) {
        const Vector3 e = Quaternion::LookRotation(unit.GlobalPosition() - v.LookPoint->position()).eulerAngles();
        const float pitch = engine::Mathf::Clamp(e.x > 180 ? e.x - 360 : e.x, -20.0f, 20.0f);
        return Quaternion::Euler(pitch, e.y, e.z);
    }
};

struct TurnCase {
    const char* name;
    float startYawFromTarget; // degrees the barrel faces away from the unit before the attack
};

class GatlingTurn : public GatlingView, public testing::WithParamInterface<TurnCase> {};

TEST_P(GatlingTurn, TheHitLandsWhenTheBarrelIsAlignedAtTwoHundredFiftyDegreesPerSecond) {
    const TurnCase c = GetParam();
    auto k = BuildKind<GatlingTowerVisual>("GatlingTest");
    ASSERT_TRUE(k.view && k.view->LookPoint && k.view->MoveTower);
    ITarget* unit = UnitNearTower(2)->myTarget();
    const Quaternion goal = Goal(*k.view, *unit);
    k.view->MoveTower->SetRotation(Quaternion::Euler(0, c.startYawFromTarget, 0) * goal);
    const float turn = Quaternion::Angle(k.view->MoveTower->rotation(), goal) / 250.0f;

    StartAttack(k, unit);
    const float start = engine::Time::time();
    float landed = -1;
    for (int i = 0; i < 200 && hits.empty(); ++i) {
        Step(1, 0.02f);
        if (!hits.empty()) landed = engine::Time::time() - start;
    }
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_GE(landed, turn - 1e-4f);
    EXPECT_LE(landed, turn + 0.045f);
    EXPECT_EQ(hits[0].duration, 0);
    EXPECT_EQ(hits[0].percentage, 1);
    EXPECT_EQ(hits[0].point, Vector3::zero());
    // The unit stands below the barrel's reach of 20 degrees: the barrel stops at the limit.
    EXPECT_TRUE(k.view->MoveTower->rotation() == goal);
    EXPECT_NEAR(k.view->MoveTower->rotation().eulerAngles().x, 20, 0.01f);
    EXPECT_EQ(SoundCount("plane_red_explo"), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, GatlingTurn,
                         testing::Values(TurnCase{"AlreadyFacing", 0}, TurnCase{"QuarterTurn", 90},
                                         TurnCase{"HalfTurn", 179}),
                         [](const testing::TestParamInfo<TurnCase>& i) { return std::string(i.param.name); });

TEST_F(GatlingView, TwoAttackStartsInOneFrameBothLandAndEachHitFliesATracer) {
    auto k = BuildKind<GatlingTowerVisual>("GatlingTest");
    ITarget* unit = UnitNearTower(2)->myTarget();
    ASSERT_EQ(k.view->ActiveBullet.size(), 1u);
    EXPECT_FALSE(k.view->ActiveBullet[0]->activeSelf());
    StartAttack(k, unit);
    StartAttack(k, unit);
    for (int i = 0; i < 100 && hits.size() < 2; ++i) Step(1, 0.02f);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].id, 0);
    EXPECT_EQ(hits[1].id, 1);
    // The second tracer found the first one still flying and joined the list.
    ASSERT_EQ(k.view->ActiveBullet.size(), 2u);
    StepSeconds(0.2f, 0.02f);
    // Both flew from the muzzle to the unit and were hidden when they arrived.
    for (const auto& tracer : k.view->ActiveBullet) {
        EXPECT_FALSE(tracer->activeSelf());
        EXPECT_TRUE(Near(tracer->transform().position(), unit->GlobalPosition(), 1));
    }
    // A third hit reuses a tracer that has landed.
    StartAttack(k, unit);
    for (int i = 0; i < 100 && hits.size() < 3; ++i) Step(1, 0.02f);
    EXPECT_EQ(hits.size(), 3u);
    EXPECT_EQ(k.view->ActiveBullet.size(), 2u);
}

struct SplashCase {
    const char* name;
    float aoeAtStart;
};

class GatlingSplash : public GatlingView, public testing::WithParamInterface<SplashCase> {};

// Whether the area came with the first level (whose event the view missed) or with a level-up.
TEST_P(GatlingSplash, AGatlingWithAnAreaIsTheSplashGatlingWithImpactsAndNoTracers) {
    basis.BaseAOE = GetParam().aoeAtStart;
    auto k = BuildKind<GatlingTowerVisual>("GatlingTest");
    basis.BaseAOE = 2;
    k.tower->SetLevel(2);
    Step(1, 0.02f);
    ASSERT_TRUE(k.view->CurrentModel && k.view->CurrentModel->GetComponent<GatlingData>());
    EXPECT_EQ(k.view->CurrentTrigger, "SplashAttack");
    EXPECT_EQ(k.view->originExplosion.size(), 2u);
    EXPECT_EQ(k.view->ActiveExplosion.size(), 2u);
    ASSERT_EQ(k.view->ImpactExplosion.size(), 4u);
    for (const auto& impact : k.view->ImpactExplosion) EXPECT_FALSE(impact->activeSelf());

    ITarget* unit = UnitNearTower(2)->myTarget();
    StartAttack(k, unit);
    for (int i = 0; i < 100 && hits.empty(); ++i) Step(1, 0.02f);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].point, Vector3::zero());
    for (const auto& tracer : k.view->ActiveBullet) EXPECT_FALSE(tracer->activeSelf());

    // The animation's events: a muzzle flash at a flash point, impacts on the ground near the target.
    k.view->instantiateExplosion(1);
    EXPECT_TRUE(k.view->ActiveExplosion[1]->activeSelf());
    EXPECT_EQ(k.view->ActiveExplosion[1]->transform().position(), k.view->originExplosion[1]->transform().position());
    k.view->instantiateExplosion(7); // no such flash point
    k.view->ShowImpact();
    EXPECT_EQ(k.view->impactCount, 2);
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* impact = k.view->ImpactExplosion[i].get();
        EXPECT_TRUE(impact->activeSelf());
        const Vector3 at = impact->transform().position();
        EXPECT_FLOAT_EQ(at.y, unit->GlobalPosition().y);
        // A point of the scatter circle (area times 1.1), moved onto the walkable ground within 4.
        EXPECT_LE(Vector3::Distance(Flat(at), Flat(unit->GlobalPosition())), 2 * 1.1f + 4);
        engine::NavMeshHit onGround;
        EXPECT_TRUE(engine::NavMesh::SamplePosition(at, onGround, 0.2f, 1));
    }
    k.view->ShowImpact();
    k.view->ShowImpact();
    EXPECT_EQ(k.view->impactCount, 2); // around the four bursts and on
    // The next attack start hides the flashes and the bursts.
    StartAttack(k, unit);
    EXPECT_FALSE(k.view->ActiveExplosion[1]->activeSelf());
    for (const auto& impact : k.view->ImpactExplosion) EXPECT_FALSE(impact->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Cases, GatlingSplash,
                         testing::Values(SplashCase{"AreaFromTheFirstLevel", 2}, SplashCase{"AreaGainedAtALevelUp", 0}),
                         [](const testing::TestParamInfo<SplashCase>& i) { return std::string(i.param.name); });

TEST_F(GatlingView, AModelSwapDuringATurnLandsThatTurnsHitSoLaterHitsAreNotLate) {
    auto k = BuildKind<GatlingTowerVisual>("GatlingTest");
    ITarget* unit = UnitNearTower(2)->myTarget();
    k.view->MoveTower->SetRotation(Quaternion::Euler(0, 179, 0) * Goal(*k.view, *unit));
    StartAttack(k, unit);
    Step(2, 0.02f);
    EXPECT_TRUE(hits.empty());
    basis.BaseAOE = 2;
    k.tower->SetLevel(2); // the splash model replaces the turning barrel
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_TRUE(k.view->OnAttackConnectedQueue.empty());

    StartAttack(k, unit);
    for (int i = 0; i < 100 && hits.size() < 2; ++i) Step(1, 0.02f);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[1].id, 1);
    EXPECT_TRUE(k.view->OnAttackConnectedQueue.empty());
}

TEST_F(GatlingView, TheRealGunsAttacksAllLandOnTheWalkingUnit) {
    auto k = BuildKind<GatlingTowerVisual>("GatlingTest", false);
    int starts = 0;
    k.gun->AddAttackStartEvent({engine::DelegateKey{this, "starts"},
                                [&](IAttacker*, Vector3, ITarget*, const HitCallback&) { ++starts; }});
    int damaged = 0;
    ITarget* unit = TakeOutUnit()->myTarget();
    unit->AddTakeDamageEvent({engine::DelegateKey{this, "damage"}, [&](int, DamageType) { ++damaged; }});
    StepSeconds(3, 0.02f);
    StepSeconds(1, 0.02f); // the last turn completes
    EXPECT_GT(starts, 0);
    EXPECT_EQ(damaged, starts);
}

} // namespace
