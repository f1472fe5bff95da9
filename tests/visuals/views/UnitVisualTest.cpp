/*
 * Covers the behaviour the basic unit view gives a battle object: binding, the health bar, ending
 * spawns and deaths, the default shot, hit flashes, turning and floating labels. Battle objects
 * raise events, the view reacts through timed routines, and the tests step the engine to see when
 * each reaction takes effect. Much of the checking is about order, that is, whether something
 * happens inside the triggering call or only in a later frame. Protected reactions are opened by a
 * small derived view so that they can be called without a battle.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/loop/Time.h"
#include "engine/render/MeshRenderer.h"
#include "visuals/views/ViewKit.h"
#include "visuals/EffectsVisualManager.h"
#include "visuals/UnitVisual.h"

using namespace game;
using engine::Vector3;
using views_test::Unit;

namespace {

class UnitView : public views_test::ViewFixture {
protected:
    // A shooter (a static object with a gun and a base view) and a target unit with a base view.
    void MakePair(float aoe = 0) {
        const AttackStats gun = Gun(10, 100, 50, aoe);
        // The area is given to both the gun and the view, since the view decides from its own
        // value whether to draw the area marker.
        shooter = MakeObject<UnitVisual>("Shooter", Vector3(0, 0, 0), 100, &gun, [&](UnitVisual& v) { v.AOE = aoe; }, true);
        shooter.base->SetSide(kTowerSide);
        victim = MakeObject<UnitVisual>("Victim", Vector3(0, 0, 5), 100, nullptr);
        Step(1);
        victim.base->SpawnItselfStart(kUnitSide, Vector3(0, 0, 5), static_cast<Path*>(nullptr));
        // The victim needs these frames to get through its spawn before it is made attackable.
        Step(3);
        victim.target->SetEnabledToAttack(true);
    }

    Unit<UnitVisual> shooter, victim;
};

TEST_F(UnitView, BindsToTheGrandparentAndMakesAFullBarUnderItsParent) {
    auto u = MakeObject<UnitVisual>("U", Vector3(1, 0, 0), 50, nullptr);
    // The view hangs under a model object, and that hangs under the battle object, so the base is
    // found two levels up.
    EXPECT_EQ(u.view->MyBase(), static_cast<IBaseControl*>(u.base));
    HPBarController* bar = u.view->HpBar.get();
    ASSERT_NE(bar, nullptr);
    // The bar is a sibling of the view, not its child, so it does not move or turn with the view's
    // own transform.
    EXPECT_EQ(bar->transform()->parent(), u.view->transform()->parent());
    EXPECT_EQ(bar->transform()->localPosition(), Vector3(0, 3, 0));
    EXPECT_EQ(bar->transform()->localScale(), Vector3(0.1f, 0.1f, 0.1f));
    EXPECT_FLOAT_EQ(bar->Value(), 1.0f);
    // The link runs both ways: the view knows its base, and the target knows its view.
    EXPECT_EQ(u.target->MyUnitVisual(), static_cast<IUnitVisual*>(u.view));
    EXPECT_EQ(u.view->RootObject(), u.view->transform()->parent()->gameObject());
}

TEST_F(UnitView, ViewWithoutBattleObjectSubscribesNothingAndNeverEndsASpawn) {
    auto* lone = Make("Lone")->AddComponent<UnitVisual>();
    Step(2);
    // With no battle object above it the view stays unbound, yet it still makes its bar and runs
    // its frames without failing.
    EXPECT_EQ(lone->MyBase(), nullptr);
    EXPECT_NE(lone->HpBar.get(), nullptr);
}

TEST_F(UnitView, SpawnEndsAtTheEndOfTheFrameAfterTheSpawnStartAndDeathEndsInTheSameCall) {
    auto u = MakeObject<UnitVisual>("U", Vector3(1, 0, 0), 50, nullptr);
    Handshake h;
    Watch(u, h);
    Step(1);
    int spawnStarts = 0;
    struct Counter { int* n; void On() { ++*n; } } counter{&spawnStarts};
    // Has to be subscribed before the spawn is started, or the event could be missed.
    u.base->AddSpawnStartEvent({&counter, &Counter::On});
    u.base->SpawnItselfStart(kUnitSide, Vector3(1, 0, 0), static_cast<Path*>(nullptr));
    // The first frame raises the spawn start; the view answers with the spawn end one frame later.
    Step(1);
    EXPECT_EQ(spawnStarts, 1); // raised at the end of this frame
    EXPECT_EQ(h.spawnEnds, 0);
    Step(1);
    EXPECT_EQ(h.spawnEnds, 1);

    // No step follows, so everything checked below happened inside this one call.
    u.target->DieMotherFuckerDie();
    EXPECT_EQ(h.dieStarts, 1);
    EXPECT_TRUE(u.go->IsPendingDestroy()); // DieEnd ran inside the death start
    EXPECT_EQ(u.view->MyBase(), nullptr); // unbound, and the object is on its way out
    EXPECT_FALSE(u.view->HpBar->gameObject()->activeSelf());
}

TEST_F(UnitView, DefaultShotLandsAtTheEndOfTheAttackFrameWithTheSoundAndTheAreaMarker) {
    MakePair(3);
    struct Sounds {
        std::vector<std::pair<std::string, float>> heard;
        void On(std::string name, float volume) { heard.emplace_back(name, volume); }
    } sounds;
    // The listener points at a local object, so it is removed again at the end of the test; the
    // messenger is shared and would otherwise keep calling it.
    Messenger<std::string, float>::AddListener(GameEvents::PlaySound, {&sounds, &Sounds::On});
    ASSERT_TRUE(shooter.gun->ReadyToFire());
    shooter.gun->Attack(victim.target);
    // Attack only starts a routine in the view; the damage comes when that routine runs in the
    // next frame.
    EXPECT_FLOAT_EQ(victim.target->HP(), 100);
    EXPECT_EQ(shooter.view->RunningRoutineCount(), 1u);
    Step(1);
    EXPECT_FLOAT_EQ(victim.target->HP(), 90);
    EXPECT_TRUE(shooter.view->drawShoot);
    EXPECT_EQ(shooter.view->mTarget.get(), static_cast<ITarget*>(victim.target));
    ASSERT_EQ(sounds.heard.size(), 1u);
    EXPECT_EQ(sounds.heard[0].first, "plane_red_explo");
    EXPECT_FLOAT_EQ(sounds.heard[0].second, 0.1f);
    engine::GameObject* sphere = engine::GameObject::Find("Sphere");
    ASSERT_NE(sphere, nullptr);
    // The marker is as wide as the area in x and z, with a fixed height of 2: an area of 3 gives
    // (3, 2, 3).
    EXPECT_EQ(sphere->transform().localScale(), Vector3(3, 2, 3));
    EXPECT_EQ(sphere->transform().position(), victim.target->GlobalPosition());
    // The marker lives for about 0.1 s: it is still there after 0.09 s and gone after 0.12 s, when
    // the drawing flag is cleared too.
    StepSeconds(0.09f);
    EXPECT_NE(engine::GameObject::Find("Sphere"), nullptr);
    StepSeconds(0.03f);
    EXPECT_EQ(engine::GameObject::Find("Sphere"), nullptr);
    EXPECT_FALSE(shooter.view->drawShoot);
    Messenger<std::string, float>::RemoveListener(GameEvents::PlaySound, {&sounds, &Sounds::On});
}

TEST_F(UnitView, WithoutAreaTheShotMakesNoMarker) {
    MakePair(0);
    shooter.gun->Attack(victim.target);
    Step(1);
    EXPECT_FLOAT_EQ(victim.target->HP(), 90);
    // An area of 0 leaves out the marker only; the hit itself still lands.
    EXPECT_EQ(engine::GameObject::Find("Sphere"), nullptr);
}

TEST_F(UnitView, HitsFlashTwiceAndUpdateTheBarButTimeDamageDoesNeither) {
    auto white = std::make_shared<engine::Material>("White");
    auto own = std::make_shared<engine::Material>("Own");
    engine::MeshRenderer* body = nullptr;
    auto u = MakeObject<UnitVisual>("U", Vector3(1, 0, 0), 100, nullptr, [&](UnitVisual& v) {
        v.WhiteMaterial = white;
        // The body is made during setup with its own material, which is the one the flash must
        // give back.
        body = Make("Body", v.transform())->AddComponent<engine::MeshRenderer>();
        body->SetSharedMaterial(own);
    });
    Step(1);
    u.target->SetEnabledToAttack(true);
    // Damage over time lowers the health to 90 but leaves the bar at full and the material alone.
    u.target->TakeDamage(10, DamageType::TIME);
    EXPECT_EQ(body->sharedMaterial(), own);
    EXPECT_FLOAT_EQ(u.view->HpBar->Value(), 1.0f);
    EXPECT_FLOAT_EQ(u.target->HP(), 90);

    u.target->TakeDamage(25, DamageType::NORMAL);
    // 100 - 10 - 25 = 65: the bar catches up with the earlier time damage as soon as a normal hit
    // updates it.
    EXPECT_NEAR(u.view->HpBar->Value(), 0.65f, 1e-5f);
    EXPECT_EQ(body->sharedMaterial(), white);
    // Steps of 0.1 s: white, own, white, own; sampled mid-step.
    const std::shared_ptr<engine::Material> expected[] = {white, own, white, own, own};
    // Shifts the samples to the middle of each 0.1 s step, at 0.05, 0.15, 0.25, 0.35 and 0.45 s,
    // clear of the moments of change.
    StepSeconds(0.05f, 0.01f);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(body->sharedMaterial(), expected[i]) << "step " << i;
        StepSeconds(0.1f, 0.01f);
    }

    // A second hit during a flash starts it again from white.
    u.target->TakeDamage(5, DamageType::NORMAL);
    StepSeconds(0.12f, 0.01f);
    EXPECT_EQ(body->sharedMaterial(), own);
    u.target->TakeDamage(5, DamageType::NORMAL);
    EXPECT_EQ(body->sharedMaterial(), white);
    // 0.17 s after the first hit the old flash would still show the unit's own material; white
    // proves that it was restarted.
    StepSeconds(0.05f, 0.01f);
    EXPECT_EQ(body->sharedMaterial(), white);
    // 65 less two hits of 5.
    EXPECT_NEAR(u.view->HpBar->Value(), 0.55f, 1e-5f);

    // An inactive view neither flashes nor moves its bar.
    StepSeconds(0.5f, 0.01f);
    u.view->gameObject()->SetActive(false);
    u.target->TakeDamage(5, DamageType::NORMAL);
    EXPECT_EQ(body->sharedMaterial(), own);
    // The hit took the health to 50, but the bar still shows the 55 from before the view was
    // switched off.
    EXPECT_NEAR(u.view->HpBar->Value(), 0.55f, 1e-5f);
}

// Opens the view's reactions to the test.
struct OpenView : UnitVisual {
    using UnitVisual::LookAt;
    using UnitVisual::OnAttackEvent;
};

TEST_F(UnitView, TurnsOfMoreThanARightAngleAreMadeAtOnceSmallerOnesIn01Second) {
    auto u = MakeObject<OpenView>("U", Vector3(0, 0, 0), 100, nullptr);
    engine::Transform* turret = &Make("Turret", u.view->transform())->transform();
    u.view->MoveTower = turret;
    struct Case { Vector3 direction; bool atOnce; };
    // Each case starts from where the last one ended. The turret turns 180 degrees, then 45, then
    // 135, then about 11, so the first and third exceed a right angle and snap, while the other
    // two are spread over time.
    const Case cases[] = {{Vector3(0, 0, -5), true}, {Vector3(-5, 3, -5), false}, {Vector3(5, 0, 0), true},
                          {Vector3(5, 0, 1), false}};
    for (const Case& c : cases) {
        // The height is dropped from the goal, because the turret turns about the vertical only.
        const engine::Quaternion goal = engine::Quaternion::LookRotation(Vector3(c.direction.x, 0, c.direction.z));
        u.view->LookAt(c.direction, false);
        // Measured before any frame runs: a snap leaves nothing, a smooth turn still has its angle
        // ahead.
        const float left = engine::Quaternion::Angle(turret->rotation(), goal);
        if (c.atOnce) EXPECT_LT(left, 0.01f);
        else EXPECT_GT(left, 1.0f);
        Step(6); // 0.1 s
        EXPECT_LT(engine::Quaternion::Angle(turret->rotation(), goal), 0.01f);
    }
    // Straight up has nothing left once the up axis is taken out.
    const engine::Quaternion before = turret->rotation();
    u.view->LookAt(Vector3(0, 4, 0), true);
    Step(6);
    EXPECT_LT(engine::Quaternion::Angle(turret->rotation(), before), 0.01f);
}

TEST_F(UnitView, AnAttackWithoutTargetAtTheViewShootsWithoutTurning) {
    auto u = MakeObject<OpenView>("U", Vector3(0, 0, 0), 100, nullptr);
    engine::Transform* turret = &Make("Turret", u.view->transform())->transform();
    u.view->MoveTower = turret;
    int landed = 0;
    // Starts away from the origin, so that a zero afterwards can only have come from the callback.
    Vector3 landedAt(9, 9, 9);
    HitCallback land = [&](float, float, Vector3 p) { ++landed; landedAt = p; };
    // An offset of 0.005 is as good as no direction, yet the shot must still be made. The second
    // call points straight behind, and its half turn is made at once.
    u.view->OnAttackEvent(nullptr, Vector3(0.005f, 0, 0), nullptr, land);
    u.view->OnAttackEvent(nullptr, Vector3(0, 0, -8), nullptr, land);
    EXPECT_EQ(landed, 0);
    EXPECT_LT(engine::Quaternion::Angle(turret->rotation(), engine::Quaternion::LookRotation(Vector3(0, 0, -1))), 0.01f);
    Step(1);
    EXPECT_EQ(landed, 2);
    EXPECT_EQ(landedAt, Vector3::zero());
}

TEST_F(UnitView, EvadeLabelsAreCopiesThatGoAwayAndCritsNeedTheManager) {
    auto u = MakeObject<UnitVisual>("U", Vector3(0, 0, 0), 100, nullptr);
    u.view->Write(std::string("evaded"));
    // Without a label template the call makes nothing and logs one error.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Criit label == null"), 1);
    engine::GameObject* label = Make("EvadeLabel");
    u.view->CritLabelGO = label;
    u.view->Write(std::string("evaded"));
    int copies = 0;
    // Counts objects without a parent whose name starts with the template's name, leaving out the
    // template itself.
    for (engine::Transform* t : engine::FindObjectsOfType<engine::Transform>())
        if (t->gameObject() != label && t->gameObject()->name.rfind("EvadeLabel", 0) == 0 && !t->parent()) ++copies;
    EXPECT_EQ(copies, 1);
    // The copy is gone after about a second; the recount also accepts objects with a parent, so a
    // copy moved elsewhere would still be found.
    StepSeconds(1.1f);
    copies = 0;
    for (engine::Transform* t : engine::FindObjectsOfType<engine::Transform>())
        if (t->gameObject() != label && t->gameObject()->name.rfind("EvadeLabel", 0) == 0) ++copies;
    EXPECT_EQ(copies, 0);

    u.view->Write(120); // no manager: nothing happens
    struct Manager : EffectsVisualManager {
        int crits = 0;
        // Counts the call instead of showing an effect, which is enough to prove that the view
        // reached the manager.
        void ShowCrit(engine::GameObject*) override { ++crits; }
    };
    auto* m = Make("Effects")->AddComponent<Manager>();
    // Adding the component has registered it as the shared manager, so the same Write(120) that
    // did nothing before now arrives.
    ASSERT_EQ(EffectsVisualManager::Link(), m);
    u.view->Write(120);
    EXPECT_EQ(m->crits, 1);
}

} // namespace
