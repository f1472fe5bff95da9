// Every part the gatling, laser and lightning tower views show comes with the
// tower: the status markers, the selection ring, the energy pop-up and each
// kind's effects for every element.
#include <gtest/gtest.h>

#include "battle/TowerAI.h"
#include "content/beamtowers/BeamTowerKit.h"
#include "modules/DamageHeatUp.h"
#include "visuals/DisruptorTowerVisual.h"
#include "visuals/GatlingData.h"
#include "visuals/GatlingTowerVisual.h"
#include "visuals/LaserTowerVisual.h"

using namespace game;
using namespace beam_towers;

namespace {

// A null pointer counts as hidden. The template below lets Refs to components or objects use the
// same rule through their gameObject().
bool Shown(const engine::GameObject* go) { return go && go->activeInHierarchy(); }
template <class C> bool Shown(const engine::Ref<C>& c) { return c && Shown(c->gameObject()); }

// Expects one entry for no element and one for each of the four elements. It reports the first gap
// by index, so an empty third entry gives "no entry for element 2".
testing::AssertionResult AllSet(const std::vector<engine::Ref<engine::GameObject>>& perElement) {
    // A list of the wrong length fails by its count before any entry is looked at.
    if (perElement.size() != 5) return testing::AssertionFailure() << perElement.size() << " entries";
    for (size_t i = 0; i < perElement.size(); ++i)
        if (!perElement[i]) return testing::AssertionFailure() << "no entry for element " << i;
    return testing::AssertionSuccess();
}

// Unlike the fights, these tests release no units: they inspect the view of a freshly placed level
// 1 tower.
class ViewWiring : public RealTowerScene, public testing::WithParamInterface<KindCase> {};

TEST_P(ViewWiring, TheStatusMarkersSelectionAndEnergyPopUpAreWiredAndShowWhenAsked) {
    Design(GetParam().basis);
    UnitsFrom("Units/EnemyUnit");
    const Placed p = Place(GetParam().name);
    ASSERT_TRUE(p.view);
    TowerVisual& v = *p.view;
    // Assertions rather than expectations, because the steps below dereference many of these parts
    // and a missing one has to end the test here.
    ASSERT_TRUE(v.StealthMaterial && v.NonElementMaterial && v.FireMaterial && v.WaterMaterial && v.AirMaterial &&
                v.EarthMaterial);
    ASSERT_TRUE(v.TurnedOffSprite && v.AtkSpeedUpSpriteR && v.AtkSpdCountLabel && v.DmgUpSpriteR && v.DmgCountLabel &&
                v.RangeUpSpriteR && v.RangeCountLabel && v.EnergyPopUpLabel && v.SelectObjcet);
    ASSERT_TRUE(v.CurrentModel && v.MoveTower && v.AttackPoint);
    // The casts give the mixed sprite types one common element type, which the braced list needs.
    // All four markers must start hidden, or seeing them later would prove nothing.
    for (const engine::Component* hidden :
         {static_cast<engine::Component*>(v.TurnedOffSprite.get()), static_cast<engine::Component*>(v.AtkSpeedUpSpriteR.get()),
          static_cast<engine::Component*>(v.DmgUpSpriteR.get()), static_cast<engine::Component*>(v.RangeUpSpriteR.get())})
        EXPECT_FALSE(Shown(hidden->gameObject()));
    EXPECT_FALSE(Shown(v.SelectObjcet.get()));

    // Selection goes through the tower, so this also covers the path from the tower to its view.
    p.tower->SelectTower(true);
    EXPECT_TRUE(Shown(v.SelectObjcet.get()));
    p.tower->SelectTower(false);
    EXPECT_FALSE(Shown(v.SelectObjcet.get()));

    // The pop-up shows whole energy only: 2.5 must read "2", neither "2.5" nor "3".
    p.tower->SetEnergy(2.5f);
    // The live label is a separate field from EnergyPopUpLabel and is checked only after SetEnergy
    // has asked for a pop-up.
    ASSERT_TRUE(v.energyLabel);
    EXPECT_TRUE(Shown(v.energyLabel));
    EXPECT_EQ(v.energyLabel->text, "2");
    // The pop-up has to hide by itself within 1.1 seconds, with no further call.
    StepSeconds(1.1f, 0.02f);
    EXPECT_FALSE(Shown(v.energyLabel));

    // Buffs are counted by module type: two calls of +1 for DamageHeatUp must light the damage
    // marker and make its label read "2".
    v.CountHeatBuff(typeid(DamageHeatUp), +1);
    v.CountHeatBuff(typeid(DamageHeatUp), +1);
    EXPECT_TRUE(Shown(v.DmgUpSpriteR));
    EXPECT_TRUE(Shown(v.DmgCountLabel));
    EXPECT_EQ(v.DmgCountLabel->text, "2");

    TowerAI* ai = p.go->GetComponent<TowerAI>();
    ASSERT_NE(ai, nullptr);
    // The switch is made on the AI, not on the view, and the two frames give the view time to
    // follow in each direction.
    ai->SetTurnedOn(false);
    Step(2, 0.02f);
    EXPECT_TRUE(Shown(v.TurnedOffSprite));
    ai->SetTurnedOn(true);
    Step(2, 0.02f);
    EXPECT_FALSE(Shown(v.TurnedOffSprite));
    EXPECT_TRUE(QuietLog());
}

// Checks the parts for all elements on a tower built without one, so gaps show up even for
// elements that this tower does not use.
TEST_P(ViewWiring, TheKindsEffectsAreThereForEveryElement) {
    Design(GetParam().basis);
    UnitsFrom("Units/EnemyUnit");
    const Placed p = Place(GetParam().name);
    ASSERT_TRUE(p.view);
    if (auto* g = dynamic_cast<GatlingTowerVisual*>(p.view)) {
        EXPECT_TRUE(g->LookPoint);
        EXPECT_TRUE(AllSet(g->ExplosionPrefabs));
        EXPECT_TRUE(AllSet(g->ImpactsPrefabs));
        EXPECT_TRUE(AllSet(g->BulletPrefab));
        EXPECT_FALSE(g->originExplosion.empty());
        // The area model is inspected directly, without levelling up, so a part missing from it is
        // found before any model change.
        ASSERT_TRUE(g->SplashGatling);
        const GatlingData* splash = g->SplashGatling->GetComponent<GatlingData>();
        ASSERT_NE(splash, nullptr);
        EXPECT_TRUE(splash->MoveTower && splash->AttackPoint && splash->LookPoint && splash->MyAvatar);
        EXPECT_FALSE(splash->Renderers.empty());
        ASSERT_TRUE(g->MyAnimator);
        EXPECT_TRUE(g->MyAnimator->controller && g->MyAnimator->avatar);
        EXPECT_EQ(g->MyAnimator->gameObject(), g->gameObject()); // its events reach the view
    } else if (auto* l = dynamic_cast<LaserTowerVisual*>(p.view)) {
        EXPECT_TRUE(AllSet(l->LaserStart));
        EXPECT_TRUE(AllSet(l->LaserEnd));
        EXPECT_TRUE(AllSet(l->LaserRender));
        EXPECT_TRUE(AllSet(l->LaserDestruction));
        // Each beam needs the LineRenderer on the object itself; one on a child would not be found
        // by GetComponent.
        for (const auto& beam : l->LaserRender) EXPECT_NE(beam->GetComponent<engine::LineRenderer>(), nullptr);
        ASSERT_TRUE(l->RadarDishModel);
        const ModelData* dish = l->RadarDishModel->GetComponent<ModelData>();
        ASSERT_NE(dish, nullptr);
        EXPECT_TRUE(dish->MoveTower && dish->AttackPoint);
        EXPECT_FALSE(dish->Renderers.empty());
        EXPECT_TRUE(l->lineRender);
    } else if (auto* d = dynamic_cast<DisruptorTowerVisual*>(p.view)) {
        EXPECT_TRUE(d->lightning && d->towerObject);
        // This view keeps its effects in separate fields, so they are gathered into lists of five
        // and only an empty field can fail AllSet.
        EXPECT_TRUE(AllSet({d->whiteBall, d->airBall, d->fireBall, d->waterBall, d->earthBall}));
        EXPECT_TRUE(AllSet({d->WhiteLightning, d->airLightning, d->fireLightning, d->waterLightning, d->earthLightning}));
        EXPECT_TRUE(AllSet({d->NoneAoeEffect, d->AirAoeEffect, d->FireAoeEffect, d->WaterAoeEffect, d->EarthAoeEffect}));
        EXPECT_TRUE(d->NoneLineTexture && d->AirLineTexture && d->FireLineTexture && d->WaterLineTexture &&
                    d->EarthLineTexture);
        // The ball sits on the tower's top, where the lightning leaves.
        ASSERT_TRUE(d->LightningBall);
        // Only the height is compared, with half a unit of tolerance.
        EXPECT_NEAR(d->LightningBall->position().y, d->AttackPoint->position().y, 0.5f);
    } else {
        // Any other view class fails here, since otherwise the test would pass with nothing
        // checked.
        FAIL() << "unexpected view";
    }
    EXPECT_TRUE(QuietLog());
}

INSTANTIATE_TEST_SUITE_P(Kinds, ViewWiring, testing::ValuesIn(kKinds), KindName);

} // namespace
