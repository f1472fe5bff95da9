// The gauss tower's view with the real tower on the test level's spot and a
// unit walking past: when and where its slugs land, the area model and burst,
// the charge glow and the slug pool.
#include <gtest/gtest.h>

#include "core/Element.h"
#include "visuals/GaussTowerVisual.h"
#include "visuals/PlasmaModelData.h"
#include "visuals/gaussviews/TowerViewScene.h"

using namespace game;
using engine::Vector3;

namespace {

class GaussView : public views_test::TowerViewScene {
protected:
    GaussTowerVisual* PlaceGauss(float aoe = 0, ElementType element = ElementType::None) {
        elementAsset.EType = element;
        proto->MyElement = &elementAsset;
        basis.BaseAttackSpeed = 10; // a reload of 10 s: only the test's own attacks
        return Place<GaussTowerVisual>("GaussTowerTest", aoe);
    }
    Element elementAsset;
};

TEST_F(GaussView, EachSlugLandsOnArrivalOnTheUnitWhereItIsThen) {
    // unit's distance from the muzzle at the launch → frames from the attack start to the hit:
    // one frame to the launch, two before the slug moves, then distance / 200 s of flight.
    GaussTowerVisual* view = PlaceGauss();
    ASSERT_NE(view, nullptr);
    UnitBase* unit = Walker();
    struct Row {
        float walkFirst; // seconds the unit walks before the shot
    };
    const Row rows[] = {{0.0f}, {0.6f}, {0.6f}};
    size_t shot = 0;
    for (const Row& row : rows) {
        StepSeconds(row.walkFirst, 0.02f);
        const int64_t start = engine.time().frameCount;
        Fire(unit);
        ASSERT_EQ(record.starts.size(), shot + 1);
        StepUntil([&] { return record.hits.size() > shot; }, 1);
        ASSERT_EQ(record.hits.size(), shot + 1) << "shot " << shot;
        ASSERT_EQ(view->projectiles.size(), 1u) << "a landed slug is reused once free";
        GaussTowerProjectile* slug = view->projectiles[0].get();
        const float distance = Vector3::Distance(slug->startLine, slug->finishLine);
        const int64_t flightFrames = static_cast<int64_t>(std::ceil(distance / GaussTowerProjectile::kSpeed / 0.02f));
        EXPECT_EQ(record.hits[shot].frame - start, 3 + flightFrames) << "shot " << shot << " over " << distance;
        EXPECT_EQ(record.hits[shot].damage, 25);
        // The slug flew to where the unit's aim point was; the unit has walked on.
        EXPECT_LT(Vector3::Distance(slug->finishLine, record.starts[shot].aimAt), 0.1f); // taken at the launch
        EXPECT_GT(Vector3::Distance(record.hits[shot].unitAt, slug->finishLine), 0.1f);
        ++shot;
    }
}

TEST_F(GaussView, TwoAttackStartsInOneFrameTakeTwoSlugsAndBothLand) {
    GaussTowerVisual* view = PlaceGauss();
    UnitBase* unit = Walker();
    Fire(unit, 2);
    ASSERT_EQ(view->projectiles.size(), 2u);
    EXPECT_FALSE(view->projectiles[0]->isFree);
    EXPECT_FALSE(view->projectiles[1]->isFree);
    StepSeconds(0.3f, 0.02f);
    ASSERT_EQ(record.hits.size(), 2u);
    EXPECT_EQ(record.hits[0].frame, record.hits[1].frame);
    EXPECT_EQ(record.TotalDamage(), 50);
}

TEST_F(GaussView, WithoutAreaNoBurstAndTheSlugIsFreeHalfASecondAfterArrival) {
    GaussTowerVisual* view = PlaceGauss();
    UnitBase* unit = Walker();
    Fire(unit);
    StepUntil([&] { return !record.hits.empty(); }, 1);
    GaussTowerProjectile* slug = view->projectiles.at(0).get();
    EXPECT_FALSE(slug->AOEEFfect->activeSelf());
    StepSeconds(0.46f, 0.02f);
    EXPECT_FALSE(slug->isFree);
    StepSeconds(0.06f, 0.02f);
    EXPECT_TRUE(slug->isFree);
    EXPECT_FALSE(slug->isActiv);
    EXPECT_FALSE(slug->currProject->activeSelf());
}

TEST_F(GaussView, AnAreaTowerUsesTheAreaModelItsGlowAndABurstOfTheAreaSize) {
    GaussTowerVisual* view = PlaceGauss(2, ElementType::Fire);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->CurrentModel.get(), nullptr);
    auto* data = view->CurrentModel->GetComponent<PlasmaModelData>();
    ASSERT_NE(data, nullptr) << "the area model from the first level on";
    EXPECT_EQ(view->currCharge.get(), data->fireCharge.get());
    EXPECT_TRUE(data->fireCharge->gameObject()->activeSelf());
    EXPECT_EQ(view->AttackPoint.get(), data->AttackPoint.get());

    UnitBase* unit = Walker();
    const int64_t fired = engine.time().frameCount;
    Fire(unit);
    StepUntil([&] { return !record.hits.empty(); }, 1);
    ASSERT_EQ(record.hits.size(), 1u);
    GaussTowerProjectile* slug = view->projectiles.at(0).get();
    ASSERT_TRUE(slug->AOEEFfect->activeSelf());
    EXPECT_EQ(slug->AOEEFfect->name, "BurstFire");
    EXPECT_EQ(slug->AOEEFfect->transform().localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(slug->currProject->name, "Fire");
    // Free two thirds of the attack delay (10 s) after arrival.
    StepSeconds(6.5f, 0.1f);
    EXPECT_FALSE(slug->isFree);
    StepSeconds(0.3f, 0.1f);
    EXPECT_TRUE(slug->isFree);
    EXPECT_FALSE(slug->AOEEFfect->activeSelf());
    EXPECT_GT(engine.time().frameCount, fired);

    // A level change with the area swaps to a fresh copy of the area model.
    engine::Ref<engine::GameObject> oldModel = view->CurrentModel;
    tower->SetLevel(2);
    Step(1, 0.02f);
    EXPECT_FALSE(oldModel);
    ASSERT_NE(view->CurrentModel.get(), nullptr);
    EXPECT_EQ(view->currCharge.get(), view->CurrentModel->GetComponent<PlasmaModelData>()->fireCharge.get());
}

TEST_F(GaussView, TheFirstModelsGlowShowsAfterTheDissolveAndGoesAtTheSale) {
    GaussTowerVisual* view = PlaceGauss(0, ElementType::Water);
    ASSERT_NE(view->currCharge.get(), nullptr);
    EXPECT_EQ(view->currCharge.get(), view->waterCharge.get());
    EXPECT_TRUE(view->waterCharge->gameObject()->activeSelf());
    EXPECT_FALSE(view->noneCharge->gameObject()->activeSelf());
    tower->SellTower(2);
    EXPECT_FALSE(view->waterCharge->gameObject()->activeSelf());
}

TEST_F(GaussView, ASlugKeepsTheElementOfItsFirstLaunch) {
    GaussTowerVisual* view = PlaceGauss(0, ElementType::Fire);
    UnitBase* unit = Walker();
    Fire(unit);
    StepSeconds(0.8f, 0.02f);
    GaussTowerProjectile* slug = view->projectiles.at(0).get();
    ASSERT_TRUE(slug->isFree);
    view->myElement = ElementType::Earth;
    Fire(unit);
    StepSeconds(0.2f, 0.02f);
    ASSERT_EQ(view->projectiles.size(), 1u);
    EXPECT_EQ(slug->currProject->name, "Fire");
    EXPECT_EQ(record.hits.size(), 2u);
}

TEST_F(GaussView, AChargeStartedWhileTheLastOneGrowsRestartsFromTheSmallGlow) {
    GaussTowerVisual* view = PlaceGauss();
    GaussTowerCharge* charge = view->currCharge.get();
    ASSERT_NE(charge, nullptr);
    UnitBase* unit = Walker();
    Fire(unit); // a charge over the attack delay of 10 s: grows from 3.33 s on
    StepSeconds(3.2f, 0.1f);
    EXPECT_FALSE(charge->sparks->isPlaying());
    EXPECT_EQ(charge->o1->localScale(), Vector3::one() * 0.1f);
    StepSeconds(2.0f, 0.1f);
    EXPECT_TRUE(charge->sparks->isPlaying());
    const float grown = charge->o1->localScale().x;
    EXPECT_GT(grown, 0.1f);
    EXPECT_LT(grown, 0.5f);
    charge->Charge(3);
    EXPECT_FALSE(charge->sparks->isPlaying());
    EXPECT_EQ(charge->o1->localScale(), Vector3::one() * 0.1f);
    EXPECT_EQ(charge->o2->localScale(), Vector3::one() * 0.1f);
    StepSeconds(0.9f, 0.1f);
    EXPECT_EQ(charge->o1->localScale(), Vector3::one() * 0.1f) << "the old tween is gone";
    StepSeconds(2.3f, 0.1f);
    EXPECT_NEAR(charge->o1->localScale().x, 0.5f, 1e-4f);
    EXPECT_FALSE(charge->sparks->isPlaying());
}

TEST_F(GaussView, ThePoolGrowsToTheSlugsInFlightAndNeverShrinks) {
    GaussTowerVisual* view = PlaceGauss();
    UnitBase* unit = Walker();
    Fire(unit);
    Step(1, 0.02f);
    Fire(unit);
    Step(1, 0.02f);
    Fire(unit);
    EXPECT_EQ(view->projectiles.size(), 3u);
    for (const auto& s : view->projectiles)
        EXPECT_EQ(s->transform()->parent(), &engine::GameObject::Find("UnitsMap")->transform());
    StepSeconds(1, 0.02f);
    EXPECT_EQ(record.hits.size(), 3u);
    Fire(unit);
    StepSeconds(1, 0.02f);
    EXPECT_EQ(view->projectiles.size(), 3u);
    EXPECT_EQ(record.hits.size(), 4u);
}

} // namespace
