// The on-hit buff modules on units of the tower test level: slow, stun and fear
// with the immunity after them, the armour strip, and the burn.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "support/ModuleBattleKit.h"
#include "KillRecorder.h"
#include "battle/UnitBase.h"
#include "modules/AOESlowOnKill.h"
#include "modules/Burn.h"
#include "modules/DamageUp.h"
#include "modules/DesolatorOnHit.h"
#include "modules/Fear.h"
#include "modules/SlowOnHit.h"
#include "modules/StunOnHit.h"
#include "visuals/EffectsVisualManager.h"

using namespace game;
using module_battle::OnHitBattle;

namespace {

// Default member initialisers build these modules in the fixture's constructor, before SetUp runs.
// googletest makes a new fixture for each test, so a calculation on a module in one test cannot
// reach the next. The speeds, armour and times expected below are worked out from these values, so
// a change here has to be carried into them.
class BuffBattle : public OnHitBattle {
protected:
    SlowOnHit* slow = Module<SlowOnHit>(1, [](SlowOnHit& m) {
        m.Duration = 1;
        m.SlowPercentage = 0.25f;
        // Read by the partner's level: the level 1 splash slow takes the first entry, so the share
        // goes from 0.25 to 0.5.
        m.AOESlowOnKillBonus = {0.25f};
    });
    SlowOnHit* slow2 = Module<SlowOnHit>(2, [](SlowOnHit& m) {
        m.Duration = 2;
        m.SlowPercentage = 0.5f;
    });
    AOESlowOnKill* splashSlow = Module<AOESlowOnKill>(1);
    StunOnHit* stun = Module<StunOnHit>(1, [](StunOnHit& m) { m.Duration = 0.5f; });
    Fear* fear = Module<Fear>(1, [](Fear& m) { m.Duration = 0.5f; });
    DesolatorOnHit* desol = Module<DesolatorOnHit>(1, [](DesolatorOnHit& m) {
        m.Duration = 1;
        m.DamagePercentage = 0.25f;
        m.DamageUpBonus = {0.5f};
    });
    Burn* burn = Module<Burn>(1, [](Burn& m) {
        m.Duration = 4;
        m.DamagePercentage = 0.25f;
    });
};

TEST_F(BuffBattle, SlowTakesItsShareLastsByCopiesAndGivesBackExactlyWhatItTook) {
    struct Case {
        const char* what;
        ModuleSet set;
        float modifier;
        float factor;   // speed while slowed, as a share of the speed before
        float lastsFor; // seconds
    };
    // The copy adds half of its own duration, 1 + 2 * 0.5 = 2 s, and leaves the share at 0.25. The
    // splash slow adds its bonus to the share, 0.25 + 0.25, which leaves half of the speed.
    const Case cases[] = {
        {"alone", {slow}, 1, 0.75f, 1},
        {"the hit's modifier scales the time", {slow}, 0.5f, 0.75f, 0.5f},
        {"a copy lengthens, it does not deepen", {slow, slow2}, 1, 0.75f, 2},
        {"the splash slow partner deepens", {slow, splashSlow}, 1, 0.5f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UnitBase* u = Unit();
        const float before = Walk(u)->MoveSpeed();
        OnHitBuff(c.set, u, c.modifier);
        EXPECT_FLOAT_EQ(Walk(u)->MoveSpeed(), before * c.factor);
        EXPECT_FLOAT_EQ(TimeLeft(u, BuffTypeOf<SlowOnHit>()), c.lastsFor);
        OnHitBuff(c.set, u, c.modifier); // a second hit only refreshes
        EXPECT_FLOAT_EQ(Walk(u)->MoveSpeed(), before * c.factor);
        EXPECT_EQ(Buffs<SlowOnHit>(u), 1);
        // Two steps past the end, so that rounding in the summed steps cannot leave the buff alive
        // at the check.
        Seconds(c.lastsFor + 2 * kStep);
        EXPECT_EQ(Buffs<SlowOnHit>(u), 0);
        EXPECT_FLOAT_EQ(Walk(u)->MoveSpeed(), before);
        // Unit() may hand a killed unit out again, so `before` has to be read inside the loop.
        Kill(u);
    }
}

TEST_F(BuffBattle, ASlowEndsWithWhatItAppliedWhateverIsCalculatedMeanwhile) {
    UnitBase* u = Unit();
    const float before = Walk(u)->MoveSpeed();
    OnHitBuff({slow}, u);
    // The next-level preview of a tower with a deeper slow, on the same asset.
    std::vector<std::string> desc;
    std::vector<ModuleRelation> relations;
    (void)slow->CalculateEffects({slow, splashSlow}, desc, relations);
    // Past the 1 s slow. The calculation above comes to a share of 0.5 on the same module; a buff
    // that looked the share up at its end would undo 0.5 where 0.25 was taken, and the unit would
    // leave faster than it came.
    Seconds(1.1f);
    EXPECT_FLOAT_EQ(Walk(u)->MoveSpeed(), before);
}

TEST_F(BuffBattle, ASlowShareOfOneIsHeldBelowOneAndReported) {
    // 0.75 plus the partner's 0.25 is exactly 1. Applied as it is, that would stop the unit, and
    // no factor brings a speed of 0 back.
    SlowOnHit* full = Module<SlowOnHit>(3, [](SlowOnHit& m) {
        m.Duration = 0.5f;
        m.SlowPercentage = 0.75f;
        m.AOESlowOnKillBonus = {0.25f};
    });
    UnitBase* u = Unit();
    const float before = Walk(u)->MoveSpeed();
    OnHitBuff({full, splashSlow}, u);
    EXPECT_TRUE(log.Contains("SlowPercentage"));
    EXPECT_GT(Walk(u)->MoveSpeed(), 0);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(Walk(u)->MoveSpeed(), before);
}

TEST_F(BuffBattle, StunAndFearRefuseEachOtherAndLeaveAnImmunity) {
    struct Case {
        const char* what;
        bool stunFirst;
        float immunity; // seconds after the first effect ends
    };
    const Case cases[] = {
        {"stun, then fear", true, 0.5f},
        {"fear, then stun", false, 1.0f},
    };
    // The immunity carries the same tag as the stun and the fear, so a count of 1 can mean an
    // effect or the immunity after it. The speed checks tell a stun from the rest.
    auto controls = [](UnitBase* u) {
        int n = 0;
        for (Buff* b : u->gameObject()->GetComponents<Buff>()) n += b->MyTag == BuffTag::Control;
        return n;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UnitBase* u = Unit();
        const float speed = Walk(u)->MoveSpeed();
        const ModuleSet first = c.stunFirst ? ModuleSet{stun} : ModuleSet{fear};
        const ModuleSet second = c.stunFirst ? ModuleSet{fear} : ModuleSet{stun};
        OnHitBuff(first, u);
        EXPECT_EQ(controls(u), 1);
        // StunOnHit::SlowPercentage is the share of the speed that stays, while the member of that
        // name in SlowOnHit is the share taken. A fear leaves the speed figure alone.
        EXPECT_FLOAT_EQ(Walk(u)->MoveSpeed(), c.stunFirst ? speed * StunOnHit::SlowPercentage : speed);
        OnHitBuff(second, u);
        EXPECT_EQ(controls(u), 1) << "refused while the first lasts";

        Seconds(0.5f + 3 * kStep); // the first has ended: the immunity holds
        EXPECT_EQ(controls(u), 1);
        EXPECT_NEAR(Walk(u)->MoveSpeed(), speed, speed * 1e-4f);
        OnHitBuff({stun}, u);
        OnHitBuff({fear}, u);
        EXPECT_EQ(controls(u), 1) << "both refused while the immunity lasts";
        // Counted from the first hit, this stops three steps before 0.5 + immunity, which for the
        // stun is 1 s less three steps. The six steps further down then land three steps past the
        // end.
        Seconds(c.immunity - 6 * kStep);
        // Only a stun is tried here, as it would show in the speed and a fear would not.
        OnHitBuff({stun}, u);
        EXPECT_NEAR(Walk(u)->MoveSpeed(), speed, speed * 1e-4f) << "still immune just before its end";

        Seconds(6 * kStep);
        EXPECT_EQ(controls(u), 0);
        OnHitBuff({stun}, u);
        EXPECT_EQ(controls(u), 1);
        EXPECT_NEAR(Walk(u)->MoveSpeed(), speed * StunOnHit::SlowPercentage, speed * 1e-6f)
            << "a stun applies again once the immunity is over";
        Kill(u);
    }
}

TEST_F(BuffBattle, FearTurnsTheUnitBackAndItsPathGoesOnAfterwards) {
    // Static, so it holds for all units and has to be set before the first fear.
    Movement::SpawnPoint = pool->transform()->position();
    struct Case {
        const char* what;
        bool toExit;     // carrying a soul towards the exit (x falls), else walking to the core (x rises)
        float afterSign; // the sign of the x motion after the fear
    };
    const Case cases[] = {
        {"walking to the core: back towards the spawner", false, +1},
        {"carrying a soul to the exit: towards the core", true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UnitBase* u = Unit();
        Movement* walk = Walk(u);
        if (c.toExit) {
            walk->SetMoveToExit(true);
            walk->ContinuePath();
        }
        Seconds(0.5f);
        auto x = [&] { return u->transform()->position().x; };
        float start = x();
        OnHitBuff({fear}, u);
        Seconds(0.4f);
        // The sign lets one check serve both directions. On the way to the exit x falls, so a fear
        // makes it rise, and a motion of +0.3 gives 0.3 * -1 = -0.3, which passes. The 0.4 s lie
        // inside the 0.5 s fear.
        EXPECT_LT((x() - start) * c.afterSign, -0.1f) << "turned back";
        Seconds(0.3f); // the fear is over
        // Measured anew, as the ground lost during the fear would otherwise hide the motion after
        // it.
        start = x();
        Seconds(0.4f);
        EXPECT_GT((x() - start) * c.afterSign, 0.1f) << "on its way again";
        Kill(u);
    }
}

TEST_F(BuffBattle, TheArmourStripIsOncePerUnitNeverLengthenedAndGivenBackExactly) {
    // Both longer and of a different depth than the first strip: with modifier 2 it would last 10
    // s, so either value getting through would show.
    DesolatorOnHit* other = Module<DesolatorOnHit>(2, [](DesolatorOnHit& m) {
        m.Duration = 5;
        m.DamagePercentage = 0.5f;
    });
    DamageUp* damageUp = Module<DamageUp>(1);
    TowerBase* second = Build().tower;
    Step(1, kStep);
    UnitBase* u = Unit();
    const float armour = Part(u)->Armor();
    OnHitBuff({desol, damageUp}, u, 0.5f);
    // The share counts in hundredths: (0.25 + 0.5) * 100 = 75 points. The modifier 0.5 halves the
    // time to 0.5 s but not the depth.
    EXPECT_FLOAT_EQ(Part(u)->Armor(), armour - 75);
    EXPECT_FLOAT_EQ(TimeLeft(u, BuffTypeOf<DesolatorOnHit>()), 0.5f);
    Seconds(0.2f);
    OnHitBuff({other}, u, 2, second);
    EXPECT_FLOAT_EQ(Part(u)->Armor(), armour - 75) << "a second strip from another tower changes nothing";
    EXPECT_LT(TimeLeft(u, BuffTypeOf<DesolatorOnHit>()), 0.5f) << "nor lengthens the first";
    // A later calculation of the same asset does not change what the end gives back.
    std::vector<std::string> desc;
    std::vector<ModuleRelation> relations;
    (void)desol->CalculateEffects({desol}, desc, relations);
    // Now 0.6 s after the hit, past the strip's end. The calculation above, without the partner,
    // comes to 25 points; giving back only those would leave the unit 50 short.
    Seconds(0.4f);
    EXPECT_EQ(Buffs<DesolatorOnHit>(u), 0);
    EXPECT_FLOAT_EQ(Part(u)->Armor(), armour);
}

TEST_F(BuffBattle, AStripEndsOnTheUnitsDeathAndItsNextLifeStartsWithItsOwnArmour) {
    UnitBase* u = Unit();
    const float armour = Part(u)->Armor();
    OnHitBuff({desol}, u);
    Kill(u);
    EXPECT_FLOAT_EQ(Part(u)->Armor(), armour);
    EXPECT_EQ(Buffs<DesolatorOnHit>(u), 0);
    UnitBase* again = Unit();
    // It has to be the same object, or the checks below would say nothing about what the death
    // left behind.
    ASSERT_EQ(again, u);
    EXPECT_FLOAT_EQ(Part(again)->Armor(), armour);
    OnHitBuff({desol}, again);
    EXPECT_FLOAT_EQ(Part(again)->Armor(), armour - 25) << "stripped afresh in the new life";
}

// Adds the effects manager, which a burn needs to do damage and which lists the markers in use.
class BurnBattle : public BuffBattle {
protected:
    void SetUp() override {
        BuffBattle::SetUp();
        effects = MakeEffects();
    }
    // The fixture does not delete it. One test destroys its game object, after which this pointer
    // must not be used.
    EffectsVisualManager* effects = nullptr;
};

TEST_F(BurnBattle, ABurnLastsByItsHitsAndDealsAShareOfTheLightingTowersDPS) {
    // The hit points expected below rest on 50 DPS, so the test stops here if that differs.
    ASSERT_FLOAT_EQ(tower->DPS(), 50);
    UnitBase* u = Unit(1000);
    OnHitBuff({burn}, u, 0.5f);
    EXPECT_FLOAT_EQ(TimeLeft(u, BuffTypeOf<Burn>()), 2);
    Seconds(1);
    // A burn takes 12.5 points a second. The hit's modifier of 0.5 shortened it but did not weaken
    // it. The tolerance is one step of damage plus rounding.
    EXPECT_NEAR(Part(u)->HP(), 1000 - 0.25f * 50 * 1, 0.25f * 50 * kStep + 0.01f);
    OnHitBuff({burn}, u, 1);
    EXPECT_EQ(Buffs<Burn>(u), 1) << "one burn per unit";
    EXPECT_FLOAT_EQ(TimeLeft(u, BuffTypeOf<Burn>()), 4) << "lengthened to the longer time";
    Seconds(3.9f);
    EXPECT_EQ(Buffs<Burn>(u), 1);
    Seconds(0.2f);
    EXPECT_EQ(Buffs<Burn>(u), 0);
    // 1 s before the second hit and 4 s after it: 5 * 12.5 = 62.5, which leaves 937.5. Two burns
    // side by side would have taken more.
    EXPECT_NEAR(Part(u)->HP(), 1000 - 0.25f * 50 * 5, 0.25f * 50 * 2 * kStep + 0.01f);
}

TEST_F(BurnBattle, WithoutAnEffectsManagerTheBurnBurnsNothing) {
    engine::DestroyImmediate(effects->gameObject());
    UnitBase* u = Unit(1000);
    OnHitBuff({burn}, u);
    EXPECT_EQ(Buffs<Burn>(u), 1);
    Seconds(1);
    EXPECT_FLOAT_EQ(Part(u)->HP(), 1000);
}

TEST_F(BurnBattle, ABurnOutlivingItsSoldTowerStopsBurning) {
    UnitBase* u = Unit(1000);
    onhit_test::KillRecorder* killer = Module<onhit_test::KillRecorder>(1);
    OnHitBuff({burn, killer}, u);
    Seconds(0.5f);
    const float hp = Part(u)->HP();
    // Shows that the burn was working before the sale; otherwise the unchanged hit points below
    // would prove nothing.
    EXPECT_LT(hp, 1000);
    // Does not keep the tower alive: it turns false once the tower is destroyed, while the raw
    // `tower` pointer would dangle.
    engine::Ref<TowerBase> held(tower);
    tower->SellTower(0);
    Seconds(0.1f);
    ASSERT_FALSE(held) << "the sold tower is gone";
    const float after = Part(u)->HP();
    Seconds(1);
    EXPECT_FLOAT_EQ(Part(u)->HP(), after);
    u->DieMotherFuckerDie(); // no tower left to credit the kill to
    Seconds(4);
    EXPECT_EQ(Buffs<Burn>(u), 0);
    EXPECT_TRUE(killer->kills->empty());
}

TEST_F(BurnBattle, ABurnThatKillsRunsTheSetsKillHookOnceWithTheLightingModifier) {
    onhit_test::KillRecorder* killer = Module<onhit_test::KillRecorder>(1);
    UnitBase* u = Unit(100);
    // At 12.5 points a second these 5 points last 0.4 s, well inside the 2 s burn. The rest of the
    // 1 s wait lets a second call of the hook show up if there is one.
    Part(u)->SetHP(5);
    OnHitBuff({burn, killer}, u, 0.5f);
    Seconds(1);
    EXPECT_LE(Part(u)->HP(), 0);
    ASSERT_EQ(killer->kills->size(), 1u);
    EXPECT_EQ(killer->kills->front().tower, tower);
    EXPECT_EQ(killer->kills->front().target, Part(u));
    EXPECT_FLOAT_EQ(killer->kills->front().modifier, 0.5f);
}

TEST_F(BurnBattle, EachEffectShowsItsMarkerWhileItLasts) {
    struct Case {
        const char* what;
        ModuleSet set;
        // A function, since the count is read twice: 1 after the hit and 0 after the end.
        std::function<size_t()> markers;
        float lasts;
    };
    const Case cases[] = {
        {"burn", {burn}, [&] { return effects->BurnEffectsInUse.size(); }, 4},
        {"armour strip", {desol}, [&] { return effects->DesolEffectsInUse.size(); }, 1},
        {"stun", {stun}, [&] { return effects->StunEffectsInUse.size(); }, 0.5f},
        {"fear", {fear}, [&] { return effects->FearEffectsInUse.size(); }, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UnitBase* u = Unit(1000);
        OnHitBuff(c.set, u);
        EXPECT_EQ(c.markers(), 1u);
        Seconds(c.lasts + 3 * kStep);
        // After a stun or a fear the unit is still immune at this point, so this also shows that
        // the immunity keeps no marker in the list of its effect.
        EXPECT_EQ(c.markers(), 0u);
        Kill(u);
    }
}

} // namespace
