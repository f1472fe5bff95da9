/*
 * Measures how battle objects and their views hand control to each other in a running engine. A
 * helper pairs a shooter with a victim, starts one attack and counts the frames until the victim
 * loses health, and a table then compares view kinds by that count. The second test builds a real
 * tower and unit and follows one chain: the tower's dissolve ends its spawn, its shots kill the
 * unit, and the unit stays in the world for about a second of death before it goes. Time advances
 * only through the fixture's step calls, so every wait is counted in frames or simulated seconds.
 */
#include <gtest/gtest.h>

#include <optional>

#include "battle/BattleTestKit.h"
#include "engine/render/Animator.h"
#include "visuals/BasicMeleeVisual.h"
#include "visuals/DefaultUnitVisual.h"
#include "visuals/TowerVisual.h"
#include "visuals/views/ViewKit.h"

using namespace game;
using engine::Vector3;

namespace {

class ViewHandshake : public views_test::ViewFixture {
protected:
    // Frames from an attack start (between frames) until the hit lands, for a shooter whose view is V;
    // `event` is called before each frame and may land the hit itself. None when nothing lands in 6 frames.
    template <class V>
    std::optional<int> FramesToLand(const std::function<void(V&)>& setup, bool isStatic,
                                    const std::function<void(V&, int frame)>& event = {}) {
        // The first argument is the damage: a single hit takes the victim from 100 to 90, which
        // the checks below rely on to tell one hit from two.
        const AttackStats gun = Gun(10, 10000, 50);
        auto shooter = MakeObject<V>("Shooter", Vector3(0, 0, 0), 100, &gun, setup, isStatic);
        auto victim = MakeObject<UnitVisual>("Victim", Vector3(0, 0, 4), 100, nullptr);
        Step(1);
        // A moving shooter has to go through a spawn start before it can fight; a static one is
        // only given its side.
        if (!isStatic) shooter.base->SpawnItselfStart(kTowerSide, Vector3(0, 0, 0), static_cast<Path*>(nullptr));
        else shooter.base->SetSide(kTowerSide);
        victim.base->SpawnItselfStart(kUnitSide, Vector3(0, 0, 4), static_cast<Path*>(nullptr));
        Step(4);
        victim.target->SetEnabledToAttack(true);
        // -1 equals no expected value in the table, so a gun that is not ready fails its row and
        // cannot pass for the "nothing landed" result.
        if (!shooter.gun->ReadyToFire()) return -1;
        shooter.gun->Attack(victim.target);
        // Frame 0 is checked before any step, so a hit inside Attack itself would give 0, and a
        // hit during the first step gives 1.
        for (int frame = 0; frame <= 6; ++frame) {
            if (event) event(*shooter.view, frame);
            if (victim.target->HP() < 100) {
                EXPECT_FLOAT_EQ(victim.target->HP(), 90) << "landed more than once";
                // Three more frames give a doubled hit time to show up as 80.
                Step(3);
                EXPECT_FLOAT_EQ(victim.target->HP(), 90) << "landed more than once";
                return frame;
            }
            Step(1);
        }
        return std::nullopt;
    }
};

TEST_F(ViewHandshake, WhenEachViewKindLandsItsHit) {
    struct Row {
        const char* view;
        std::optional<int> frames;
        std::optional<int> expected;
    };
    // The melee view gets its animator here, during setup, before the first frame runs.
    const std::function<void(BasicMeleeVisual&)> melee = [](BasicMeleeVisual& v) {
        v.myAnimator = v.gameObject()->AddComponent<engine::Animator>();
    };
    // The rows run in order while the array is built, and the helper does not destroy its pairs,
    // so later rows share the world with earlier shooters and victims.
    const Row rows[] = {
        {"base view", FramesToLand<UnitVisual>({}, true), 1},
        {"enemy unit view", FramesToLand<DefaultUnitVisual>({}, false), 1},
        {"tower view", FramesToLand<TowerVisual>({}, true), 1},
        {"melee view, no hit event", FramesToLand<BasicMeleeVisual>(melee, false), std::nullopt},
        {"melee view, hit event before frame 3",
         FramesToLand<BasicMeleeVisual>(melee, false,
                                        [](BasicMeleeVisual& v, int frame) {
                                            // The callback runs before the health check of the
                                            // same frame, so a hit landed here is reported as 3.
                                            if (frame == 3) v.OnAnimationEvent("OnAttackConnected", 0);
                                        }),
         3},
    };
    for (const Row& r : rows) EXPECT_EQ(r.frames, r.expected) << r.view;
}

// The battle tests' tower and unit with real views in place of the test views.
TEST_F(ViewHandshake, ATowerSpawnsThroughItsDissolveAndKillsAUnitWhoseDeathEndsASecondLater) {
    battle_test::Journal journal;
    // Inside the batch the tower gets its side, gun, view and dissolve time, so the whole object
    // is complete when the batch ends.
    engine.world().BeginBatch();
    engine::GameObject* towerGo = Make("Tower");
    towerGo->transform().SetPosition(Vector3(0, 0, 0));
    auto* tower = towerGo->AddComponent<StaticBase>();
    tower->SetSide(kTowerSide);
    auto* ai = towerGo->AddComponent<battle_test::TestAI>();
    ai->journal = &journal;
    auto* gun = Make("Gun", &towerGo->transform())->AddComponent<Attacker>();
    gun->Init(Gun(25, 1000, 6));
    // The view sits two levels below the tower, under a model object, because a view binds to its
    // grandparent.
    auto* towerView = Make("View", &Make("Model", &towerGo->transform())->transform())->AddComponent<TowerVisual>();
    towerView->SpawnTime = 0.5f;
    engine.world().EndBatch();

    auto unit = MakeObject<DefaultUnitVisual>("Unit", Vector3(0, 0, 3), 100, nullptr, [&](DefaultUnitVisual& v) {
        auto* model = Make("Default", v.transform())->AddComponent<UnitModelData>();
        v.DefaultModel = model;
        v.dieObject = Make("Die", v.transform());
    });
    views_test::ViewFixture::Handshake tw, uw;
    Watch(unit, uw);
    tower->AddSpawnEndEvent({&tw, &views_test::ViewFixture::Handshake::OnSpawnEnd});

    Step(1);
    unit.view->ActivateModel(ModelEnum::Default);
    unit.base->SpawnItselfStart(kUnitSide, Vector3(0, 0, 3), static_cast<Path*>(nullptr));
    Step(2);
    EXPECT_EQ(uw.spawnEnds, 1);
    unit.target->SetEnabledToAttack(true);
    EXPECT_EQ(tw.spawnEnds, 0);
    // 0.3 s is still inside the 0.5 s dissolve, so the spawn must not have ended.
    StepSeconds(0.3f, 0.02f);
    EXPECT_EQ(tw.spawnEnds, 0);
    EXPECT_FLOAT_EQ(unit.target->HP(), 100); // no shot before the dissolve ends

    // At 25 damage a shot, 100 health takes four hits. The cap of 200 frames of 0.02 s, 4 s in
    // all, keeps a tower that never kills from hanging the test.
    for (int i = 0; i < 200 && uw.dieStarts == 0; ++i) Step(1, 0.02f);
    EXPECT_EQ(tw.spawnEnds, 1);
    ASSERT_EQ(uw.dieStarts, 1);
    const float deathStart = engine::Time::time();
    EXPECT_FALSE(unit.go->IsPendingDestroy());
    EXPECT_TRUE(unit.view->dieObject->activeSelf());
    while (engine::Time::time() - deathStart < 0.95f) Step(1, 0.02f);
    EXPECT_FALSE(unit.go->IsPendingDestroy());
    StepSeconds(0.1f, 0.02f);
    EXPECT_EQ(engine::GameObject::Find("Unit"), nullptr); // death ended: the unit is gone
}

} // namespace
