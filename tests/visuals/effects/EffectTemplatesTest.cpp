// The effect templates of the game's content: they load without problems and
// give a working manager.
#include <gtest/gtest.h>

#include "core/Basis.h"
#include "engine/content/Content.h"
#include "visuals/effects/EffectsKit.h"

using namespace game;
using namespace effects_test;

namespace {

// Built on the plain battle fixture and not on EffectsFixture, so the only effects manager in the
// scene is the one made from the content template.
class EffectTemplatesTest : public battle_test::BattleFixture {};

TEST_F(EffectTemplatesTest, TheManagerTemplateLoadsAndItsPoolsWork) {
    // CheckTemplate returns the problems it finds, so an empty result means the template loads
    // cleanly.
    EXPECT_TRUE(engine::Content::Current().CheckTemplate("Effects/EffectsVisualManager").empty());
    engine::GameObject* tpl = engine::Content::Current().LoadTemplate("Effects/EffectsVisualManager");
    ASSERT_TRUE(tpl);
    auto* manager = engine::Instantiate(*tpl->GetComponent<EffectsVisualManager>());
    // The new copy must be the one Link() hands out, not the template it was copied from.
    ASSERT_EQ(EffectsVisualManager::Link(), manager);
    // Five entries each, one per element. These are asserts because the calls below depend on the
    // lists.
    ASSERT_EQ(manager->LaserRender.size(), 5u);
    ASSERT_EQ(manager->LightningTexture.size(), 5u);

    Unit a = MakeUnit("A", {0, 0, 0}), b = MakeUnit("B", {4, 0, 0});
    Spawn(a);
    Spawn(b);
    Tower t = MakeTower({0, 0, 6}, Gun(10, 100, 10));
    // One call for each kind of effect, so that a reference left unset in the template gets a
    // chance to show in the log check at the end.
    manager->AddBurn(a.target);
    manager->AddStunVisual(a.target);
    manager->SetEnergyOnHitEffect(t.base, 0.5f);
    manager->AddCharge(t.base);
    manager->ShowCrit(a.view->gameObject());
    manager->ShowShortDisable({0, 5, 0}, {0, 0, 6});
    manager->DoPaladinEfect(&a.go->transform());
    manager->SetUpAoeBurn(2, 1, [](ITarget*) {}, ElementType::Fire, {0, 0, 0});
    int landed = 0;
    // One name for each kind of jump: two beams complete at once and three projectiles on arrival,
    // which makes the five landings expected below.
    for (const char* name : {"Laser", "Disruptor", "Gauss", "Mortar", "Arrows"}) {
        Basis basis;
        basis.Name = name;
        manager->DrawAdditionalAttack(ElementType::Earth, &basis, [&] { ++landed; }, a.target, 0, {b.target});
    }
    StepSeconds(2.0f);
    EXPECT_EQ(landed, 5);
    // Nothing removes the burn, so it is still in use after two seconds, while the burning area
    // and the paladin flash have run out and returned to their free lists.
    EXPECT_EQ(manager->BurnEffectsInUse.size(), 1u);
    EXPECT_EQ(manager->FreeAOEBurnEffect.size(), 1u);
    EXPECT_EQ(manager->FreePaladinEffect.size(), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error) + log.Count(engine::LogLevel::Warning), 0);
}

} // namespace
