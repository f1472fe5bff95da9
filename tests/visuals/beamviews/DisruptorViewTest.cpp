// The lightning tower's view: the line at the attack start, the hit at the end of
// the frame, the impact burst, the growing ball, and the element effects.
#include <gtest/gtest.h>

#include "visuals/DisruptorTowerVisual.h"
#include "visuals/beamviews/KindKit.h"

using namespace game;
using namespace kinds_test;
using engine::Vector3;

namespace {

// Both helpers read activeInHierarchy, so a part under a switched-off parent counts as hidden.
// They follow the view's pointers unchecked, so the kind must be built first.
class DisruptorView : public KindScene {
protected:
    static bool LineShown(DisruptorTowerVisual& v) { return v.lightning->gameObject()->activeInHierarchy(); }
    static bool BurstShown(DisruptorTowerVisual& v) { return v.lightningExplosion->activeInHierarchy(); }
};

// One row per area setting: aoe goes into the basis before the tower is built, sound is the only
// sound the shot may make, and burstScale is the uniform scale expected of the burst, 0.5 without
// an area and 3 for an area of 3.
struct BurstCase {
    // Becomes part of the test's name, so gtest needs it unique and made of letters, digits and
    // underscores.
    const char* name;
    float aoe;
    const char* sound;
    float burstScale;
};

class DisruptorShot : public DisruptorView, public testing::WithParamInterface<BurstCase> {};

TEST_P(DisruptorShot, TheHitLandsAtTheEndOfTheFrameThenTheBurstShowsForHalfAnAttackDelay) {
    const BurstCase c = GetParam();
    basis.BaseAOE = c.aoe;
    auto k = BuildKind<DisruptorTowerVisual>("DisruptorTest");
    ASSERT_TRUE(k.view && k.view->lightningExplosion && k.view->LightningBall);
    EXPECT_FALSE(BurstShown(*k.view));
    EXPECT_FALSE(LineShown(*k.view));
    ITarget* unit = UnitNearTower(2)->myTarget();

    StartAttack(k, unit);
    // The line is drawn inside the attack start, but the hit waits for the end of the next stepped
    // frame, which is why shotFrame is Frame() + 1.
    EXPECT_TRUE(hits.empty());
    EXPECT_TRUE(LineShown(*k.view));
    EXPECT_EQ(k.view->lightning->GetPosition(0), k.view->AttackPoint->position());
    EXPECT_EQ(k.view->lightning->GetPosition(1), unit->GlobalPosition());
    const int64_t shotFrame = Frame() + 1;
    Step(1, 0.02f);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].frame, shotFrame);
    EXPECT_EQ(hits[0].duration, 0);
    EXPECT_EQ(hits[0].percentage, 1);
    EXPECT_EQ(hits[0].point, Vector3::zero());
    EXPECT_EQ(SoundCount(c.sound), 1);
    EXPECT_EQ(sounds.size(), 1u);
    EXPECT_EQ(k.view->lightningExplosion->transform().localScale(), Vector3(c.burstScale, c.burstScale, c.burstScale));
    EXPECT_TRUE(k.view->drawShoot);
    EXPECT_TRUE(LineShown(*k.view));
    EXPECT_FALSE(BurstShown(*k.view));

    // Counted from the landing, steps of 0.02 s reach 0.08 and then 0.10, where the loop ends with
    // the line still up. The step to 0.12 swaps the line for the burst. The limit of 0.095 sits
    // between two steps, so float rounding can't add one.
    const float landed = engine::Time::time();
    while (engine::Time::time() - landed < 0.095f) Step(1, 0.02f);
    EXPECT_TRUE(LineShown(*k.view));
    Step(1, 0.02f);
    EXPECT_FALSE(LineShown(*k.view));
    EXPECT_TRUE(BurstShown(*k.view));
    EXPECT_FALSE(k.view->drawShoot);
    // Half an attack delay (0.25 s) later the burst goes.
    while (engine::Time::time() - landed < 0.345f) Step(1, 0.02f);
    // The loop passes 0.34 and ends at 0.36 s, just short of 0.12 + 0.25 = 0.37; the step to 0.38
    // then hides the burst.
    EXPECT_TRUE(BurstShown(*k.view));
    StepSeconds(0.02f, 0.02f);
    EXPECT_FALSE(BurstShown(*k.view));
    EXPECT_EQ(hits.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, DisruptorShot,
                         testing::Values(BurstCase{"WithoutArea", 0, "LightningImpact1", 0.5f},
                                         BurstCase{"WithArea", 3, "mystic_explosion_lightning", 3}),
                         [](const testing::TestParamInfo<BurstCase>& i) { return std::string(i.param.name); });

// Guards the queue: a second start before the frame ends must add a hit, not replace the first
// one. The ids show the order kept, and the equal frames show that one frame's end empties the
// whole queue.
TEST_F(DisruptorView, TwoAttackStartsInOneFrameBothLandAtItsEndInOrder) {
    auto k = BuildKind<DisruptorTowerVisual>("DisruptorTest");
    ITarget* unit = UnitNearTower(2)->myTarget();
    StartAttack(k, unit);
    StartAttack(k, unit);
    EXPECT_EQ(k.view->OnAttackConnectedQueue.size(), 2u);
    Step(1, 0.02f);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].id, 0);
    EXPECT_EQ(hits[1].id, 1);
    EXPECT_EQ(hits[0].frame, hits[1].frame);
    EXPECT_TRUE(k.view->OnAttackConnectedQueue.empty());
}

TEST_F(DisruptorView, TheLineFollowsTheTargetAndTheBallGrowsAgainAtEveryAttackStart) {
    auto k = BuildKind<DisruptorTowerVisual>("DisruptorTest");
    engine::Transform* ball = k.view->LightningBall.get();
    ASSERT_TRUE(ball && k.view->tempLighting);
    EXPECT_EQ(ball->parent(), &k.view->towerObject->transform());
    EXPECT_EQ(ball->localPosition(), Vector3(0, 5.4f, 0));
    EXPECT_TRUE(ball->rotation() == engine::Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(k.view->tempLighting->localPosition(), Vector3(0, 1.35f, 0));
    EXPECT_TRUE(k.view->tempLighting->rotation() == engine::Quaternion::Euler(-90, 180, 0));

    ITarget* unit = UnitNearTower(2)->myTarget();
    StartAttack(k, unit);
    // The attack start drops the ball from its resting place to nothing at the parent's origin, so
    // the growth checked below begins from zero.
    EXPECT_EQ(ball->localScale(), Vector3::zero());
    EXPECT_EQ(ball->localPosition(), Vector3::zero());
    Step(3, 0.02f);
    engine::LineRenderer* line = k.view->lightning.get();
    ASSERT_TRUE(LineShown(*k.view));
    EXPECT_TRUE(Near(line->GetPosition(1), unit->GlobalPosition()));
    const float length = Vector3::Distance(line->GetPosition(0), line->GetPosition(1));
    EXPECT_NEAR(line->material()->mainTextureScale().x, length / 3, 1e-4f);
    // The texture scrolls 8 per second: three steps of 0.02 s give -0.48.
    EXPECT_NEAR(line->material()->mainTextureOffset().x, -8 * 0.02f * 3, 1e-4f);
    Vector3 facing = k.view->MoveTower->forward();
    // The turning part stays level: its forward direction has no vertical component.
    EXPECT_NEAR(facing.y, 0, 1e-4f);

    // The ball rises over half an attack delay and grows over a whole one.
    StepSeconds(0.3f, 0.02f);
    // Now 0.06 + 0.3 = 0.36 s have passed since the attack start, beyond the 0.25 s rise but short
    // of the 0.5 s growth. Another 0.25 s makes 0.61, so the scale has settled at 1.3.
    EXPECT_NEAR(ball->localPosition().y, 5.54f, 1e-4f);
    EXPECT_LT(ball->localScale().x, 1.3f);
    StepSeconds(0.25f, 0.02f);
    EXPECT_NEAR(ball->localScale().x, 1.3f, 1e-4f);

    // At the sale the ball and the decoration go.
    k.tower->SellTower(5);
    EXPECT_FALSE(ball->gameObject()->activeSelf());
    EXPECT_FALSE(k.view->tempLighting->gameObject()->activeSelf());
}

// Here the gun starts the attacks itself, and the test only counts starts against damage taken by
// the unit.
TEST_F(DisruptorView, TheRealGunsAttacksAllLandOnTheWalkingUnit) {
    auto k = BuildKind<DisruptorTowerVisual>("DisruptorTest", false);
    int starts = 0;
    k.gun->AddAttackStartEvent({engine::DelegateKey{this, "starts"},
                                [&](IAttacker*, Vector3, ITarget*, const HitCallback&) { ++starts; }});
    int damaged = 0;
    ITarget* unit = TakeOutUnit()->myTarget();
    unit->AddTakeDamageEvent({engine::DelegateKey{this, "damage"}, [&](int, DamageType) { ++damaged; }});
    StepSeconds(3, 0.02f);
    // Without this check the equality below would also pass with no shot fired. The counts can
    // match exactly because a hit lands in the frame of its attack, leaving none in flight after
    // the last step.
    EXPECT_GT(starts, 0);
    EXPECT_EQ(damaged, starts);
}

} // namespace
