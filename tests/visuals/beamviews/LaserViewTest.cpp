// The laser tower's view: the hit inside the attack start, the beam held for one
// attack delay with its loop sound, and the dish with a sky strike once it has an area.
#include <gtest/gtest.h>

#include "visuals/LaserTowerVisual.h"
#include "visuals/ModelData.h"
#include "visuals/beamviews/KindKit.h"

using namespace game;
using namespace kinds_test;
using engine::Vector3;

namespace {

// BeamShown and BeamHidden are not opposites: both need a line renderer, and a beam with just some
// of its parts switched on satisfies neither. Checking BeamHidden is therefore stricter than
// checking that BeamShown is false.
class LaserView : public KindScene {
protected:
    static bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeInHierarchy(); }
    static bool BeamShown(LaserTowerVisual& v) {
        return Shown(v.ActiveLaserStart) && Shown(v.ActiveLaserEnd) && v.lineRender &&
               v.lineRender->gameObject()->activeInHierarchy();
    }
    static bool BeamHidden(LaserTowerVisual& v) {
        return !Shown(v.ActiveLaserStart) && !Shown(v.ActiveLaserEnd) && v.lineRender &&
               !v.lineRender->gameObject()->activeInHierarchy();
    }
};

TEST_F(LaserView, TheHitLandsInsideTheAttackStartBeforeTheTowersOwnHooks) {
    auto k = BuildKind<LaserTowerVisual>("LaserTest");
    ASSERT_TRUE(k.view);
    EXPECT_TRUE(BeamHidden(*k.view));
    ITarget* unit = UnitNearTower(2)->myTarget();
    // No run of this test can record 99 hits, so the check for 1 below also fails if the hook
    // never ran.
    size_t hitsSeenByHook = 99;
    // The hook copies the hit count at the moment it is called. Reading 1 there means the hit
    // callback had already run when the tower's own listeners were told of the attack.
    k.tower->OnAttackTower.Add({engine::DelegateKey{this, "hook"}, [&](TowerBase*, ITarget*) {
                                    hitsSeenByHook = hits.size();
                                }});
    const int64_t frame = Frame();
    StartAttack(k, unit);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hitsSeenByHook, 1u);
    EXPECT_EQ(hits[0].frame, frame);
    EXPECT_EQ(hits[0].duration, 0);
    EXPECT_EQ(hits[0].percentage, 1);
    // The laser passes a zero point with its hit, not the target's position, so code that receives
    // the hit must take the place from the target.
    EXPECT_EQ(hits[0].point, Vector3::zero());
    EXPECT_TRUE(BeamShown(*k.view));
    EXPECT_FLOAT_EQ(k.view->shotDuration, k.gun->AttackDelay());

    // A second attack start in the same frame lands at once too.
    StartAttack(k, unit);
    // No frame is stepped between the two starts, so a beam that is still held neither delays nor
    // swallows the next hit.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[1].frame, frame);
}

TEST_F(LaserView, TheBeamIsHeldOnTheTargetForOneAttackDelayWithItsLoopSound) {
    auto k = BuildKind<LaserTowerVisual>("LaserTest");
    ITarget* unit = UnitNearTower(2)->myTarget();
    StartAttack(k, unit);
    // Taken before any frame runs, so it is the time of the attack start itself. The beam must
    // still be drawn at 0.45 s and be gone about 0.1 s later, which brackets the attack delay from
    // both sides.
    const float start = engine::Time::time();
    Step(1, 0.02f);
    // The first frame starts the loop; the second stops it once and starts it again.
    EXPECT_EQ(SoundCount("lightning_loop", true, true), 1);
    Step(1, 0.02f);
    EXPECT_EQ(SoundCount("lightning_loop", true, true), 2);
    EXPECT_EQ(SoundCount("lightning_loop", true, false), 1);
    while (engine::Time::time() - start < 0.45f) {
        Step(1, 0.02f);
        ASSERT_TRUE(BeamShown(*k.view));
        const Vector3 aim = unit->GlobalPosition();
        EXPECT_TRUE(Near(k.view->lineRender->GetPosition(0), k.view->AttackPoint->position()));
        EXPECT_TRUE(Near(k.view->lineRender->GetPosition(1), aim));
        EXPECT_TRUE(Near(k.view->ActiveLaserEnd->transform().position(), aim));
        // The turret faces the target at its own height.
        const Vector3 facing = k.view->MoveTower->forward();
        // The height difference is removed before the directions are compared, because the turret
        // only turns level. A dot product above 0.999 allows an error of about 2.5 degrees.
        Vector3 to = aim - k.view->MoveTower->position();
        to.y = 0;
        EXPECT_NEAR(facing.y, 0, 1e-4f);
        EXPECT_GT(Vector3::Dot(facing, to.normalized()), 0.999f);
    }
    // The counts match those after the second frame: while the beam is held, the loop is neither
    // restarted nor stopped again.
    EXPECT_EQ(SoundCount("lightning_loop", true, true), 2);
    EXPECT_EQ(SoundCount("lightning_loop", true, false), 1);
    StepSeconds(0.1f, 0.02f);
    EXPECT_TRUE(BeamHidden(*k.view));
    // The second stop balances the two starts, so no loop is left open when the beam ends.
    EXPECT_EQ(SoundCount("lightning_loop", true, false), 2);
    EXPECT_FALSE(k.view->drawShoot);
    for (const Sound& s : sounds) EXPECT_FLOAT_EQ(s.volume, 0.1f);
}

TEST_F(LaserView, ATargetBeyondRangePlusOneBreaksTheBeamAtTheNextFrameThoughTimeIsLeft) {
    // Set before BuildKind so that the tower is built with the long delay. With the usual short
    // delay the beam would run out before the unit had walked out of reach.
    basis.BaseAttackSpeed = 10; // an attack delay of 10 s
    auto k = BuildKind<LaserTowerVisual>("LaserTest");
    ITarget* unit = UnitNearTower(2)->myTarget();
    StartAttack(k, unit);
    const float breakAt = k.gun->MaxRange() + LaserTowerVisual::BreakRange;
    auto distance = [&] { return Vector3::Distance(unit->GlobalPosition(), k.tower->GlobalPosition()); };
    int frames = 0;
    // The limit of 1000 frames, 20 s of game time, ends the loop if the unit never gets away; the
    // ASSERT after it then reports that.
    while (distance() <= breakAt && frames++ < 1000) {
        Step(1, 0.02f);
        // The distance is measured again after the step because the unit has moved in it. The beam
        // is only required while the unit is still within reach at the end of the frame.
        if (distance() <= breakAt) {
            ASSERT_TRUE(BeamShown(*k.view));
        }
    }
    ASSERT_GT(distance(), breakAt);
    // The frame in which the unit crossed the line still drew the beam; the next one hides it.
    Step(1, 0.02f);
    EXPECT_TRUE(BeamHidden(*k.view));
    // The attack start sets shotDuration to the delay, 10 here. A value still above 5 shows that
    // the distance ended the beam, not the time.
    EXPECT_GT(k.view->shotDuration, 5);
    // Only the balance matters here: every start needs its stop, however many starts the beam
    // made.
    EXPECT_EQ(SoundCount("lightning_loop", true, false), SoundCount("lightning_loop", true, true));
    EXPECT_FALSE(k.view->drawShoot);
}

TEST_F(LaserView, NoLoopSoundIsLeftPlayingWhenTheTowerGoesMidBeam) {
    basis.BaseAttackSpeed = 10; // an attack delay of 10 s
    auto k = BuildKind<LaserTowerVisual>("LaserTest");
    ITarget* unit = UnitNearTower(2)->myTarget();
    StartAttack(k, unit);
    Step(3, 0.02f);
    ASSERT_TRUE(k.view->drawShoot);
    // A Ref tests false once its object is destroyed, whereas k.go is a raw pointer that would
    // dangle. After the sale neither k.go nor k.view may be used, so the checks rest on this Ref
    // and the recorded sounds.
    engine::Ref<engine::GameObject> alive = k.go;
    k.tower->SellTower(0.5f);
    StepSeconds(0.6f, 0.02f);
    EXPECT_FALSE(alive);
    EXPECT_EQ(SoundCount("lightning_loop", true, false), SoundCount("lightning_loop", true, true));
}

// One row of areas for levels 1 to 3. An area of 0 at the start means a plain laser that turns
// into the dish later.
struct DishCase {
    const char* name;
    float aoeAtStart;    // the area of level 1
    float aoeAtLevelUp;  // the area of level 2
    float aoeAtLevel3;   // the area of level 3
};

class LaserDish : public LaserView, public testing::WithParamInterface<DishCase> {};

// A laser with an area strikes from the sky whether it had the area from its first level (whose
// event came before the view subscribed) or gained it later; the swap happens once.
TEST_P(LaserDish, BecomesTheDishOnceAndScalesTheStrikeToTheArea) {
    const DishCase c = GetParam();
    basis.BaseAOE = c.aoeAtStart;
    auto k = BuildKind<LaserTowerVisual>("LaserTest");
    // Kept only to compare addresses; it is not dereferenced, since a level-up may replace the
    // model.
    const engine::GameObject* firstModel = k.view->CurrentModel.get();
    EXPECT_EQ(k.view->AttackPoint->gameObject()->name == "Emitter", c.aoeAtStart > 0);
    // The stats change before SetLevel, so the new area arrives together with the level.
    basis.BaseAOE = c.aoeAtLevelUp;
    k.tower->SetLevel(2);
    Step(1, 0.02f);
    engine::GameObject* dish = k.view->CurrentModel.get();
    ASSERT_TRUE(dish);
    // With areas 2, 2, 4 the dish was there from the start and the model stays the same. With 0,
    // 3, 4 level 2 brings the swap, so the pointers differ.
    EXPECT_EQ(dish == firstModel, c.aoeAtStart > 0);
    EXPECT_TRUE(dish->GetComponent<ModelData>());
    EXPECT_EQ(k.view->AttackPoint->gameObject()->name, "Emitter");
    EXPECT_EQ(k.view->ActiveLaserStart->transform().parent(), k.view->AttackPoint.get());
    EXPECT_EQ(k.view->ActiveLaserEnd->transform().localScale(), Vector3(c.aoeAtLevelUp, c.aoeAtLevelUp, c.aoeAtLevelUp));
    EXPECT_TRUE(BeamHidden(*k.view));

    basis.BaseAOE = c.aoeAtLevel3;
    k.tower->SetLevel(3);
    Step(1, 0.02f);
    EXPECT_EQ(k.view->CurrentModel.get(), dish) << "no second swap";
    EXPECT_EQ(k.view->ActiveLaserEnd->transform().localScale(), Vector3(c.aoeAtLevel3, c.aoeAtLevel3, c.aoeAtLevel3));

    ITarget* unit = UnitNearTower(2)->myTarget();
    StartAttack(k, unit);
    EXPECT_EQ(hits.size(), 1u);
    Step(1, 0.02f);
    const Vector3 aim = unit->GlobalPosition();
    // The dish's beam starts 150 units straight above the target instead of at the attack point,
    // which is where the plain laser's beam starts.
    EXPECT_TRUE(Near(k.view->lineRender->GetPosition(0), aim + Vector3(0, 150, 0)));
    EXPECT_TRUE(Near(k.view->lineRender->GetPosition(1), aim));
    EXPECT_TRUE(Near(k.view->ActiveLaserEnd->transform().position(), aim));
    EXPECT_TRUE(BeamShown(*k.view));
}

// The name field becomes part of the test name, so it may hold only letters, digits and
// underscores, and must differ between rows.
INSTANTIATE_TEST_SUITE_P(Cases, LaserDish,
                         testing::Values(DishCase{"AreaFromTheFirstLevel", 2, 2, 4},
                                         DishCase{"AreaGainedAtALevelUp", 0, 3, 4}),
                         [](const testing::TestParamInfo<DishCase>& i) { return std::string(i.param.name); });

TEST_F(LaserView, TheRealGunsAttacksAllLandOnTheWalkingUnit) {
    auto k = BuildKind<LaserTowerVisual>("LaserTest", false);
    int starts = 0;
    k.gun->AddAttackStartEvent({engine::DelegateKey{this, "starts"},
                                [&](IAttacker*, Vector3, ITarget*, const HitCallback&) { ++starts; }});
    int damaged = 0;
    ITarget* unit = TakeOutUnit()->myTarget();
    unit->AddTakeDamageEvent({engine::DelegateKey{this, "damage"}, [&](int, DamageType) { ++damaged; }});
    StepSeconds(3, 0.02f);
    EXPECT_GT(starts, 0);
    // Exact equality works because the laser's hit lands inside the attack start: no shot can
    // still be under way when the 3 s end.
    EXPECT_EQ(damaged, starts);
}

} // namespace
