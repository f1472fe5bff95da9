/*
 * Drives unit views through spawn, attack, damage and death, and checks what they show and when
 * they report back to their unit. A test builds a unit with its view, starts the spawn, runs a few
 * frames for it to end, and only then makes the unit attackable and hurts or kills it. Default
 * enemies time their flashes and their death themselves. Melee views wait for animation events
 * instead, which the tests send by hand, so blows and deaths happen exactly where the test puts
 * them.
 */
#include <gtest/gtest.h>

#include "core/Element.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "visuals/BasicMeleeVisual.h"
#include "visuals/DefaultUnitVisual.h"
#include "visuals/views/ViewKit.h"

using namespace game;
using engine::Vector3;
using views_test::Unit;

namespace {

// One expectation per model kind: the name of the object that must be shown, the uniform scale of
// the HP canvas, and the scale of the model itself. Several kinds may name the same model.
struct ModelRow {
    ModelEnum kind;
    const char* model;
    float canvas;
    float modelScale;
};

class EnemyView : public views_test::ViewFixture {
protected:
    // A unit whose view holds one model per slot, a canvas, the shields and a death effect.
    Unit<DefaultUnitVisual> MakeEnemy(float hp = 100, float shield = 0) {
        auto u = MakeObject<DefaultUnitVisual>("Enemy", Vector3(0, 0, 0), hp, nullptr, [&](DefaultUnitVisual& v) {
            auto model = [&](const char* name) {
                engine::GameObject* go = Make(name, v.transform());
                auto* data = go->AddComponent<UnitModelData>();
                auto* r = Make("Mesh", &go->transform())->AddComponent<engine::MeshRenderer>();
                data->myRenderers.emplace_back(r);
                data->DefaultMaterial = normal;
                data->SlowMaterial = slow;
                // The base size of the element shield. It is multiplied by the model's scale,
                // which the HugeHydra spawn below checks.
                data->ShildSize = Vector3(2, 2, 2);
                go->SetActive(false);
                return data;
            };
            v.DefaultModel = model("Default");
            v.BigBossModel = model("BigBoss");
            v.SmallBossModel = model("SmallBoss");
            v.FastBossModel = model("FastBoss");
            v.FastModel = model("Fast");
            v.Default2Model = model("Default2");
            v.SemiFastModel = model("SemiFast");
            v.LaserResistModel = model("LaserResist");
            v.RocketDisabler = model("RocketDisabler");
            v.HydraModel = model("Hydra");
            v.MinionModel = model("Minion");
            v.TowerDisabler = model("TowerDisabler");
            v.Paladin = model("Paladin");
            // The canvas is a sibling of the view, not its child, so its scale is independent of
            // the view's and the models' transforms.
            v.HpCanvas = &Make("HpCanvas", v.transform()->parent())->transform();
            for (auto* s : {&v.FireShield, &v.WaterShield, &v.EarthShield, &v.AirShield, &v.BlackShield}) {
                engine::GameObject* go = Make("Shield", v.transform());
                go->SetActive(false);
                *s = go;
            }
            // Unlike the models and shields, this object is not switched off here, so finding it
            // hidden after a spawn shows that the view did it.
            v.dieObject = Make("Die", v.transform());
        });
        // Maximum and current shield are equal, so a shielded unit starts with a full bar; 0 makes
        // a unit without a shield.
        u.target->MaxShield = shield;
        u.target->SetShield(shield);
        return u;
    }

    void SpawnEnemy(Unit<DefaultUnitVisual>& u, ModelEnum kind) {
        // The model is chosen before the spawn starts, so the spawn already finds a current model
        // to work on.
        u.view->ActivateModel(kind);
        u.base->SpawnItselfStart(kUnitSide, Vector3(0, 0, 0), static_cast<Path*>(nullptr));
    }

    std::shared_ptr<engine::Material> normal = std::make_shared<engine::Material>("Normal");
    std::shared_ptr<engine::Material> slow = std::make_shared<engine::Material>("Slow");
};

// The three hydra kinds run one after another on the same object with scales 1.2, 0.7 and 1. This
// proves that the scale is set and not multiplied onto the last one, which would give 0.84 for the
// second. The value 99 is no listed kind and must fall back to the Paladin model.
TEST_F(EnemyView, EachModelKindShowsItsModelAndSizesTheBars) {
    auto u = MakeEnemy();
    const ModelRow rows[] = {
        {ModelEnum::Default, "Default", 0.8f, 1},       {ModelEnum::BigBoss, "BigBoss", 1.4f, 1},
        {ModelEnum::SmallBoss, "SmallBoss", 1.2f, 1},   {ModelEnum::FastBoss, "FastBoss", 1.2f, 1},
        {ModelEnum::Fast, "Fast", 0.85f, 1},            {ModelEnum::VeryFast, "Default2", 0.7f, 1},
        {ModelEnum::SemiBoss, "SemiFast", 1.2f, 1},     {ModelEnum::LaserResist, "LaserResist", 1, 1},
        {ModelEnum::RocketDisabler, "RocketDisabler", 1.1f, 1}, {ModelEnum::HugeHydra, "Hydra", 1.5f, 1.2f},
        {ModelEnum::Hydra, "Hydra", 1, 0.7f},           {ModelEnum::BigHydra, "Hydra", 1.2f, 1},
        {ModelEnum::Minion, "Minion", 0.7f, 1},         {ModelEnum::TowerOnKillDisabler, "TowerDisabler", 1, 1},
        {ModelEnum::Paladin, "Paladin", 1, 1},          {static_cast<ModelEnum>(99), "Paladin", 1, 1},
    };
    engine::GameObject* previous = nullptr;
    for (const ModelRow& r : rows) {
        u.view->ActivateModel(r.kind);
        engine::GameObject* shown = u.view->CurrentModel.get();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->name, r.model) << static_cast<int>(r.kind);
        EXPECT_TRUE(shown->activeSelf());
        // Neighbouring rows can share an object, as the hydras do, and then it has to stay active.
        if (previous && previous != shown) {
            EXPECT_FALSE(previous->activeSelf());
        }
        EXPECT_EQ(u.view->HpCanvas->localScale(), Vector3(r.canvas, r.canvas, r.canvas)) << r.model;
        EXPECT_NEAR(shown->transform().localScale().x, r.modelScale, 1e-6f) << r.model;
        previous = shown;
    }
}

TEST_F(EnemyView, SpawnShowsTheBlackShieldAndAttackableUnitsTheirElementShield) {
    Element fire;
    fire.EType = ElementType::Fire;
    auto u = MakeEnemy(100, 40);
    u.target->MyElement = &fire;
    Handshake h;
    // The handshake is hooked up before the spawn, so its counters cover the whole of it.
    Watch(u, h);
    Step(1);
    SpawnEnemy(u, ModelEnum::HugeHydra);
    Step(1);
    EXPECT_EQ(u.view->CurrentShield.get(), u.view->BlackShield.get());
    EXPECT_TRUE(u.view->BlackShield->activeSelf());
    EXPECT_EQ(u.view->CurrentModelData->myRenderers[0]->sharedMaterial(), normal);
    EXPECT_FALSE(u.view->dieObject->activeSelf());
    Step(1);
    EXPECT_EQ(h.spawnEnds, 1);

    // Becoming attackable swaps the black shield for the one of the unit's element within this
    // call; no frame runs before the checks.
    u.target->SetEnabledToAttack(true);
    EXPECT_FALSE(u.view->BlackShield->activeSelf());
    EXPECT_EQ(u.view->CurrentShield.get(), u.view->FireShield.get());
    EXPECT_TRUE(u.view->FireShield->activeSelf());
    // HugeHydra scales its model by 1.2, so a shield size of 2 becomes 2 × 1.2 = 2.4.
    EXPECT_EQ(u.view->FireShield->transform().localScale(), Vector3(2.4f, 2.4f, 2.4f));
    EXPECT_TRUE(u.view->ShieldBar->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(u.view->ShieldBar->Value(), 1);

    u.target->TakeDamage(10, DamageType::NORMAL, ElementType::None, nullptr);
    // Compared with the shield actually left over the maximum of 40, so the check does not depend
    // on how much of the hit the shield takes.
    EXPECT_NEAR(u.view->ShieldBar->Value(), u.target->Shield() / 40, 1e-6f);
    u.target->SetShield(0);
    EXPECT_FALSE(u.view->FireShield->activeSelf());
    EXPECT_FALSE(u.view->ShieldBar->gameObject()->activeSelf());
}

// The element alone brings up no shield: with a shield of 0 the black one goes and the water one
// stays hidden.
TEST_F(EnemyView, AUnitWithoutShieldShowsNoneWhenAttackable) {
    Element water;
    water.EType = ElementType::Water;
    auto u = MakeEnemy(100, 0);
    u.target->MyElement = &water;
    Step(1);
    SpawnEnemy(u, ModelEnum::Default);
    Step(2);
    u.target->SetEnabledToAttack(true);
    EXPECT_FALSE(u.view->BlackShield->activeSelf());
    EXPECT_FALSE(u.view->WaterShield->activeSelf());
}

TEST_F(EnemyView, FlashesAreLimitedToTwoPerHalfSecond) {
    auto u = MakeEnemy();
    Step(1);
    SpawnEnemy(u, ModelEnum::Default);
    Step(2);
    u.target->SetEnabledToAttack(true);
    UnitModelData* model = u.view->CurrentModelData.get();
    engine::Renderer* mesh = model->myRenderers[0].get();
    const float start = engine::Time::time();
    auto until = [&](float t) {
        while (engine::Time::time() - start < t - 1e-4f) Step(1, 0.05f);
    };
    u.target->TakeDamage(1, DamageType::NORMAL);
    EXPECT_EQ(mesh->sharedMaterial(), nullptr); // the flash step leaves the mesh without material
    until(0.25f);
    const float lastShown = model->lastDamageTakeTime;
    EXPECT_NEAR(lastShown - start, 0.2f, 0.03f);
    EXPECT_EQ(model->currentTic, 2);
    // This hit comes about 0.05 s after the last shown step at 0.2 s, well inside the half second,
    // and both earlier steps have used up the limit.
    u.target->TakeDamage(1, DamageType::NORMAL);
    until(0.5f);
    EXPECT_FLOAT_EQ(model->lastDamageTakeTime, lastShown); // both steps of the second hit were held back
    EXPECT_EQ(mesh->sharedMaterial(), normal);             // but its restore steps ran
    until(0.8f);
    // By now about 0.6 s have passed since the last shown step, more than the half second, so the
    // flash shows again at once.
    u.target->TakeDamage(1, DamageType::NORMAL);
    EXPECT_EQ(mesh->sharedMaterial(), nullptr);
    EXPECT_NEAR(model->lastDamageTakeTime - start, 0.8f, 0.03f);
    until(1.3f);
    EXPECT_EQ(mesh->sharedMaterial(), normal);
}

TEST_F(EnemyView, DeathEndsOneSecondAfterItsStartWithTheDeathEffectShown) {
    Element air;
    air.EType = ElementType::Air;
    auto u = MakeEnemy(100, 10);
    u.target->MyElement = &air;
    Handshake h;
    Watch(u, h);
    Step(1);
    SpawnEnemy(u, ModelEnum::Fast);
    Step(2);
    u.target->SetEnabledToAttack(true);
    u.target->DieMotherFuckerDie();
    EXPECT_EQ(h.dieStarts, 1);
    EXPECT_FALSE(u.go->IsPendingDestroy());
    EXPECT_FALSE(u.view->AirShield->activeSelf());
    EXPECT_FALSE(u.view->FastModel->gameObject()->activeSelf());
    EXPECT_FALSE(u.view->ShieldBar->gameObject()->activeSelf());
    EXPECT_TRUE(u.view->dieObject->activeSelf());
    // The Ref turns false once the object is gone, so the last check does not have to read the
    // destroyed unit.
    engine::Ref<engine::GameObject> unit = u.go;
    // 48 frames of 0.02 s reach 0.96 s and four more reach 1.04 s, which brackets the end of the
    // death at one second.
    StepSeconds(0.96f, 0.02f);
    EXPECT_FALSE(u.go->IsPendingDestroy());
    Step(4, 0.02f);
    EXPECT_FALSE(unit); // the death ended and took the unit away
}

TEST_F(EnemyView, AnInactiveViewEndsTheDeathAtOnce) {
    auto u = MakeEnemy();
    Step(1);
    SpawnEnemy(u, ModelEnum::Default);
    Step(2);
    // With the view's object off, the death may not wait its second: no frame runs between the
    // kill and the check, so it must end inside the kill call.
    u.view->gameObject()->SetActive(false);
    u.target->SetEnabledToAttack(true);
    u.target->DieMotherFuckerDie();
    EXPECT_TRUE(u.go->IsPendingDestroy());
}

class MeleeView : public views_test::ViewFixture {};

TEST_F(MeleeView, BlowsLandOnceEachAtTheHitEventOldestFirst) {
    // Each blow takes 10 HP. The attack speed of 10000 gives a reload of 100 / 10000 = 0.01 s, the
    // divisor in the AttackSpeed check below.
    const AttackStats gun = Gun(10, 10000, 50);
    auto melee = MakeObject<BasicMeleeVisual>("Melee", Vector3(0, 0, 0), 100, &gun, [&](BasicMeleeVisual& v) {
        v.myAnimator = v.gameObject()->AddComponent<engine::Animator>();
        v.DefaultAttackTime = 0.5f;
    });
    auto a = MakeObject<UnitVisual>("A", Vector3(0, 0, 2), 100, nullptr);
    auto b = MakeObject<UnitVisual>("B", Vector3(0, 0, 3), 100, nullptr);
    Step(1);
    melee.base->SpawnItselfStart(kTowerSide, Vector3(0, 0, 0), static_cast<Path*>(nullptr));
    for (auto* t : {&a, &b}) t->base->SpawnItselfStart(kUnitSide, t->go->transform().position(), static_cast<Path*>(nullptr));
    Step(3);
    a.target->SetEnabledToAttack(true);
    b.target->SetEnabledToAttack(true);
    ASSERT_TRUE(melee.gun->ReadyToFire());
    melee.gun->Attack(a.target);
    Step(2);
    melee.gun->Attack(b.target);
    Step(5);
    EXPECT_FLOAT_EQ(a.target->HP(), 100); // nothing lands before the hit event
    EXPECT_FLOAT_EQ(b.target->HP(), 100);
    EXPECT_FLOAT_EQ(melee.view->myAnimator->GetFloat("AttackSpeed"), 0.5f / 0.01f);
    // Each event takes one blow from the queue: the first lowers A from 100 to 90 and leaves B
    // alone, the second does the same to B, and the third changes nothing.
    melee.view->OnAnimationEvent("OnAttackConnected", 0);
    EXPECT_FLOAT_EQ(a.target->HP(), 90);
    EXPECT_FLOAT_EQ(b.target->HP(), 100);
    melee.view->OnAnimationEvent("OnAttackConnected", 0);
    melee.view->OnAnimationEvent("OnAttackConnected", 0); // the queue is empty now
    Step(3);
    EXPECT_FLOAT_EQ(a.target->HP(), 90);
    EXPECT_FLOAT_EQ(b.target->HP(), 90);

    // The wait is set by hand here, so the check shows that the attack's end event is what clears
    // it.
    melee.base->SetWaitForAnimationEnd(true);
    melee.view->OnAnimationEvent("OnAttackEnd", 0);
    EXPECT_FALSE(melee.base->WaitForAnimationEnd());
}

// A melee death has no timer in this test: the kill hides the HP bar and leaves the object in
// place until the DieAnimationEnd event. That gap lets the test spawn the same object again, and a
// second spawn end proves that dying did not detach the view from its unit.
TEST_F(MeleeView, DeathEndsWithTheAnimationAndTheViewHearsTheNextSpawn) {
    auto melee = MakeObject<BasicMeleeVisual>("Melee", Vector3(0, 0, 0), 100, nullptr, [&](BasicMeleeVisual& v) {
        v.myAnimator = v.gameObject()->AddComponent<engine::Animator>();
    });
    Handshake h;
    Watch(melee, h);
    Step(1);
    melee.base->SpawnItselfStart(kUnitSide, Vector3(0, 0, 0), static_cast<Path*>(nullptr));
    Step(2);
    EXPECT_EQ(h.spawnEnds, 1);
    melee.target->SetEnabledToAttack(true);
    melee.target->DieMotherFuckerDie();
    EXPECT_EQ(h.dieStarts, 1);
    EXPECT_FALSE(melee.go->IsPendingDestroy());
    EXPECT_FALSE(melee.view->HpBar->gameObject()->activeSelf());

    // A pooled life again: the view still hears the spawn and ends it.
    melee.target->SetHP(100);
    melee.base->SpawnItselfStart(kUnitSide, Vector3(0, 0, 0), static_cast<Path*>(nullptr));
    Step(2);
    EXPECT_EQ(h.spawnEnds, 2);
    EXPECT_TRUE(melee.view->HpBar->gameObject()->activeSelf());

    // No frame runs after the event, so the view must end the death directly in its handler.
    melee.view->OnAnimationEvent("DieAnimationEnd", 0);
    EXPECT_TRUE(melee.go->IsPendingDestroy());
}

} // namespace
