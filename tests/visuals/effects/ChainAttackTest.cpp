// Chain-attack jumps: the basis name picks the look, and the look decides when
// the jump's completion (its damage) lands: at once for beams, on arrival for
// projectiles, never for an unknown look. Beam lines and projectiles are pooled.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Basis.h"
#include "visuals/effects/EffectsKit.h"
#include "engine/loop/Time.h"

using namespace game;
using namespace effects_test;

namespace {

// Each test keeps its Basis in a local, because DrawAdditionalAttack is given its address.
// Completions capture test locals by reference, so a jump that calls back later must land before
// those locals go out of scope.
class ChainAttackTest : public EffectsFixture {
protected:
    // Sets the name and leaves every other field at its default, so two bases from here can differ
    // in nothing but the name.
    Basis BasisNamed(const std::string& name) {
        Basis b;
        b.Name = name;
        return b;
    }
    // Looks at the manager's direct children only and keeps disabled lines too, so the result
    // counts lines ever made rather than lines showing. That is what lets a test tell reuse from a
    // new line.
    std::vector<engine::LineRenderer*> ManagerLines() {
        std::vector<engine::LineRenderer*> out;
        for (engine::Transform* c : manager->transform()->children())
            if (auto* l = c->gameObject()->GetComponent<engine::LineRenderer>()) out.push_back(l);
        return out;
    }
};

TEST_F(ChainAttackTest, TheLookDecidesWhenAJumpCompletes) {
    // Both counts are running totals for one jump: {1, 1} is a beam that completes at once and not
    // a second time, {0, 1} a projectile that completes on landing, {0, 0} a look that launches
    // nothing.
    struct Case {
        const char* basis;
        int atOnce;       // completions before the call returns
        int afterFlight;  // completions once everything has landed
    };
    const Case cases[] = {
        {"Laser", 1, 1},  {"LaserPremium", 1, 1},  {"Disruptor", 1, 1}, {"Gauss", 0, 1}, {"GaussPremium", 0, 1},
        {"Mortar", 0, 1}, {"Rocket", 0, 1},        {"RocketPremium", 0, 1}, {"Arrows", 0, 1},
        {"Tesla", 0, 0},  {"laser", 0, 0}, // names are matched exactly
    };
    Unit from = SpawnedUnit("From", {0, 0, 0}), to = SpawnedUnit("To", {10, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.basis);
        const Basis basis = BasisNamed(c.basis);
        // Declared inside the loop and captured by reference, so each case starts from zero and
        // its callback has to be finished with before the iteration ends.
        int completions = 0;
        manager->DrawAdditionalAttack(ElementType::Fire, &basis, [&] { ++completions; }, from.target, 0, {to.target});
        EXPECT_EQ(completions, c.atOnce);
        // Two seconds outlast the slowest flight over these 10 units: the mortar test below sees
        // its shell land within 1.6 seconds over the same distance. A shorter wait would let a
        // callback reach a counter that is gone.
        StepSeconds(2.0f);
        EXPECT_EQ(completions, c.afterFlight);
    }
    int none = 0;
    // A null basis has no name to pick a look from, and is treated like an unknown one: the call
    // returns normally and nothing completes, then or later.
    manager->DrawAdditionalAttack(ElementType::Fire, nullptr, [&] { ++none; }, from.target, 0, {to.target});
    StepSeconds(0.5f);
    EXPECT_EQ(none, 0);
}

TEST_F(ChainAttackTest, MissingUnitsAndEmptyTargetLists) {
    Unit from = SpawnedUnit("From", {0, 0, 0}), to = SpawnedUnit("To", {5, 0, 0});
    for (const char* name : {"Laser", "Disruptor"}) {
        SCOPED_TRACE(name);
        const Basis beam = BasisNamed(name);
        // One counter per look, so the expected 1 shows that the completion belongs to the call
        // and not to the number of targets, which is zero here.
        int done = 0;
        manager->DrawAdditionalAttack(ElementType::None, &beam, [&] { ++done; }, from.target, 0, {});
        EXPECT_EQ(done, 1); // a beam completes once even with nothing to jump to
    }
    for (const char* name : {"Gauss", "Mortar", "Arrows"}) {
        SCOPED_TRACE(name);
        const Basis projectile = BasisNamed(name);
        int done = 0;
        // Three ways to have no flight: no targets, no source unit, and a target list whose one
        // entry is null. They share a counter, so a completion from any of them breaks the single
        // check after the wait.
        manager->DrawAdditionalAttack(ElementType::None, &projectile, [&] { ++done; }, from.target, 0, {});
        manager->DrawAdditionalAttack(ElementType::None, &projectile, [&] { ++done; }, nullptr, 0, {to.target});
        manager->DrawAdditionalAttack(ElementType::None, &projectile, [&] { ++done; }, from.target, 0, {nullptr});
        StepSeconds(1.5f);
        EXPECT_EQ(done, 0); // nothing launched, nothing completes
    }
}

TEST_F(ChainAttackTest, ALaserChainResolvesInOneCallAndItsLinesAreReused) {
    std::vector<Unit> units;
    // Four units at x = 0, 3, 6 and 9 make three jumps, each ending where the next one starts.
    for (int i = 0; i < 4; ++i) units.push_back(SpawnedUnit("U" + std::to_string(i), {3.0f * i, 0, 0}));
    const Basis laser = BasisNamed("Laser");
    int completions = 0;
    // A std::function so that the lambda can call itself through the captured reference. The inner
    // callback copies k, since the parameter of the outer call does not outlive that call. With k
    // = 0 it draws U0 to U1, completes inside DrawAdditionalAttack, and goes on with k = 1 before
    // the first call has returned.
    std::function<void(int)> jump = [&](int k) {
        // The last jump is k = 2, which reads units[3]; a fourth would index past the end of the
        // vector.
        if (k >= 3) return;
        manager->DrawAdditionalAttack(ElementType::Air, &laser, [&, k] {
            ++completions;
            jump(k + 1);
        }, units[k].target, 0, {units[k + 1].target});
    };
    jump(0);
    EXPECT_EQ(completions, 3); // the whole chain within the first call
    // Every jump adds an entry of its own, even though all three were started from inside one
    // another.
    ASSERT_EQ(manager->LaserList.size(), 3u);
    const std::vector<engine::LineRenderer*> lines = ManagerLines();
    ASSERT_EQ(lines.size(), 3u);
    for (engine::LineRenderer* l : lines) {
        EXPECT_FALSE(l->enabled()); // switched on by the next beam pass
        EXPECT_FLOAT_EQ(l->startWidth, 1.0f); // made at half the template's width
    }

    Step(1);
    for (size_t k = 0; k < 3; ++k) {
        // Entry k is expected to be jump k although the calls are nested, so a jump has to be
        // listed before its completion runs. Appending it afterwards would put the innermost jump,
        // U2 to U3, first.
        engine::LineRenderer* l = manager->LaserList[k]->laserLineList[0].get();
        EXPECT_TRUE(l->enabled());
        EXPECT_EQ(l->GetPosition(0), units[k].view->transform()->position());
        EXPECT_EQ(l->GetPosition(1), units[k + 1].view->transform()->position());
    }
    // U1 is the end of jump 0 and the start of jump 1, so one move checks both ends of a beam.
    units[1].go->transform().SetPosition({3, 0, 4}); // beams follow both ends
    Step(1);
    EXPECT_EQ(manager->LaserList[0]->laserLineList[0]->GetPosition(1), engine::Vector3(3, 0, 4));
    EXPECT_EQ(manager->LaserList[1]->laserLineList[0]->GetPosition(0), engine::Vector3(3, 0, 4));

    // Together with the two single steps above this outlasts the beams. Their entries leave
    // LaserList, and the lines and the end effects go to two separate spare lists, three of each.
    StepSeconds(0.35f);
    EXPECT_TRUE(manager->LaserList.empty());
    EXPECT_EQ(manager->tempLineRenderer.size(), 3u);
    EXPECT_EQ(manager->tempEndLasers.size(), 3u);
    for (engine::LineRenderer* l : lines) EXPECT_FALSE(l->enabled());

    // The second chain needs exactly the three spare lines, so the spare list runs empty while the
    // manager's line count stays the same.
    jump(0);
    EXPECT_EQ(ManagerLines().size(), 3u); // no new line for a chain no longer than before
    EXPECT_TRUE(manager->tempLineRenderer.empty());
}

TEST_F(ChainAttackTest, ALightningBeamHoldsWhilePausedAndItsLineIsFreedAfterwards) {
    Unit from = SpawnedUnit("From", {0, 0, 0}), a = SpawnedUnit("A", {4, 0, 0}), b = SpawnedUnit("B", {0, 0, 4});
    const Basis disruptor = BasisNamed("Disruptor");
    // One call with two targets. The completion is empty because only the lines matter here.
    manager->DrawAdditionalAttack(ElementType::Water, &disruptor, [] {}, from.target, 0, {a.target, b.target});
    ASSERT_EQ(manager->LightningLineRendererList.size(), 2u); // two targets, two lines
    engine::LineRenderer* line = manager->LightningLineRendererList[0].get();
    // The start colour doubles as the mark of a line in use: initLightningColor while a beam holds
    // it, white once it is given back. Changing either colour elsewhere would upset the reuse
    // checked below.
    EXPECT_EQ(line->startColor, manager->initLightningColor);
    // Water takes the texture at index 3 of the list the fixture filled.
    EXPECT_EQ(line->sharedMaterial()->mainTexture(), lightningTextures[3]);
    Step(1);
    EXPECT_TRUE(line->enabled());
    // At scale 0 a full second of stepping does not age the beam, yet 0.25 seconds at scale 1 ends
    // it, so its life is counted in scaled time. The scale is global and has to be back at 1
    // before the next wait.
    engine::Time::SetTimeScale(0);
    StepSeconds(1.0f);
    EXPECT_TRUE(line->enabled());
    engine::Time::SetTimeScale(1);
    StepSeconds(0.25f);
    EXPECT_FALSE(line->enabled());
    EXPECT_TRUE(manager->LaserList.empty());
    EXPECT_EQ(line->startColor, engine::Color::white()); // given back, so it is free again

    // A Fire jump picks up the line first made for Water. The list stays at two because a free
    // line is taken whatever its element.
    manager->DrawAdditionalAttack(ElementType::Fire, &disruptor, [] {}, from.target, 0, {a.target});
    EXPECT_EQ(manager->LightningLineRendererList.size(), 2u);
    EXPECT_EQ(line->startColor, manager->initLightningColor);
    EXPECT_EQ(line->sharedMaterial()->mainTexture(), lightningTextures[3]); // keeps the look it was made with
}

TEST_F(ChainAttackTest, AGatlingJumpLandsWhereTheUnitStoodAtLaunch) {
    Unit from = SpawnedUnit("From", {0, 0, 0}), to = SpawnedUnit("To", {10, 0, 0});
    const Basis arrows = BasisNamed("Arrows");
    engine::Vector3 landedAt;
    bool landed = false;
    // The position is read inside the completion, while the bullet is still at its landing point,
    // and not after the wait, when it is already back in the pool.
    manager->DrawAdditionalAttack(ElementType::Earth, &arrows, [&] {
        landed = true;
        landedAt = manager->bulletList.at(0)->transform().position();
    }, from.target, 0, {to.target});
    ASSERT_EQ(manager->bulletList.size(), 1u);
    engine::GameObject* bullet = manager->bulletList[0].get();
    EXPECT_TRUE(bullet->activeSelf());
    to.go->transform().SetPosition({10, 0, 6}); // moves on after the launch
    StepSeconds(0.1f);
    EXPECT_FALSE(landed); // 10 units at 50 per second
    // The flight takes 10 / 50 = 0.2 seconds, so the check at 0.1 falls midway and this one, at
    // 0.25, just after the landing.
    StepSeconds(0.15f);
    EXPECT_TRUE(landed);
    EXPECT_EQ(landedAt, engine::Vector3(10, 0, 0));
    EXPECT_FALSE(bullet->activeSelf());
    // The pool is not split by element: a Fire jump takes the bullet that flew for Earth, and the
    // list does not grow.
    manager->DrawAdditionalAttack(ElementType::Fire, &arrows, [] {}, from.target, 0, {to.target});
    EXPECT_EQ(manager->bulletList.size(), 1u);
}

TEST_F(ChainAttackTest, AMortarJumpAimsItsSecondLegWhereTheUnitIsWhenTheFirstEnds) {
    Unit from = SpawnedUnit("From", {0, 0, 0}), to = SpawnedUnit("To", {10, 0, 0});
    const Basis mortar = BasisNamed("Mortar");
    engine::Vector3 landedAt;
    int landed = 0;
    // Counts landings as well as recording the place, so that a completion at the end of each leg
    // would show up as 2.
    manager->DrawAdditionalAttack(ElementType::None, &mortar, [&] {
        ++landed;
        landedAt = manager->mortarBulletList.at(0)->transform().position();
    }, from.target, 0, {to.target});
    engine::GameObject* shell = manager->mortarBulletList.at(0).get();
    // Timeline: the unit moves to z = 4 at 0.2 s, the shell is still on its first leg at 0.35 s,
    // that leg ends at about 5.1 / 10 = 0.51 s and fixes the aim, and the unit moves to z = 8 at
    // 0.6 s. Landing at z = 4 shows that the aim was taken between the two moves.
    StepSeconds(0.2f);
    to.go->transform().SetPosition({10, 0, 4}); // during the first leg: the top stays fixed
    StepSeconds(0.15f);
    // The unit already stands at z = 4, so a shell that followed it during the first leg would
    // have drifted off z = 0 by now.
    EXPECT_LT(shell->transform().position().z, 1e-3f);
    StepSeconds(0.25f); // first leg (5.1 units at 10 per second) is over
    to.go->transform().SetPosition({10, 0, 8}); // the second leg does not follow
    StepSeconds(1.0f);
    EXPECT_EQ(landed, 1);
    EXPECT_EQ(landedAt, engine::Vector3(10, 0, 4));
    EXPECT_FALSE(shell->activeSelf());
}

TEST_F(ChainAttackTest, AGaussJumpLandsOnArrivalAndItsSlugIsFreedHalfASecondLater) {
    Unit from = SpawnedUnit("From", {0, 0, 0}), to = SpawnedUnit("To", {20, 0, 0});
    const Basis gauss = BasisNamed("Gauss");
    int landed = 0;
    manager->DrawAdditionalAttack(ElementType::Fire, &gauss, [&] { ++landed; }, from.target, 0, {to.target});
    ASSERT_EQ(manager->GaussTowerProjectileList.size(), 1u);
    // Keeps the first slug's address to follow that one slug through flight, landing and release
    // while a second is added to the list.
    GaussTowerProjectile* slug = manager->GaussTowerProjectileList[0].get();
    EXPECT_TRUE(slug->isActiv);
    manager->DrawAdditionalAttack(ElementType::Fire, &gauss, [&] { ++landed; }, from.target, 0, {to.target});
    EXPECT_EQ(manager->GaussTowerProjectileList.size(), 2u); // one in flight: a second slug
    // Both slugs have landed by 0.3 s, but isActiv stays set: landing and release are separate
    // moments. At 0.8 s in all, the half second after landing has passed too.
    StepSeconds(0.3f);
    EXPECT_EQ(landed, 2);
    EXPECT_TRUE(slug->isActiv);
    StepSeconds(0.5f);
    EXPECT_FALSE(slug->isActiv);
    // With both slugs free, the third jump reuses one and the list stays at two.
    manager->DrawAdditionalAttack(ElementType::Fire, &gauss, [&] { ++landed; }, from.target, 0, {to.target});
    EXPECT_EQ(manager->GaussTowerProjectileList.size(), 2u);
}

} // namespace
