// The gatling, laser and lightning towers as the game ships them: each one,
// built like the level builds it, finds, shoots and kills the game's enemy
// units with its kind's look and sounds; levels up to its last level with the
// view in step, turns into its area variant, and is sold.
#include <gtest/gtest.h>

#include "content/beamtowers/BeamTowerKit.h"
#include "visuals/DisruptorTowerVisual.h"
#include "visuals/GatlingData.h"
#include "visuals/GatlingTowerVisual.h"
#include "visuals/LaserTowerVisual.h"
#include "visuals/ModelData.h"
#include "visuals/TowerKindParts.h"

using namespace game;
using namespace beam_towers;
using engine::Vector3;

namespace {

// An empty Ref, or one whose object has been destroyed, tests false, so an effect that was never
// made counts as not shown. An object under an inactive parent does not count either.
bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeInHierarchy(); }

// What the fight showed of the kind's look, gathered frame by frame.
struct Seen {
    bool tracer = false;     // a gatling tracer in flight
    bool flash = false;      // a muzzle flash at the first flash point
    bool secondFlash = false; // at the second one (the splash gatling's)
    bool impact = false;     // a splash gatling's impact burst
    bool beam = false;       // a beam from the muzzle to the target
    bool skyBeam = false;    // a beam from high above the target
    bool lightning = false;  // the lightning line to the target
    bool burst = false;      // the lightning's impact burst
    bool ball = false;       // the lightning ball grown on the tower
};

// Runs every TEST_P below once per entry of kKinds. Watch samples the view frame by frame and
// KillUnits drives the fight that it samples.
class RealTower : public RealTowerScene, public testing::WithParamInterface<KindCase> {
protected:
    // Flags are only ever OR-ed in, so an effect visible for a single frame stays recorded for the
    // rest of the fight. The view's class picks the branch, and both laser templates go through
    // the same one.
    void Watch(const Placed& p, ITarget* target, Seen& s) {
        if (auto* g = dynamic_cast<GatlingTowerVisual*>(p.view)) {
            for (const auto& t : g->ActiveBullet) s.tracer |= Shown(t);
            // The flash list may be empty or hold one entry, hence the size checks before each
            // index.
            if (!g->ActiveExplosion.empty()) s.flash |= Shown(g->ActiveExplosion[0]);
            if (g->ActiveExplosion.size() > 1) s.secondFlash |= Shown(g->ActiveExplosion[1]);
            for (const auto& i : g->ImpactExplosion) s.impact |= Shown(i);
        }
        // Positions are read only while the line's object is active, so a hidden line cannot count
        // as a beam.
        if (auto* l = dynamic_cast<LaserTowerVisual*>(p.view); l && target && l->lineRender &&
                                                               l->lineRender->gameObject()->activeInHierarchy()) {
            const Vector3 aim = tower_parts::AimPoint(*target);
            const Vector3 from = l->lineRender->GetPosition(0), to = l->lineRender->GetPosition(1);
            // The line must end on the target's aim point; its start then tells the two beams
            // apart. With the aim at (3, 1, 5), a start at (3, 1 + kSkyHeight, 5) is the sky beam,
            // while a start at AttackPoint is the ordinary one.
            if (Near(to, aim)) {
                s.beam |= l->AttackPoint && Near(from, l->AttackPoint->position());
                s.skyBeam |= Near(from, aim + Vector3(0, LaserTowerVisual::kSkyHeight, 0));
            }
        }
        if (auto* d = dynamic_cast<DisruptorTowerVisual*>(p.view)) {
            s.lightning |= d->lightning && d->lightning->gameObject()->activeInHierarchy();
            s.burst |= Shown(d->lightningExplosion);
            // A ball still at scale 1 or below does not count, so its mere presence is not enough.
            s.ball |= d->LightningBall && d->LightningBall->localScale().x > 1.0f;
        }
    }

    // Releases units of `stats` one by one until `count` have died, each within `seconds`.
    int KillUnits(const Placed& p, const std::string& stats, int count, float seconds, Seen& seen) {
        // A unit that outlives its time is not counted and stays on the path while the next is
        // released, so the result can be below `count`. A failed Release ends the run early with
        // the kills so far.
        int kills = 0;
        for (int n = 0; n < count; ++n) {
            UnitBase* unit = Release(stats);
            if (!unit) return kills;
            ITarget* target = unit->myTarget();
            // RunUntil steps, then watches, then tests for the kill, so the frame in which the
            // unit dies is still sampled. With 12 seconds and 0.02 s frames, each unit gets about
            // 600 frames.
            if (RunUntil(seconds, [&] { return target->HP() <= 0; }, [&] { Watch(p, target, seen); })) ++kills;
        }
        return kills;
    }
};

TEST_P(RealTower, FindsShootsAndKillsTheGamesGroundUnitsWithItsLookAndSounds) {
    const KindCase c = GetParam();
    // The design must be set before Place, which hands proto to the tower's Init, and the unit
    // template before Release, which spawns from the pool.
    Design(c.basis);
    UnitsFrom("Units/EnemyUnit");
    const Placed p = Place(c.name);
    ASSERT_TRUE(p.view && p.gun);
    // Both laser templates fall through to LASER, since only the other two names are tested.
    EXPECT_EQ(p.gun->MyDamageType(), std::string(c.name) == "GatlingTower" ? DamageType::GATLING
                                     : std::string(c.name) == "DisruptorTower" ? DamageType::LIGHTNING
                                                                                : DamageType::LASER);
    Seen seen;
    EXPECT_EQ(KillUnits(p, "Grunt", 3, 12, seen), 3);

    if (std::string(c.name) == "GatlingTower") {
        EXPECT_TRUE(seen.tracer);
        EXPECT_TRUE(seen.flash); // the gun's animation shows the flash at the muzzle
        EXPECT_GT(SoundCount("plane_red_explo"), 0);
    } else if (std::string(c.name) == "DisruptorTower") {
        EXPECT_TRUE(seen.lightning);
        EXPECT_TRUE(seen.burst);
        EXPECT_TRUE(seen.ball);
        EXPECT_GT(SoundCount("LightningImpact1"), 0);
    } else {
        EXPECT_TRUE(seen.beam);
        EXPECT_GT(SoundCount("lightning_loop", true, true), 0);
    }
    EXPECT_TRUE(QuietLog());
}

// A kind that cannot aim up must leave the flyer alone entirely: never in range, never damaged.
TEST_P(RealTower, FlyingUnitsAreShotDownOnlyByTheKindsThatAimUp) {
    const KindCase c = GetParam();
    Design(c.basis);
    UnitsFrom("Units/FlyingUnit");
    const Placed p = Place(c.name);
    ASSERT_TRUE(p.view && p.gun);
    UnitBase* flyer = Release("Flyer");
    ASSERT_NE(flyer, nullptr);
    Step(2, 0.02f);
    ITarget* target = flyer->myTarget();
    ASSERT_TRUE(target->HasFly());
    // Starts far above any real distance, so the first frame's measurement replaces it.
    float nearest = 1e9f;
    bool listed = false;
    // For the kind that cannot hit flyers the condition never holds, so the full 12 seconds run
    // and the flyer has time to pass the tower. The others stop at the kill.
    const bool killed = RunUntil(
        12, [&] { return target->HP() <= 0; },
        [&] {
            nearest = std::min(nearest, Flat(target->GlobalPosition() - p.go->transform().position()).magnitude());
            listed |= p.gun->IsInRange(target);
        });
    // Keeps the negative case meaningful: a flyer that never came close would also go unshot. With
    // a MaxRange of 6 it must have come nearer than 3.
    EXPECT_LT(nearest, p.gun->MaxRange() / 2); // it flew right past the tower
    EXPECT_EQ(killed, c.hitsFlying);
    EXPECT_EQ(listed, c.hitsFlying);
    if (!c.hitsFlying) {
        // Full health is required, because surviving with damage would still mean it had been hit.
        EXPECT_EQ(target->HP(), target->MaxHP());
    }
    EXPECT_TRUE(QuietLog());
}

TEST_P(RealTower, LevelsUpToItsLastLevelTakesItsAreaLookAndIsSold) {
    const KindCase c = GetParam();
    Design(c.basis);
    Module(0, "AOEUp", "AOEUp_1"); // an area from level 2 on
    UnitsFrom("Units/EnemyUnit");
    const Placed p = Place(c.name);
    ASSERT_TRUE(p.view && p.gun);
    EXPECT_EQ(p.tower->MyLevel, 1);
    EXPECT_EQ(p.view->AOE, 0);
    // Kept only as an address to compare with later; it is not dereferenced, since a model change
    // may replace the object.
    engine::GameObject* firstModel = p.view->CurrentModel.get();
    // Stocks the bank far ahead, so the climb to the last level is not held up by a lack of
    // energy.
    bank->AddEnergy(1e6f);
    // The cap of 40 ends the loop even if the last level is never reported, and the assertion
    // inside stops at the first LevelUp that does not add exactly one level.
    for (int i = 0; i < 40 && !p.tower->IsMaxLevel(); ++i) {
        const int before = p.tower->MyLevel;
        p.tower->LevelUp();
        Step(1, 0.02f);
        ASSERT_EQ(p.tower->MyLevel, before + 1);
        // The view gets one frame after each level-up to take over the gun's area.
        EXPECT_FLOAT_EQ(p.view->AOE, p.gun->AOERange()) << "level " << p.tower->MyLevel;
    }
    // The cost table has one entry per level, the first included: ten entries would mean a last
    // level of 10. This also catches a loop that ran into its cap.
    EXPECT_EQ(p.tower->MyLevel, static_cast<int>(proto->MyBasis->BaseLevelUpCost.size()));
    // Without this, a module that had no effect would pass the loop above by comparing 0 with 0.
    EXPECT_GT(p.view->AOE, 0);
    EXPECT_TRUE(p.view->AttackPoint && p.view->MoveTower);

    if (auto* g = dynamic_cast<GatlingTowerVisual*>(p.view)) {
        ASSERT_TRUE(g->CurrentModel && g->CurrentModel->GetComponent<GatlingData>());
        EXPECT_EQ(g->CurrentTrigger, "SplashAttack");
        // One origin for each of the two muzzle flashes that the fight below expects.
        EXPECT_EQ(g->originExplosion.size(), 2u);
        EXPECT_EQ(g->ImpactExplosion.size(), static_cast<size_t>(GatlingTowerVisual::ImpactsCount));
        ASSERT_TRUE(g->MyAnimator);
        // The animator must use the avatar of the model now shown, not the one it had before the
        // change.
        EXPECT_EQ(g->MyAnimator->avatar, g->CurrentModel->GetComponent<GatlingData>()->MyAvatar);
    } else if (auto* l = dynamic_cast<LaserTowerVisual*>(p.view)) {
        ASSERT_TRUE(l->CurrentModel && l->CurrentModel->GetComponent<ModelData>());
        EXPECT_NE(l->CurrentModel.get(), firstModel);
        ASSERT_TRUE(l->ActiveLaserStart && l->ActiveLaserEnd);
        // Being a child of the current AttackPoint makes the start effect follow the muzzle of the
        // new model.
        EXPECT_EQ(l->ActiveLaserStart->transform().parent(), l->AttackPoint.get());
        // The end effect is scaled to the area itself, so an AOE of 1.5 gives a local x scale of
        // 1.5.
        EXPECT_FLOAT_EQ(l->ActiveLaserEnd->transform().localScale().x, l->AOE);
    } else {
        EXPECT_EQ(p.view->CurrentModel.get(), firstModel); // the lightning tower keeps its model
    }
    // References to renderers of a replaced model would test false here once that model is
    // destroyed.
    for (const auto& r : p.view->myMeshRendersForEmission) EXPECT_TRUE(r);

    // A fresh record, so the checks that the tracer or muzzle beam is absent concern only the
    // fight in area form.
    Seen seen;
    EXPECT_EQ(KillUnits(p, "Grunt", 2, 12, seen), 2);
    if (std::string(c.name) == "GatlingTower") {
        EXPECT_TRUE(seen.impact);
        EXPECT_TRUE(seen.secondFlash);
        EXPECT_FALSE(seen.tracer);
    } else if (auto* d = dynamic_cast<DisruptorTowerVisual*>(p.view)) {
        EXPECT_TRUE(seen.lightning && seen.burst);
        EXPECT_FLOAT_EQ(d->lightningExplosion->transform().localScale().x, d->AOE);
        EXPECT_GT(SoundCount("mystic_explosion_lightning"), 0);
    } else {
        EXPECT_TRUE(seen.skyBeam);
        EXPECT_FALSE(seen.beam);
    }

    // The sale: the tower keeps its spot for the delay, then goes and frees it.
    const engine::Ref<engine::GameObject> tower = p.go;
    // The delay is 2 seconds: at 1.5 the tower must still stand and block its spot, at 2.5 it must
    // be gone. The Ref turning false is how the destruction is seen.
    p.tower->SellTower(2);
    StepSeconds(1.5f, 0.02f);
    EXPECT_TRUE(tower);
    EXPECT_FALSE(spot->Availiable());
    StepSeconds(1.0f, 0.02f);
    EXPECT_FALSE(tower);
    EXPECT_TRUE(spot->Availiable());
    EXPECT_TRUE(QuietLog());
}

struct ElementCase {
    const char* element;
    ElementType type;
};
void PrintTo(const ElementCase& c, std::ostream* os) { *os << c.element; }

// Each run is a pair of tower kind and element, 4 x 4 = 16 in all.
class RealTowerElements : public RealTowerScene, public testing::WithParamInterface<std::tuple<KindCase, ElementCase>> {
};

TEST_P(RealTowerElements, TheElementsMaterialAndEffectsAreTheViewsAfterTheSpawn) {
    const auto [c, e] = GetParam();
    Design(c.basis, e.element);
    UnitsFrom("Units/EnemyUnit");
    const Placed p = Place(c.name);
    ASSERT_TRUE(p.view);
    EXPECT_EQ(p.view->myElement, e.type);
    // Asks the view itself for the element's material; the loop below compares pointers, so each
    // renderer must share that very material and not hold a copy.
    const std::shared_ptr<engine::Material> expected = p.view->SetUPColorNew(e.type);
    ASSERT_NE(expected, nullptr);
    // An empty list would let the loop pass without checking anything.
    ASSERT_FALSE(p.view->myMeshRendersForEmission.empty());
    for (const auto& r : p.view->myMeshRendersForEmission) {
        ASSERT_TRUE(r);
        EXPECT_EQ(r->sharedMaterial(), expected);
    }
    // The element is recognised by a name part such as "_Fire", wherever it stands in the object's
    // name.
    const std::string suffix = std::string("_") + e.element;
    auto ofElement = [&](const engine::Ref<engine::GameObject>& go) {
        return go && go->name.find(suffix) != std::string::npos;
    };
    if (auto* l = dynamic_cast<LaserTowerVisual*>(p.view)) {
        EXPECT_TRUE(ofElement(l->ActiveLaserStart)) << l->ActiveLaserStart->name;
        EXPECT_TRUE(ofElement(l->ActiveLaserEnd)) << l->ActiveLaserEnd->name;
    }
    if (auto* g = dynamic_cast<GatlingTowerVisual*>(p.view)) {
        // at() throws on an empty list, which fails the test instead of reading past the end.
        EXPECT_TRUE(ofElement(g->ActiveExplosion.at(0)));
        EXPECT_TRUE(ofElement(g->ActiveBullet.at(0)));
    }
    if (auto* d = dynamic_cast<DisruptorTowerVisual*>(p.view)) {
        EXPECT_TRUE(d->LightningBall && ofElement(engine::Ref<engine::GameObject>(d->LightningBall->gameObject())));
        EXPECT_TRUE(ofElement(d->lightningExplosion));
        EXPECT_NE(d->lightning->sharedMaterial(), nullptr);
    }
    EXPECT_TRUE(QuietLog());
}

INSTANTIATE_TEST_SUITE_P(Kinds, RealTower, testing::ValuesIn(kKinds), KindName);

INSTANTIATE_TEST_SUITE_P(
    Kinds, RealTowerElements,
    testing::Combine(testing::ValuesIn(kKinds), testing::Values(ElementCase{"Air", ElementType::Air},
                                                                ElementCase{"Fire", ElementType::Fire},
                                                                ElementCase{"Water", ElementType::Water},
                                                                ElementCase{"Earth", ElementType::Earth})),
    [](const testing::TestParamInfo<std::tuple<KindCase, ElementCase>>& i) {
        // Joins both names, as in GatlingTowerAir, because test names must be unique within the
        // suite.
        return std::string(std::get<0>(i.param).name) + std::get<1>(i.param).element;
    });

} // namespace
