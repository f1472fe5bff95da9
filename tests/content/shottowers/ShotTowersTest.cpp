// The rocket, gauss and mortar tower templates placed the way the level's
// tower builder does, with the registry's bases and real enemy units: they
// find, shoot and kill, level up to the top, sell, and show their kind's shot.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "battle/TowerAI.h"
#include "battle/UnitTarget.h"
#include "battle/tower/TowerKit.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/LineRenderer.h"
#include "modules/AttackSpeedHeatUp.h"
#include "modules/DamageHeatUp.h"
#include "modules/RangeHeatUp.h"
#include "visuals/GaussTowerVisual.h"
#include "visuals/MortarTowerVisual.h"
#include "visuals/PlasmaModelData.h"
#include "visuals/RocketTowerVisual.h"

using namespace game;
using engine::Vector3;

namespace {

// One row of the parameter table. The template name is also the label in failure messages and the
// suffix of the generated test names, so it must be unique and hold nothing but letters, digits
// and underscores, as GoogleTest requires.
struct KindCase {
    const char* name;  // the template
    const char* basis; // the registry's basis
    // Expected answer of the gun's CanPossiblyAttack for a flyer. It also picks the outcome to
    // check: the flyer dies, or its HP stays as it was.
    bool hitsFlyers;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KindCase. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const KindCase& k, std::ostream* os) { *os << k.name; }

// The order matters: the suites below pick rows by index, 0 and 1 for the rockets, 2 and 3 for the
// gauss guns, 4 for the mortar. Add new rows at the end or adjust those indices.
const KindCase kKinds[] = {
    {"RocketTower", "Rocket", true}, {"RocketTowerpremium", "RocketPremium", true}, {"GaussGun", "Gauss", true},
    {"GaussGunPremium", "GaussPremium", true}, {"MortarTower", "Mortar", false},
};

// Fixture for one tower against pooled enemies. A test calls Place first, then Enemy for each
// unit, then steps frames until something has happened; the helpers share the tower and the list
// of units through the fields at the end.
class ShotTowerScene : public tower_test::TowerScene {
protected:
    engine::Content& content() { return engine.System<engine::Content>(); }

    // The kind's template on the spot with a prototype of `b` (the registry's basis of the kind by
    // default), run until its spawn dissolve has ended.
    TowerBase* Place(const KindCase& k, Basis* b = nullptr, ElementType element = ElementType::None) {
        // Basis and element go into the shared prototype before Init hands it to the tower. A test
        // that passes its own basis must keep that object alive while the tower uses it.
        proto->MyBasis = b ? b : db->FindBasisByName(k.basis);
        EXPECT_NE(proto->MyBasis, nullptr) << k.basis;
        proto->MyElement = db->GetElement(element);
        engine::GameObject* tpl = content().LoadTemplate(k.name);
        // ASSERT_NE can't be used in a function that returns a value, so the failure is recorded
        // here and null is returned; callers wrap the call in their own ASSERT_NE.
        EXPECT_NE(tpl, nullptr) << k.name;
        if (!tpl) return nullptr;
        // Position, prototype and drop area are all set before EndBatch, so the tower is complete
        // when the batch closes.
        engine.world().BeginBatch();
        engine::GameObject* go = engine::Instantiate(*tpl, &engine::GameObject::Find("UnitsMap")->transform());
        go->transform().SetPosition(spot->transform()->position());
        tower = go->GetComponent<TowerBase>();
        tower->Init(proto, CurrentDropAreaBonus::None);
        tower->DropAreaPosition = spot;
        engine.world().EndBatch();
        spot->SetAvailiable(false);
        spot->SetObstacle(true, true);
        // Stops at the first frame that reports the spawn done and gives up after 200 frames, 4 s
        // of game time, so a dissolve that doesn't end fails the check below instead of hanging
        // the test.
        for (int i = 0; i < 200 && !tower->isSpawned; ++i) Step(1, 0.02f);
        EXPECT_TRUE(tower->isSpawned) << k.name;
        return tower;
    }

    // A real enemy unit of template `unit` with the stats asset `stats`, taken out of the pool.
    UnitBase* Enemy(const char* unit = "Units/EnemyUnit", const char* stats = "Grunt") {
        engine::GameObject* tpl = content().LoadTemplate(unit);
        UnitStats* s = content().LoadAsset<UnitStats>(stats);
        EXPECT_TRUE(tpl && s);
        if (!tpl || !s) return nullptr;
        // The pool is pointed at this template and emptied, so a unit of another template left by
        // an earlier call can't be handed out instead. Units already spawned stay tracked in
        // `units`.
        pool->DefaultUnit = tpl->GetComponent<UnitBase>();
        pool->PoolUnits.clear();
        // A pool filled before the battle, its unit through its first frame.
        engine::GameObject* pooled = engine::Instantiate(*tpl, pool->transform());
        pooled->transform().SetPosition({0, 0, -200}); // out of every ring
        Step(1, 0.02f);
        pooled->SetActive(false);
        pool->PoolUnits.emplace_back(pooled->GetComponent<UnitBase>());
        UnitBase* u = pool->SpawnUnitInPosition(*s, path, 0, pool->transform()->position(), false, 1, true, false);
        EXPECT_NE(u, nullptr);
        // Kept as a Ref and not as a raw pointer, because the unit may be destroyed while the test
        // still counts the dead.
        if (u) units.emplace_back(u);
        return u;
    }

    // A unit counts as dead while its Ref still resolves and its target has no HP left. One that
    // has been destroyed drops out of the count, so the tests poll this each frame rather than
    // once at the end.
    int Dead() const {
        return static_cast<int>(std::count_if(units.begin(), units.end(), [](const engine::Ref<UnitBase>& u) {
            return u && u->myTarget() && u->myTarget()->HP() <= 0;
        }));
    }

    // Frames of 0.02 s until `done` or `seconds` have passed.
    template <class F> void StepUntil(F done, float seconds) {
        // The deadline is in engine time, so a slow machine doesn't shorten it. `done` runs before
        // each frame and once more after the last one, which lets callers record what they see
        // inside it. Running out of time is silent: the caller has to assert the result
        // afterwards.
        const float end = engine::Time::time() + seconds;
        while (!done() && engine::Time::time() < end) Step(1, 0.02f);
    }

    // Fails for each warning or error logged since the last clear, with `what` naming the kind;
    // other levels pass.
    void ExpectQuietLog(const std::string& what) {
        for (const engine::LogEntry& e : log.Entries()) {
            // The analytics hooks of level-ups and sales log these by design.
            if (e.text == "LevelUpIngameEvent" || e.text == "SellTowerEvent") continue;
            EXPECT_TRUE(e.level != engine::LogLevel::Error && e.level != engine::LogLevel::Warning)
                << what << ": " << e.text;
        }
        log.Clear();
    }

    void SetUp() override {
        TowerScene::SetUp();
        // The level's statistics keep count of the dead.
        Messenger<UnitBase*>::AddListener(GameEvents::ObjectDieEnd, {this, &ShotTowerScene::Died});
    }
    void TearDown() override {
        // Removed with the same object and method pair it was added with, and before the base
        // fixture is torn down, so units that die during the teardown no longer call into this
        // object.
        Messenger<UnitBase*>::RemoveListener(GameEvents::ObjectDieEnd, {this, &ShotTowerScene::Died});
        TowerScene::TearDown();
    }
    void Died(UnitBase*) { ++deathEnds; }

    // Set by Place and null before it. The raw pointer must not be used once a sold tower has been
    // destroyed.
    TowerBase* tower = nullptr;
    int deathEnds = 0;
    std::vector<engine::Ref<UnitBase>> units;
};

// The rocket and gauss suites derive from this class to get their own, smaller parameter lists.
// The tests written for this suite aren't repeated there, since GoogleTest ties a TEST_P to its
// suite name.
class ShotTowers : public ShotTowerScene, public testing::WithParamInterface<KindCase> {};

TEST_P(ShotTowers, FindsShootsAndKillsRealUnits) {
    const KindCase& k = GetParam();
    ASSERT_NE(Place(k), nullptr);
    ModuleAttacker* gun = tower->Gun();
    ASSERT_NE(gun, nullptr);
    for (int i = 0; i < 2; ++i) {
        Enemy();
        // 0.6 s is 30 frames, so the second unit enters behind the first and the gun has to find a
        // new target after its first kill.
        StepSeconds(0.6f, 0.02f);
    }
    // The 20 s cover both kills together and end early once the second unit is down.
    StepUntil([&] { return Dead() == 2; }, 20);
    EXPECT_EQ(Dead(), 2) << k.name;
    ExpectQuietLog(k.name);
}

TEST_P(ShotTowers, HitsFlyingUnitsOnlyWhereItsGunCan) {
    const KindCase& k = GetParam();
    ASSERT_NE(Place(k), nullptr);
    UnitBase* flyer = Enemy("Units/FlyingUnit", "Flyer");
    ASSERT_NE(flyer, nullptr);
    // Read before any shot can land, as the reference for the kinds that must leave the flyer
    // alone.
    const float hp = flyer->myTarget()->HP();
    Step(2, 0.02f);
    ASSERT_TRUE(flyer->myTarget()->HasFly());
    EXPECT_EQ(tower->Gun()->CanPossiblyAttack(flyer->myTarget()), k.hitsFlyers);
    // For the mortar the condition should not come true, so the full 15 s pass, about 750 frames.
    // That gives the unchanged HP below its weight: the tower had plenty of time to fire.
    StepUntil([&] { return Dead() == 1; }, 15);
    if (k.hitsFlyers) {
        EXPECT_EQ(Dead(), 1) << k.name;
    } else {
        EXPECT_FLOAT_EQ(flyer->myTarget()->HP(), hp) << k.name;
    }
    ExpectQuietLog(k.name);
}

TEST_P(ShotTowers, LevelsUpToTheTopWithItsViewShowsItsMarkersAndSells) {
    const KindCase& k = GetParam();
    // Fire is chosen so that the material check below has a definite expected value, the view's
    // FireMaterial.
    ASSERT_NE(Place(k, nullptr, ElementType::Fire), nullptr);
    auto* view = tower->GetComponentInChildren<TowerVisual>();
    ASSERT_NE(view, nullptr);
    // The painted parts took the element's material at the end of the dissolve.
    ASSERT_FALSE(view->myMeshRendersForEmission.empty());
    for (const auto& r : view->myMeshRendersForEmission) {
        ASSERT_TRUE(r);
        EXPECT_EQ(r->sharedMaterial(), view->FireMaterial);
    }
    // A million energy, so that the price of a level doesn't hold up the climb.
    bank->AddEnergy(1e6f);
    while (!tower->IsMaxLevel()) {
        const int level = tower->MyLevel;
        tower->LevelUp();
        // This has to be an ASSERT: a LevelUp that changes nothing would otherwise keep the loop
        // running forever.
        ASSERT_EQ(tower->MyLevel, level + 1) << k.name;
        Step(2, 0.02f);
        // The view keeps its own AOE value, which has to follow the gun at each level and not just
        // at the first.
        EXPECT_FLOAT_EQ(view->AOE, tower->Gun()->AOERange()) << "level " << tower->MyLevel;
    }
    // The top level equals the number of entries in the basis's cost list: with three costs the
    // climb ends at level 3.
    EXPECT_EQ(tower->MyLevel, static_cast<int>(proto->MyBasis->BaseLevelUpCost.size()));
    // Selection and energy pop-up have their objects.
    tower->SelectTower(true);
    ASSERT_TRUE(view->SelectObjcet);
    EXPECT_TRUE(view->SelectObjcet->activeSelf());
    tower->SelectTower(false);
    EXPECT_FALSE(view->SelectObjcet->activeSelf());
    // The heat buff markers and their counts.
    const struct {
        std::type_index type;
        engine::SpriteRenderer* marker;
        engine::TextMesh* label;
    } buffs[] = {{typeid(AttackSpeedHeatUp), view->AtkSpeedUpSpriteR.get(), view->AtkSpdCountLabel.get()},
                 {typeid(DamageHeatUp), view->DmgUpSpriteR.get(), view->DmgCountLabel.get()},
                 {typeid(RangeHeatUp), view->RangeUpSpriteR.get(), view->RangeCountLabel.get()}};
    // Each marker goes through counts 1, 2 and 0. One buff shows the marker without a number, the
    // second adds the label with "2", and taking both away in a single call hides the marker
    // again.
    for (const auto& b : buffs) {
        ASSERT_TRUE(b.marker && b.label);
        view->CountHeatBuff(b.type, +1);
        EXPECT_TRUE(b.marker->gameObject()->activeInHierarchy());
        EXPECT_FALSE(b.label->gameObject()->activeInHierarchy());
        view->CountHeatBuff(b.type, +1);
        EXPECT_TRUE(b.label->gameObject()->activeInHierarchy());
        EXPECT_EQ(b.label->text, "2");
        view->CountHeatBuff(b.type, -2);
        EXPECT_FALSE(b.marker->gameObject()->activeInHierarchy());
    }
    // The switched-off sprite follows the AI.
    auto* ai = tower->GetComponent<TowerAI>();
    ASSERT_TRUE(ai && view->TurnedOffSprite);
    ai->SetTurnedOn(false);
    // The sprite is checked after a frame has run, since the view picks up the AI's switch while
    // stepping.
    Step(1, 0.02f);
    EXPECT_TRUE(view->TurnedOffSprite->gameObject()->activeInHierarchy());
    ai->SetTurnedOn(true);
    Step(1, 0.02f);
    EXPECT_FALSE(view->TurnedOffSprite->gameObject()->activeInHierarchy());
    view->AddEnergy(2);
    ASSERT_TRUE(view->energyLabel);
    EXPECT_TRUE(view->energyLabel->gameObject()->activeInHierarchy());
    EXPECT_EQ(view->energyLabel->text, "2");

    // The raw pointer can't tell whether the tower still exists; the Ref turns false once it has
    // been destroyed.
    engine::Ref<TowerBase> sold = tower;
    tower->SellTower(1.5f);
    StepSeconds(2, 0.02f);
    EXPECT_FALSE(sold) << "the sold tower is gone";
    ExpectQuietLog(k.name);
}

// Five kinds times three tests. The name generator makes them readable and easy to filter, for
// example Kinds/ShotTowers.FindsShootsAndKillsRealUnits/GaussGun.
INSTANTIATE_TEST_SUITE_P(Kinds, ShotTowers, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<KindCase>& i) { return std::string(i.param.name); });

// --- each kind's shot

class RocketSalvo : public ShotTowers {};

TEST_P(RocketSalvo, EveryLaunchPointFiresARocketThatClimbsThenExplodesAtTheUnit) {
    const KindCase& k = GetParam();
    ASSERT_NE(Place(k, nullptr, ElementType::Fire), nullptr);
    auto* view = tower->GetComponentInChildren<RocketTowerVisual>();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(static_cast<int>(view->RoketsStartPoints.size()), view->rocketNum);
    // A set of the pointers exposes duplicates: two rockets sharing a launch point would leave it
    // smaller than rocketNum although the list has the right length.
    std::set<const engine::Transform*> points;
    for (const auto& p : view->RoketsStartPoints) points.insert(p.get());
    EXPECT_EQ(static_cast<int>(points.size()), view->rocketNum) << "a launch point of its own per rocket";

    int loopStarts = 0, loopStops = 0;
    // Unsubscribes in its destructor, because a failing ASSERT returns from the middle of the test
    // and the handler refers to local counters. It is declared after them, so it is destroyed
    // before they are.
    struct Listening {
        Messenger<std::string, float, bool>::Handler h;
        ~Listening() { Messenger<std::string, float, bool>::RemoveListener(GameEvents::PlayLoopSound, h); }
    } loops{{engine::DelegateKey{this, "rocket loops"}, [&](std::string name, float, bool start) {
                 if (name == "rocket_loop2") ++(start ? loopStarts : loopStops);
             }}};
    // Subscribed before the enemy appears, so that the first rocket's loop start is counted too.
    Messenger<std::string, float, bool>::AddListener(GameEvents::PlayLoopSound, loops.h);
    UnitBase* unit = Enemy();
    ASSERT_NE(unit, nullptr);
    struct Flight {
        // topY starts far below the scene, so the first measured height replaces it.
        float launchY = 0, topY = -1e9f;
        bool exploded = false;
        Vector3 explodedAt;
    };
    // Keyed by the projectile's address, so a rocket that is launched again stays in its first
    // record. The keys serve as identity and are not dereferenced after the loop.
    std::map<const RocketTowerProjectile*, Flight> flights;
    const float hp = unit->myTarget()->HP();
    StepUntil(
        [&] {
            for (const auto& ref : view->rocketsPull) {
                RocketTowerProjectile* r = ref.get();
                // Rockets that haven't been launched are skipped, but one already recorded is
                // still followed after isStart drops, or its explosion could be missed.
                if (!r || (!r->isStart && !flights.count(r))) continue;
                auto [it, fresh] = flights.try_emplace(r);
                Flight& f = it->second;
                const Vector3 at = r->transform()->position();
                if (fresh) f.launchY = at.y;
                // Height counts only during the climb, before the rocket turns to its target; the
                // later flight says nothing about where the tubes point.
                if (r->isStart && !r->isToTarget) f.topY = std::max(f.topY, at.y);
                if (!f.exploded && r->explosion && r->explosion->activeSelf()) {
                    f.exploded = true;
                    f.explodedAt = at;
                    EXPECT_EQ(r->explosion->name, "BlastFire");
                    EXPECT_FALSE(r->bullet->activeSelf());
                }
            }
            // The size check is needed because all_of is true for an empty map, which would end
            // the wait before the first launch.
            return static_cast<int>(flights.size()) >= view->rocketNum &&
                   std::all_of(flights.begin(), flights.end(), [](const auto& f) { return f.second.exploded; });
        },
        10);
    ASSERT_GE(static_cast<int>(flights.size()), view->rocketNum) << "one salvo";
    const Vector3 unitAt = unit->myTarget()->GlobalPosition();
    for (const auto& [r, f] : flights) {
        EXPECT_GT(f.topY, f.launchY) << "the launch tubes point up";
        ASSERT_TRUE(f.exploded);
        // Measured on the ground plane with both heights set to zero. The 3 units of slack allow
        // for the unit walking on, as its position is read after the last explosion.
        EXPECT_LT(Vector3::Distance({f.explodedAt.x, 0, f.explodedAt.z}, {unitAt.x, 0, unitAt.z}), 3.0f);
    }
    EXPECT_LT(unit->myTarget()->HP(), hp);
    // Rockets still flying go with the sold tower; none leaves its loop sound playing.
    tower->SellTower(0.5f);
    StepSeconds(1, 0.02f);
    // At least one start per recorded rocket; there may be more, since a relaunched rocket adds a
    // start but no record. What has to match exactly is starts and stops.
    EXPECT_GE(loopStarts, static_cast<int>(flights.size()));
    EXPECT_EQ(loopStops, loopStarts);
    ExpectQuietLog(k.name);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RocketSalvo, testing::Values(kKinds[0], kKinds[1]),
                         [](const testing::TestParamInfo<KindCase>& i) { return std::string(i.param.name); });

class GaussShot : public ShotTowers {};

TEST_P(GaussShot, ASlugDrawsItsLineFromTheMuzzleToTheUnit) {
    const KindCase& k = GetParam();
    ASSERT_NE(Place(k, nullptr, ElementType::Water), nullptr);
    auto* view = tower->GetComponentInChildren<GaussTowerVisual>();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->currCharge.get(), view->waterCharge.get());
    EXPECT_TRUE(view->waterCharge->gameObject()->activeSelf());
    UnitBase* unit = Enemy();
    ASSERT_NE(unit, nullptr);
    engine::LineRenderer* line = nullptr;
    StepUntil(
        [&] {
            // A slug counts as in flight while drawShoot is set and its line renderer exists. The
            // line is kept as a raw pointer, so the checks follow within a frame.
            for (const auto& s : view->projectiles)
                if (s && s->drawShoot && s->lr) line = s->lr.get();
            return line != nullptr;
        },
        10);
    ASSERT_NE(line, nullptr) << "a slug in flight";
    Step(1, 0.02f);
    ASSERT_TRUE(line->enabled());
    // Point 0 is the muzzle end and point 1 the unit's end. The far end gets the wider tolerance
    // because the unit moves.
    EXPECT_LT(Vector3::Distance(line->GetPosition(0), view->AttackPoint->position()), 0.5f);
    EXPECT_LT(Vector3::Distance(line->GetPosition(1), unit->myTarget()->AttackPoint()->position()), 1.0f);
    auto* slug = line->gameObject()->GetComponent<GaussTowerProjectile>();
    ASSERT_TRUE(slug->currProject);
    EXPECT_EQ(slug->currProject->name, "Water");
    EXPECT_EQ(line->sharedMaterial().get(), slug->waterLineMaterial.get());
    ExpectQuietLog(k.name);
}

TEST_P(GaussShot, AnAreaTowerSwapsToItsAreaModelAtEveryLevelAndBurstsWhereTheSlugLands) {
    const KindCase& k = GetParam();
    // A copy, so that the registry's basis, which other tests use as well, keeps its own area
    // value.
    Basis area = *db->FindBasisByName(k.basis);
    area.BaseAOE = 2;
    ASSERT_NE(Place(k, &area, ElementType::Earth), nullptr);
    auto* view = tower->GetComponentInChildren<GaussTowerVisual>();
    ASSERT_NE(view, nullptr);
    bank->AddEnergy(1e6f);
    // Checks three levels with two level-ups between them; the last round only checks.
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(view->CurrentModel);
        auto* data = view->CurrentModel->GetComponent<PlasmaModelData>();
        ASSERT_NE(data, nullptr) << "the area model";
        // After a swap the view must point into the new model. A charge, turret or attack point
        // left from the old one would show effects or fire shots from a model no longer in use.
        EXPECT_EQ(view->currCharge.get(), data->earthCharge.get());
        EXPECT_TRUE(data->earthCharge->gameObject()->activeSelf());
        EXPECT_EQ(view->MoveTower.get(), data->MoveTower.get());
        EXPECT_EQ(view->AttackPoint.get(), data->AttackPoint.get());
        EXPECT_FALSE(view->myMeshRendersForEmission.empty());
        if (level < 3) {
            tower->LevelUp();
            Step(2, 0.02f);
        }
    }
    UnitBase* unit = Enemy();
    ASSERT_NE(unit, nullptr);
    const float hp = unit->myTarget()->HP();
    GaussTowerProjectile* burst = nullptr;
    StepUntil(
        [&] {
            for (const auto& s : view->projectiles)
                if (s && s->AOEEFfect && s->AOEEFfect->activeSelf()) burst = s.get();
            return burst != nullptr;
        },
        10);
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->AOEEFfect->name, "BurstEarth");
    // The burst is scaled to the gun's area range, so what the player sees matches the area that
    // is hit.
    EXPECT_FLOAT_EQ(burst->AOEEFfect->transform().localScale().x, tower->Gun()->AOERange());
    EXPECT_LT(unit->myTarget()->HP(), hp);
    ExpectQuietLog(k.name);
}

INSTANTIATE_TEST_SUITE_P(Kinds, GaussShot, testing::Values(kKinds[2], kKinds[3]),
                         [](const testing::TestParamInfo<KindCase>& i) { return std::string(i.param.name); });

TEST_F(ShotTowerScene, AMortarShellArcsOverItsPathAndBlastsWhereTheUnitWas) {
    ASSERT_NE(Place(kKinds[4], nullptr, ElementType::Air), nullptr);
    auto* view = tower->GetComponentInChildren<MortarTowerVisual>();
    ASSERT_NE(view, nullptr);
    UnitBase* unit = Enemy();
    ASSERT_NE(unit, nullptr);
    ASSERT_TRUE(view->AttackPoint2);
    ASSERT_TRUE(view->MyAnimator);
    bool recoiled = false;
    float muzzleY = 0, topY = -1e9f;
    engine::GameObject* shell = nullptr;
    StepUntil(
        [&] {
            // Follows the first shell and takes the muzzle height once, from the start point of
            // its path, when the shell is first seen active.
            if (!shell && !view->Projectiles.empty() && view->Projectiles[0] && view->Projectiles[0]->activeSelf()) {
                shell = view->Projectiles[0].get();
                muzzleY = view->points[0].y;
            }
            if (shell) topY = std::max(topY, shell->transform().position().y);
            // Latched with |= because the Fire state may be over long before the shell lands.
            recoiled |= view->MyAnimator->IsInState("Fire");
            return !view->Explosions.empty() && view->Explosions[0] && view->Explosions[0]->activeSelf();
        },
        10);
    ASSERT_NE(shell, nullptr) << "a shell flew";
    EXPECT_TRUE(recoiled) << "the barrel plays its shot";
    engine::GameObject* blast = view->Explosions[0].get();
    ASSERT_TRUE(blast && blast->activeSelf());
    // rfind with position 0 is a prefix test, so anything appended to the template's name doesn't
    // matter.
    EXPECT_EQ(blast->name.rfind("MortarTower_Blast_Air", 0), 0u) << blast->name;
    // The peak must clear both ends of the path by more than 1 unit; a straight flight would not
    // rise above the higher end.
    EXPECT_GT(topY, muzzleY + 1) << "the shell arcs";
    EXPECT_GT(topY, view->points[2].y + 1);
    // Where the unit's aim point was at the attack start: a walking unit may be out of it by now.
    EXPECT_LT(Vector3::Distance(blast->transform().position(), view->points[2]), 0.01f);
    ExpectQuietLog("MortarTower");
}

} // namespace
