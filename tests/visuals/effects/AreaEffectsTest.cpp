// Bursts of area-on-kill modules, burning pools, shield flashes and short
// disable arcs: what they show, how long they stay taken, and their reuse.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "visuals/effects/EffectsKit.h"
#include "engine/loop/Time.h"
#include "modules/ModuleFamilies.h"

using namespace game;
using namespace effects_test;

namespace {

// The smallest concrete area-on-kill module. The tests pass it to ShowEffect only for its type, so
// its calculation returns an empty handler.
class TestSplash : public AOEOnKillModule {
public:
    AOEOnKillVictimHook::Handler CalculateEffects(const ModuleSet&, std::vector<std::string>&,
                                                  std::vector<ModuleRelation>&) const override {
        return {};
    }
};

class BurstsTest : public EffectsFixture {
protected:
    TestSplash splash;
    ModulePrototype plain;
    // The null entry stands for an empty slot, which the search for a splash module has to step
    // over.
    std::vector<ModulePrototype*> withSplash{&plain, nullptr, &splash};
    std::vector<ModulePrototype*> withoutSplash{&plain, nullptr};

    // An index past the end throws instead of reading bad memory, and an entry of another type
    // gives null.
    AOEOnKillVisualEffect* Burst(size_t i) { return dynamic_cast<AOEOnKillVisualEffect*>(manager->AOEDict.at(i).get()); }
};

TEST_F(BurstsTest, OnlyAreaOnKillShowsAndANewBurstNeedsASplashModule) {
    manager->ShowEffect({1, 0, 1}, EffectType::OnHit, ElementType::Fire, withSplash, 3);
    manager->ShowEffect({1, 0, 1}, EffectType::OnDie, ElementType::Fire, withSplash, 3);
    manager->ShowEffect({1, 0, 1}, EffectType::AOEOnKill, ElementType::Fire, withoutSplash, 3);
    // The first two calls have a splash module but the wrong effect type; the third has the right
    // type but no module. Each condition alone is enough to keep a new burst from being made.
    EXPECT_TRUE(manager->AOEDict.empty());
    manager->ShowEffect({1, 0, 1}, EffectType::AOEOnKill, ElementType::Fire, withSplash, 3);
    ASSERT_EQ(manager->AOEDict.size(), 1u);
    AOEOnKillVisualEffect* b = Burst(0);
    EXPECT_TRUE(b->gameObject()->activeInHierarchy());
    // A point on the ground at height 0 is shown at height 2.
    EXPECT_EQ(b->transform()->position(), engine::Vector3(1, 2, 1));
    EXPECT_EQ(b->ActiveObject.get(), b->FireEffect.get());
    EXPECT_TRUE(b->FireEffect->activeSelf());
    // The burst starts at scale zero and only grows in later frames, so the size left by an
    // earlier showing cannot flash up.
    EXPECT_EQ(b->FireEffect->transform().localScale(), engine::Vector3::zero());

    // Every burst busy and no splash module: nothing more is shown.
    manager->ShowEffect({5, 0, 5}, EffectType::AOEOnKill, ElementType::Fire, withoutSplash, 3);
    EXPECT_EQ(manager->AOEDict.size(), 1u);
    EXPECT_EQ(b->transform()->position(), engine::Vector3(1, 2, 1));

    StepSeconds(0.55f); // grown flat to the radius over Duration, then off
    // The radius 3 goes to x and z while y stays 0, which makes a flat disc.
    EXPECT_EQ(b->FireEffect->transform().localScale(), engine::Vector3(3, 0, 3));
    EXPECT_FALSE(b->FireEffect->activeSelf());
    EXPECT_FALSE(b->gameObject()->activeSelf());

    // Idle again: reused even without a splash module; Water after Fire shows only water.
    manager->ShowEffect({2, 0, 2}, EffectType::AOEOnKill, ElementType::Water, withoutSplash, 1);
    EXPECT_EQ(manager->AOEDict.size(), 1u);
    EXPECT_TRUE(b->WaterEffect->activeSelf());
    // Reuse has to switch between the element objects, or the fire of the first showing would burn
    // along with the water.
    EXPECT_FALSE(b->FireEffect->activeSelf());
}

TEST_F(BurstsTest, ABurstOfRadiusZeroStaysTakenForItsDuration) {
    manager->ShowEffect({0, 0, 0}, EffectType::AOEOnKill, ElementType::None, withSplash, 0);
    StepSeconds(0.3f);
    EXPECT_TRUE(Burst(0)->gameObject()->activeSelf());
    // At radius 0 the scale is zero from start to end, so it cannot tell when the burst is over.
    // The burst has to be held for its time instead.
    EXPECT_EQ(Burst(0)->NoneEffect->transform().localScale(), engine::Vector3::zero());
    manager->ShowEffect({0, 0, 0}, EffectType::AOEOnKill, ElementType::None, withSplash, 2);
    EXPECT_EQ(manager->AOEDict.size(), 2u); // the first is still taken
    StepSeconds(0.3f);
    // 0.6 s have passed since the first showing, so it has now ended, even though it never grew.
    EXPECT_FALSE(Burst(0)->gameObject()->activeSelf());
}

class BurningPoolTest : public EffectsFixture {
protected:
    std::map<std::string, int> reports;
    std::vector<std::string> journal;

    // The tag goes into each key, so reports from an earlier showing's action can be told from
    // those of a later one on the same unit.
    TargetAction Recorder(const std::string& tag) {
        return [this, tag](ITarget* t) {
            ++reports[tag + ":" + t->ObjectId()];
            journal.push_back(tag + ":" + t->ObjectId());
        };
    }
    // Looks the key up before reading it, because operator[] on a map would add an entry for a
    // unit that was never reported.
    int Reports(const std::string& key) { return reports.count(key) ? reports[key] : 0; }
};

TEST_F(BurningPoolTest, ReportsOnEntryAndEveryPhysicsStepUntilItsDurationEnds) {
    // All three units start inside the radius of 2: A stays to the end, W walks out and D dies
    // inside.
    SpawnedUnit("A", {0.5f, 0, 0});
    Unit walker = SpawnedUnit("W", {-0.5f, 0, 0});
    Unit dying = SpawnedUnit("D", {0, 0, 0.5f});
    manager->SetUpAoeBurn(2, 3, Recorder("p"), ElementType::Fire, {0, 0, 0});
    ASSERT_EQ(CountMade<AOEBurnVisual>(), 1);
    AOEBurnVisual* pool = manager->GetComponentInChildren<AOEBurnVisual>();
    ASSERT_TRUE(pool);
    EXPECT_EQ(pool->transform()->localScale(), engine::Vector3(2, 2, 2));

    // The first report of a unit is its entry, in the physics step after the pool is shown.
    while (Reports("p:A") == 0 && engine::Time::time() < 1) Step(1);
    EXPECT_EQ(Reports("p:A"), 1);
    // The time of A's first report, from which the expected number of later reports is worked out.
    const float entered = engine::Time::time();

    StepSeconds(1.0f);
    // 20 units away is far outside the radius of 2, yet the pool learns of the exit only in a
    // later physics step.
    walker.go->transform().SetPosition({20, 0, 0});
    dying.target->DieMotherFuckerDie();
    const int walkerOut = Reports("p:W"), dyingOut = Reports("p:D");
    StepSeconds(0.5f);
    EXPECT_LE(Reports("p:W"), walkerOut + 1); // at most the step before the exit was seen
    // Unlike the walker, the dead unit gets no extra report: its death takes effect at once,
    // although its body may still lie in the pool.
    EXPECT_EQ(Reports("p:D"), dyingOut);

    StepSeconds(2.0f);
    // Treats the pool as shown at about time zero, so 3 s less the entry time is what was left.
    // With a physics step of 0.02 s and entry at 0.02 s, that is about 149 steps after the entry
    // report. The tolerance of 3 covers the steps at both edges.
    const int steps = static_cast<int>((3.0f - entered) / engine::Time::fixedDeltaTime());
    EXPECT_NEAR(Reports("p:A"), 1 + steps, 3);
    EXPECT_FALSE(pool->gameObject()->activeSelf());
    EXPECT_EQ(manager->FreeAOEBurnEffect.size(), 1u);
    const int final = Reports("p:A");
    StepSeconds(0.5f);
    // The pool is hidden and back in the free list, and A still stands on the spot: a hidden pool
    // must not go on reporting.
    EXPECT_EQ(Reports("p:A"), final);
}

// The action may kill: a unit killed by the report of another is not reported in that step.
TEST_F(BurningPoolTest, AUnitKilledDuringAStepIsNotReportedLaterInThatStep) {
    Unit a = SpawnedUnit("A", {0.3f, 0, 0}), b = SpawnedUnit("B", {-0.3f, 0, 0});
    // Armed only after both units are known to be in the pool, so the kill happens in an ordinary
    // step and not during entry.
    bool splash = false;
    int bAfterDeath = 0;
    manager->SetUpAoeBurn(2, 2, [&](ITarget* t) {
        if (t == b.target && b.target->HP() <= 0) ++bAfterDeath;
        if (t == a.target && splash) {
            // Cleared before the kill so that it happens once. The check at the end that it is
            // false proves the kill took place.
            splash = false;
            // The kill comes from inside the pool's own pass over its units, so that pass has to
            // cope with a unit dropping out half way.
            b.target->DieMotherFuckerDie();
        }
    }, ElementType::Fire, {0, 0, 0});
    StepSeconds(0.2f);
    ASSERT_EQ(manager->GetComponentInChildren<SimpleWatcher>()->units.size(), 2u);
    splash = true;
    StepSeconds(0.2f);
    EXPECT_FALSE(splash);
    EXPECT_EQ(bAfterDeath, 0);
}

TEST_F(BurningPoolTest, AReusedPoolForgetsItsPreviousShowing) {
    SpawnedUnit("A", {0, 0, 0});
    manager->SetUpAoeBurn(2, 0.5f, Recorder("first"), ElementType::Fire, {0, 0, 0});
    // 0.7 s outlasts the duration of 0.5 s, so the pool is free again. A never leaves the spot, so
    // no exit clears it from the pool's units.
    StepSeconds(0.7f);
    ASSERT_GT(Reports("first:A"), 0);
    const int firstTotal = Reports("first:A");

    SpawnedUnit("B", {30, 0, 0});
    manager->SetUpAoeBurn(1, 1, Recorder("second"), ElementType::Water, {30, 0, 0});
    EXPECT_EQ(CountMade<AOEBurnVisual>(), 1); // the same pool, moved and rescaled
    EXPECT_TRUE(manager->FreeAOEBurnEffect.empty());
    StepSeconds(0.3f);
    // Comparing with the total from the first showing catches an old action that stayed attached
    // next to the new one.
    EXPECT_EQ(Reports("first:A"), firstTotal); // the old action is never called again
    EXPECT_EQ(Reports("second:A"), 0);         // nor are the old showing's units reported
    EXPECT_GT(Reports("second:B"), 0);

    // Two pools at once: the pool grows by one.
    manager->SetUpAoeBurn(2, 1, Recorder("third"), ElementType::None, {0, 0, 0});
    // The second showing lasts 1 s and only 0.3 s have passed, so no pool is free and another has
    // to be made.
    EXPECT_EQ(CountMade<AOEBurnVisual>(), 2);
}

class FlashAndShortArcTest : public EffectsFixture {};

TEST_F(FlashAndShortArcTest, AShieldFlashReturnsAfterOneSecondAndIsReused) {
    Unit a = SpawnedUnit("A", {2, 0, 2});
    manager->DoPaladinEfect(&a.go->transform());
    std::vector<engine::Transform*> flashes;
    for (engine::Transform* t : a.go->transform().children())
        if (t->gameObject()->name.rfind("Flash", 0) == 0) flashes.push_back(t);
    // While it shows, the flash is a child of the unit and so moves with it; that is why it is
    // looked for among the unit's children.
    ASSERT_EQ(flashes.size(), 1u);
    engine::GameObject* flash = flashes[0]->gameObject();
    EXPECT_TRUE(flash->activeInHierarchy());
    EXPECT_EQ(flash->transform().position(), engine::Vector3(2, 2, 2));
    StepSeconds(0.9f);
    EXPECT_TRUE(flash->activeSelf());
    StepSeconds(0.2f);
    EXPECT_FALSE(flash->activeSelf());
    // Back under the manager, the idle flash no longer depends on the unit it was shown on.
    EXPECT_EQ(flash->transform().parent(), manager->transform());
    ASSERT_EQ(manager->FreePaladinEffect.size(), 1u);
    StepSeconds(2.0f);
    manager->DoPaladinEfect(&a.go->transform());
    EXPECT_TRUE(manager->FreePaladinEffect.empty());
    EXPECT_EQ(flash->transform().parent(), &a.go->transform());
    // One flash in the whole world after two showings means that the second took the free one.
    EXPECT_EQ(CountNamed("Flash"), 1);
}

TEST_F(FlashAndShortArcTest, AShortArcLastsPointTwoSecondsOfGameTime) {
    manager->ShowShortDisable({0, 100, 0}, {0, 0, 0});
    ASSERT_EQ(manager->towerDisableRenderersList.size(), 1u);
    engine::LineRenderer* line = manager->towerDisableRenderersList[0].get();
    EXPECT_TRUE(line->gameObject()->activeInHierarchy());
    EXPECT_EQ(line->GetPosition(0), engine::Vector3(0, 100, 0));
    // Points 0 and 10 are the two ends passed in; the points between them are not checked.
    EXPECT_EQ(line->GetPosition(10), engine::Vector3(0, 0, 0));
    engine::Time::SetTimeScale(0); // paused: frames have no game time and the arc stays
    StepSeconds(1.0f);
    EXPECT_TRUE(line->gameObject()->activeSelf());
    engine::Time::SetTimeScale(1);
    // The paused second does not count. The arc is still there after 0.15 s of game time and gone
    // after 0.25 s, which brackets the 0.2 s.
    StepSeconds(0.15f);
    EXPECT_TRUE(line->gameObject()->activeSelf());
    StepSeconds(0.1f);
    EXPECT_FALSE(line->gameObject()->activeSelf());
    manager->ShowShortDisable({1, 0, 0}, {2, 0, 0}); // the line is free again
    // The list keeps lines that are off as well, so an unchanged size means that the hidden line
    // was taken again.
    EXPECT_EQ(manager->towerDisableRenderersList.size(), 1u);
    EXPECT_TRUE(line->gameObject()->activeSelf());
}

} // namespace
