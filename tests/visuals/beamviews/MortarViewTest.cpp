// The mortar tower's view: the barrel pitch from the distance, the shell lobbed
// after the turn, the area hit at the landing point taken at the attack start,
// an early shot when the next attack starts during a turn, and the shell pool.
#include <gtest/gtest.h>

#include "visuals/MortarTowerVisual.h"
#include "visuals/beamviews/KindKit.h"

using namespace game;
using namespace kinds_test;
using engine::Quaternion;
using engine::Vector3;

namespace {

class MortarView : public KindScene {
protected:
    // Turns the mortar half way round from the unit, so its next turn takes about 0.7 s.
    static void FaceAway(MortarTowerVisual& v, ITarget& unit) {
        Vector3 to = unit.GlobalPosition() - v.MoveTower->position();
        to.y = 0;
        v.MoveTower->SetRotation(Quaternion::LookRotation(to * -1.0f));
    }
    template <class F> void StepUntil(F done, int maxFrames = 500) {
        for (int i = 0; i < maxFrames && !done(); ++i) Step(1, 0.02f);
    }
};

TEST_F(MortarView, TheBarrelPitchFallsWithTheDistanceBetweenTenAndFiftyDegrees) {
    auto k = BuildKind<MortarTowerVisual>("MortarTest");
    ASSERT_TRUE(k.view);
    struct Row {
        float distance, pitch;
    };
    for (Row r : {Row{0, 50}, Row{5, 50}, Row{30, 30}, Row{50, 10}, Row{60, 10}, Row{100, 10}})
        EXPECT_FLOAT_EQ(k.view->PitchFor(r.distance), r.pitch) << "at distance " << r.distance;
    EXPECT_FLOAT_EQ(k.view->distance, 1); // breech to muzzle in the template
}

TEST_F(MortarView, TheShellLandsTheAreaHitWhereTheTargetsAimPointWasAtTheAttackStart) {
    auto k = BuildKind<MortarTowerVisual>("MortarTest");
    ITarget* unit = UnitNearTower(2.5f)->myTarget();
    const Vector3 aimAtStart = unit->GlobalPosition();
    const float d = Vector3::Distance(k.view->transform()->position(), aimAtStart);
    StartAttack(k, unit);
    EXPECT_EQ(k.view->points[2], aimAtStart);
    EXPECT_FALSE(k.view->ActiveMuzzleFlash->activeSelf());

    // The turn, then the shot: muzzle flash, shell at the muzzle, the barrel at its pitch.
    StepUntil([&] { return !k.view->Projectiles.empty(); });
    ASSERT_EQ(k.view->Projectiles.size(), 1u);
    EXPECT_TRUE(hits.empty());
    EXPECT_TRUE(k.view->ActiveMuzzleFlash->activeSelf());
    EXPECT_EQ(SoundCount("mystic_shoot_nuke"), 1);
    engine::GameObject* shell = k.view->Projectiles[0].get();
    engine::GameObject* blast = k.view->Explosions[0].get();
    EXPECT_EQ(shell->transform().parent(), &engine::GameObject::Find("UnitsMap")->transform());
    EXPECT_TRUE(shell->activeSelf());
    EXPECT_FALSE(blast->activeSelf());
    EXPECT_EQ(blast->transform().position(), aimAtStart);
    EXPECT_TRUE(k.view->MoveGun->localRotation() == Quaternion::Euler(-k.view->PitchFor(d), 0, 0));
    const float shot = engine::Time::time();

    // One second of flight (the template's duration), then the hit at the landing point.
    StepUntil([&] { return !hits.empty(); });
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(engine::Time::time() - shot, 1.0f, 0.045f);
    EXPECT_EQ(hits[0].point, aimAtStart);
    EXPECT_EQ(hits[0].duration, 0);
    EXPECT_EQ(hits[0].percentage, 1);
    EXPECT_FALSE(Near(unit->GlobalPosition(), aimAtStart, 0.5f)) << "the unit has walked on";
    EXPECT_EQ(SoundCount("mystic_explosion_nuke3"), 1);
    EXPECT_TRUE(blast->activeSelf());
    EXPECT_TRUE(Near(shell->transform().position(), aimAtStart, 1e-3f));

    // The shell stays 0.5 s, the explosion 2 s more.
    const float landed = engine::Time::time();
    StepUntil([&] { return !shell->activeSelf(); });
    EXPECT_NEAR(engine::Time::time() - landed, 0.5f, 0.045f);
    EXPECT_TRUE(blast->activeSelf());
    StepUntil([&] { return !blast->activeSelf(); });
    EXPECT_NEAR(engine::Time::time() - landed, 2.5f, 0.045f);
    for (const Sound& s : sounds) EXPECT_FLOAT_EQ(s.volume, 0.1f);
}

TEST_F(MortarView, AnAttackStartDuringTheTurnFiresTheEarlierShellAtOnceAlongItsOwnPath) {
    auto k = BuildKind<MortarTowerVisual>("MortarTest");
    ITarget* unit = UnitNearTower(2.5f)->myTarget();
    FaceAway(*k.view, *unit);
    const Vector3 first = unit->GlobalPosition();
    StartAttack(k, unit);
    Step(5, 0.02f);
    EXPECT_TRUE(k.view->Projectiles.empty()) << "still turning";
    const Vector3 second = unit->GlobalPosition();
    ASSERT_FALSE(first == second);
    StartAttack(k, unit);
    ASSERT_EQ(k.view->Projectiles.size(), 1u) << "the first shell went at the second attack start";
    EXPECT_EQ(k.view->Explosions[0]->transform().position(), first);
    EXPECT_EQ(k.view->OnAttackConnectedQueue.size(), 1u);

    StepUntil([&] { return hits.size() == 2; });
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].id, 0);
    EXPECT_EQ(hits[0].point, first);
    EXPECT_EQ(hits[1].id, 1);
    EXPECT_EQ(hits[1].point, second);
    // The second shell took a slot of its own while the first was still out.
    EXPECT_EQ(k.view->Projectiles.size(), 2u);

    // Once both shells and explosions are hidden, the slots are used again.
    StepSeconds(3, 0.02f);
    StartAttack(k, unit);
    StepUntil([&] { return hits.size() == 3; });
    EXPECT_EQ(hits.size(), 3u);
    EXPECT_EQ(k.view->Projectiles.size(), 2u);
    EXPECT_EQ(k.view->Explosions.size(), 2u);
}

struct WalkCase {
    const char* name;
    float unitSpeed;
    bool damaged;
};

class MortarOnWalkers : public MortarView, public testing::WithParamInterface<WalkCase> {};

// With the real gun: the area hit falls where the unit stood when the attack started.
TEST_P(MortarOnWalkers, TheAreaHitCatchesASlowUnitAndMissesAFastOne) {
    const WalkCase c = GetParam();
    basis.BaseRange = 12; // the unit is in range as it leaves the pool
    basis.BaseAOE = 1.5f;
    unitStats.MoveSpeed = c.unitSpeed;
    auto k = BuildKind<MortarTowerVisual>("MortarTest", false);
    int starts = 0;
    k.gun->AddAttackStartEvent({engine::DelegateKey{this, "starts"},
                                [&](IAttacker*, Vector3, ITarget*, const HitCallback&) { ++starts; }});
    int damaged = 0;
    ITarget* unit = TakeOutUnit()->myTarget();
    unit->AddTakeDamageEvent({engine::DelegateKey{this, "damage"}, [&](int, DamageType) { ++damaged; }});
    StepSeconds(1.5f, 0.02f);
    EXPECT_GT(starts, 0);
    EXPECT_EQ(damaged > 0, c.damaged) << damaged << " hits of " << starts << " attack starts";
}

INSTANTIATE_TEST_SUITE_P(Cases, MortarOnWalkers,
                         testing::Values(WalkCase{"Slow", 0.3f, true}, WalkCase{"Fast", 12, false}),
                         [](const testing::TestParamInfo<WalkCase>& i) { return std::string(i.param.name); });

} // namespace
