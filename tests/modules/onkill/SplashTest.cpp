// Splash-on-kill modules: the family's combination (radius, units caught, the
// killed unit left out), splash damage, slow and stun in battle, the kill hooks
// of units the splash kills, and the texts within a set.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <typeindex>
#include <vector>

#include "support/ModuleBattleKit.h"
#include "modules/AOEDamageOnKill.h"
#include "modules/AOEKnockBackOnKill.h"
#include "modules/AOESlowOnKill.h"
#include "modules/AOEStunOnKill.h"
#include "modules/AOEUp.h"
#include "modules/DamageHeatUp.h"
#include "modules/DamageUp.h"
#include "modules/EnergyOnHit.h"
#include "modules/EnergyOnKill.h"
#include "modules/Fear.h"
#include "modules/Infest.h"
#include "modules/KnockBackOnHit.h"
#include "modules/LevelUp.h"
#include "modules/LivesUpOnKill.h"
#include "modules/Mirror.h"
#include "modules/PercentDamage.h"
#include "modules/SlowOnHit.h"
#include "modules/StunOnHit.h"
#include "visuals/EffectMarkers.h"
#include "visuals/EffectsVisualManager.h"
#include "visuals/VisualEffect.h"

using namespace game;
using module_battle::Enemy;

namespace {

// Fixture with an asset per class, a second one where a copy is needed, and partners whose levels
// pick different entries of the bonus arrays. Its helpers kill a unit with an exact hit, count log
// errors and clear the level between cases. The units stand on one line, so the number given to
// MakeEnemy decides who is caught.
class Splash : public module_battle::KillBattle {
protected:
    AOEDamageOnKill* ad = Module<AOEDamageOnKill>(1, [](AOEDamageOnKill& m) {
        m.AOE = 3;
        m.DamagePercentage = 0.1f;
        // Entries are picked by the partner's level less one: the level-2 DamageUp gives 0.1, the
        // level-1 DamageHeatUp 0.02.
        m.DamageUpBonus = {0.05f, 0.1f};
        m.DamageHeatUpBonus = {0.02f, 0.04f};
        // At 1 the pay of a splash kill is not scaled down: a victim the splash kills pays the
        // same 3 energy and 2 souls as the unit the gun killed.
        m.EnergyOnHitModifier = m.EnergyOnKillModifier = m.LivesUpOnKillModifier = 1;
        m.AddOnCost = 0.15f;
    });
    // A copy with a larger radius: copies add nothing to the radius.
    AOEDamageOnKill* ad2 = Module<AOEDamageOnKill>(2, [](AOEDamageOnKill& m) {
        m.AOE = 10;
        // As a copy behind ad this adds 0.2 x 0.5 = 0.1 to the share.
        m.DamagePercentage = 0.2f;
    });
    // The level-2 SlowOnHit picks the second bonus: 0.4 + 0.2 = 0.6, which leaves a speed of 4 out
    // of 10.
    AOESlowOnKill* as = Module<AOESlowOnKill>(1, [](AOESlowOnKill& m) {
        m.AOE = 5;
        m.Duration = 2;
        m.SlowPercentage = 0.4f;
        m.SlowOnHitBonus = {0.1f, 0.2f};
    });
    // Behind `as` this copy lends only duration, 4 x 0.5 = 2. Its slow of 0.9 and its radius of 1
    // must not show in the text or in battle.
    AOESlowOnKill* as2 = Module<AOESlowOnKill>(2, [](AOESlowOnKill& m) {
        m.AOE = 1;
        m.Duration = 4;
        m.SlowPercentage = 0.9f;
    });
    AOEStunOnKill* st = Module<AOEStunOnKill>(1, [](AOEStunOnKill& m) {
        m.AOE = 4;
        m.Duration = 1.5f;
        m.StunOnHitBonus = {0.5f, 1};
    });
    AOEStunOnKill* st2 = Module<AOEStunOnKill>(2, [](AOEStunOnKill& m) { m.Duration = 3; });
    // The radius of 20 counts for the family's splash, though this class alone makes none.
    AOEKnockBackOnKill* kb = Module<AOEKnockBackOnKill>(1, [](AOEKnockBackOnKill& m) { m.AOE = 20; });
    // The radius bonuses come from the family's table, not from these assets: 1.6 at level 1 and
    // 1.8 at level 2.
    AOEUp* up1 = Module<AOEUp>(1);
    AOEUp* up2 = Module<AOEUp>(2);
    DamageUp* du = Module<DamageUp>(2);
    DamageHeatUp* dhu = Module<DamageHeatUp>(1);
    Mirror* mirror = Module<Mirror>(1);
    LevelUp* raise = Module<LevelUp>(1, [](LevelUp& m) { m.LevelUpVal = 1; });
    EnergyOnKill* eok = Module<EnergyOnKill>(1, [](EnergyOnKill& m) { m.EnergyIncrease = 0.25f; });
    EnergyOnKill* eok2 = Module<EnergyOnKill>(2, [](EnergyOnKill& m) { m.EnergyIncrease = 0.5f; });
    LivesUpOnKill* lives = Module<LivesUpOnKill>(1, [](LivesUpOnKill& m) { m.LivesPerKill = 2; });
    // Partners of the hit families.
    EnergyOnHit* eoh = Module<EnergyOnHit>(1, [](EnergyOnHit& m) {
        m.EnergyIncrease = 0.5f;
        m.EnergyOnKillBonus = {0.1f, 0.2f};
    });
    PercentDamage* pd = Module<PercentDamage>(1, [](PercentDamage& m) { m.BasePercent = 0.1f; });
    PercentDamage* pd2 = Module<PercentDamage>(2, [](PercentDamage& m) { m.BasePercent = 0.3f; });
    Fear* fear = Module<Fear>(1, [](Fear& m) { m.Duration = 2; });
    SlowOnHit* slow = Module<SlowOnHit>(2, [](SlowOnHit& m) {
        m.Duration = 3;
        m.SlowPercentage = 0.3f;
        m.AOESlowOnKillBonus = {0.05f, 0.1f};
    });
    StunOnHit* stun = Module<StunOnHit>(1, [](StunOnHit& m) {
        m.Duration = 1;
        m.AOEStunOnKillBonus = {0.5f, 1};
    });
    Infest* infest = Module<Infest>(1);
    KnockBackOnHit* knock = Module<KnockBackOnHit>(1);

    // Kills `dead` with a gun hit of exactly its health, with the hit's share `percentage`.
    static void Kill(const tower_test::Built& b, const Enemy& dead, float percentage = 1) {
        // RawAttack scales the damage by the share, so dividing first leaves exactly the health:
        // 200 at 0.5 is a hit of 400 that takes 200. The share must not be 0. It still reaches the
        // kill effects, which scale the splash by it.
        b.gun->RawAttack(dead.hp() / percentage, dead.target, percentage);
    }
    // Errors but those of the standing units' watch, which expects them to walk.
    int Errors() const {
        return log.Count(engine::LogLevel::Error) - log.Count(engine::LogLevel::Error, "don't walk");
    }
    void Clear(tower_test::Built& b, std::vector<Enemy>& enemies) {
        // Units left standing would be caught by the next case's splash, and its tower needs the
        // spot. The step lets the destruction take effect first.
        engine::Destroy(b.tower->gameObject());
        for (Enemy& e : enemies) engine::Destroy(e.go);
        spot->SetAvailiable(true);
        Step(1, 0.02f);
    }
};

using R = std::tuple<std::type_index, std::type_index, bool>;
// In this file only partners give relations; a copy of a splash class gives a bonus but no
// relation.
template <class A, class B> R Rel(bool positive) { return R(typeid(A), typeid(B), positive); }

TEST_F(Splash, TextsShowTheRadiusCopiesPartnersAndNotes) {
    struct Case {
        const char* what;
        const AOEOnKillModule* module;
        ModuleSet set;
        std::string text;
        std::vector<R> relations;
    };
    // The mirror behind up2 repeats its 1.8, and ad2 adds 0.2 x 0.5 = 0.1. Kill and hit partners
    // follow the level raisers as notes, one per class: eok and eok2 together give one. For
    // AOESlowOnKill a SlowOnHit becomes a bonus instead of a note, while a StunOnHit gives
    // AOEStunOnKill both.
    const std::vector<Case> cases = {
        {"AOEDamageOnKill alone", ad, {ad}, "AOEDamageOnKill\nAOE:3\nDamagePercentage:0.1\n\n\nAddOnCost:0.15", {}},
        {"an AOEUp and a mirror of it on the radius, a DamageUp partner", ad, {ad, up2, mirror, du},
         "AOEDamageOnKill\nAOE:3:1.8|AOEUp:1.8|Mirror\nDamagePercentage:0.1:0.1|DamageUp\n\n\nAddOnCost:0.15",
         {Rel<AOEDamageOnKill, DamageUp>(true)}},
        {"a copy and a DamageHeatUp", ad, {ad, ad2, dhu},
         "AOEDamageOnKill\nAOE:3\nDamagePercentage:0.1:0.1|AOEDamageOnKill:0.02|DamageHeatUp\n\n\nAddOnCost:0.15",
         {Rel<AOEDamageOnKill, DamageHeatUp>(true)}},
        {"the kill partners are noted once each", ad, {ad, eok, lives, eok2, raise},
         "AOEDamageOnKill\nAOE:3\nDamagePercentage:0.1\n|LevelUp|LevelUp\n|AOEDamageOnKill|EnergyOnKill\n"
         "|AOEDamageOnKill|LivesUpOnKill\nAddOnCost:0.15",
         {}},
        {"AOESlowOnKill: copies lengthen the slow", as, {as, as2, up1},
         "AOESlowOnKill\nAOE:5:1.6|AOEUp\nDuration:2:2|AOESlowOnKill\nSlowPercentage:0.4\n\n\n", {}},
        {"AOEStunOnKill: a mirror of an AOEUp is tagged AOEUp", st, {st, up2, mirror, st2},
         "AOEStunOnKill\nAOE:4:1.8|AOEUp:1.8|AOEUp\nDuration:1.5:1.5|AOEStunOnKill\n\n\n", {}},
        {"AOEKnockBackOnKill is its class line", kb, {kb, up2}, "AOEKnockBackOnKill\n", {}},
        {"the partners of the hit families are noted in set order", ad, {ad, eoh, pd, fear, slow, stun},
         "AOEDamageOnKill\nAOE:3\nDamagePercentage:0.1\n\n|AOEDamageOnKill|EnergyOnHit\n|AOEDamageOnKill|PercentDamage\n"
         "|AOEDamageOnKill|Fear\n|AOEDamageOnKill|SlowOnHit\n|AOEDamageOnKill|StunOnHit\nAddOnCost:0.15",
         {}},
        {"a SlowOnHit deepens the splash slow", as, {as, slow, stun, fear},
         "AOESlowOnKill\nAOE:5\nDuration:2\nSlowPercentage:0.4:0.2|SlowOnHit\n\n|AOESlowOnKill|StunOnHit\n"
         "|AOESlowOnKill|Fear\n",
         {Rel<AOESlowOnKill, SlowOnHit>(true)}},
        {"a StunOnHit lengthens the splash stun and is noted too", st, {st, stun, pd},
         "AOEStunOnKill\nAOE:4\nDuration:1.5:0.5|StunOnHit\n\n|AOEStunOnKill|StunOnHit\n|AOEStunOnKill|PercentDamage\n",
         {Rel<AOEStunOnKill, StunOnHit>(true)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> desc;
        std::vector<ModuleRelation> rel;
        c.module->CalculateEffects(c.set, desc, rel);
        ASSERT_EQ(desc.size(), 1u);
        EXPECT_EQ(desc[0], c.text);
        std::vector<R> plain;
        for (const auto& r : rel) plain.emplace_back(r.First, r.Second, r.Third);
        // Compared as a list, so the order of the relations counts too.
        EXPECT_EQ(plain, c.relations);
    }
}

TEST_F(Splash, NoSplashWithoutAWorkingMember) {
    // An empty set must be accepted and gives an empty hook.
    EXPECT_FALSE(AOEOnKillModule::SumEffects({}).Present());
    // The mirror copies the AOEUp before it, which widens a splash but makes none.
    EXPECT_FALSE(AOEOnKillModule::SumEffects({eok, up2, mirror}).Present());
    EXPECT_FALSE(AOEOnKillModule::SumEffects({pd, fear, slow, stun}).Present());
    // The unfinished member adds nothing to splash.
    EXPECT_FALSE(AOEOnKillModule::SumEffects({kb, up2}).Present());
    EXPECT_TRUE(AOEOnKillModule::SumEffects({kb, ad}).Present());
    // Unfinished partners carry nothing either.
    EXPECT_FALSE(AOEOnKillModule::SumEffects({kb, infest, knock}).Present());
}

// Hit capsules have radius 0.5, so a unit whose centre stands d from the killed one is
// caught when d - 0.5 is within the radius.
TEST_F(Splash, TheRadiusIsTheLargestFirstMemberRadiusPlusEveryAOEUp) {
    struct Case {
        const char* what;
        ModuleSet set;
        float radius;
        float hit = 20; // 0.1 of the killed unit's 200 health
    };
    // Only the first member of each class offers a radius, and the largest of these is the base: 3
    // and 5 give 5, and 1.8 more gives 6.8. With {as, ad, ad2} the 10 of ad2 is ignored, while its
    // share counts: 0.1 + 0.2 x 0.5 = 0.2, which is 40 of 200.
    const Case cases[] = {
        {"one member", {ad}, 3},
        {"the largest radius of two members", {ad, as}, 5},
        {"3 and 5 and an AOEUp of level 2", {ad, as, up2}, 6.8f},
        {"a copy adds nothing to the radius, only its share x 0.5", {as, ad, ad2}, 5, 40},
        {"every AOEUp adds its bonus", {ad, up1, up2}, 6.4f},
        {"a mirror of an AOEUp adds nothing to the radius", {ad, up2, mirror}, 4.8f},
        {"the unfinished member's radius counts", {kb, ad}, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tower_test::Built b = TowerWith(c.set);
        // For a radius of 3 the outer units stand at 3.4, -3.4 and 3.6: 3.4 - 0.5 = 2.9 is caught,
        // 3.6 - 0.5 = 3.1 is not. The killed unit has 200 health, which sets the damage; the
        // others have 100.
        std::vector<Enemy> enemies = {MakeEnemy(0, 200), MakeEnemy(c.radius + 0.4f), MakeEnemy(-(c.radius + 0.4f)),
                                      MakeEnemy(c.radius + 0.6f), MakeEnemy(1)};
        Kill(b, enemies[0]);
        const float hit = c.hit;
        EXPECT_FLOAT_EQ(enemies[1].hp(), 100 - hit) << "just inside";
        EXPECT_FLOAT_EQ(enemies[2].hp(), 100 - hit) << "just inside, the other way";
        EXPECT_FLOAT_EQ(enemies[3].hp(), 100) << "just outside";
        EXPECT_FLOAT_EQ(enemies[4].hp(), 100 - hit) << "close by";
        EXPECT_FLOAT_EQ(enemies[0].hp(), 0) << "the killed unit is no victim of its own splash";
        Clear(b, enemies);
    }
}

TEST_F(Splash, DamageScalesWithTheKillingHitAndAVictimKilledToZeroCountsAsAKill) {
    struct Case {
        const char* what;
        float percentage;
        float victimHp;
        float victimAfter;
        float energy; // the kill's and the splash kill's EnergyOnKill
        int souls;
    };
    // The damage follows the killed unit's health, 0.1 x 200 = 20, whatever the victim has. At
    // half a hit it is 10, and the kill pays 0.25 x 10 x 0.5 = 1.25, rounded to 2, while the souls
    // stay at 2. A splash kill adds a further 3 energy and 2 souls.
    const Case cases[] = {
        {"a full hit deals 0.1 of 200", 1, 100, 80, 3, 2},
        {"half a hit deals half", 0.5f, 100, 90, 2, 2},
        {"a splash to exactly 0 is a kill", 1, 20, 0, 6, 4},
        {"a splash that leaves 1 is none", 1, 21, 1, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tower_test::Built b = TowerWith({ad, eok, lives});
        std::vector<Enemy> enemies = {MakeEnemy(0, 200), MakeEnemy(2, c.victimHp)};
        ResetEarned(b);
        *souls = 0;
        Kill(b, enemies[0], c.percentage);
        EXPECT_FLOAT_EQ(enemies[1].hp(), c.victimAfter);
        EXPECT_FLOAT_EQ(Earned(b), c.energy);
        EXPECT_EQ(*souls, c.souls);
        Clear(b, enemies);
    }
}

TEST_F(Splash, ASplashSlowLastsItsDurationAndALaterSplashOnlyLengthensIt) {
    tower_test::Built b = TowerWith({as, as2});
    // `second` stands inside the first splash but lives through it, because a slow deals no
    // damage, and so it can be the next unit to kill.
    Enemy first = MakeEnemy(0, 50), second = MakeEnemy(1, 50), victim = MakeEnemy(3), outside = MakeEnemy(6);
    Kill(b, first);
    EXPECT_FLOAT_EQ(victim.speed(), kSpeed * 0.6f);
    // Must be checked before the second kill: from 0 this unit is 6 - 0.5 = 5.5 away, but from 1
    // only 4.5, which is inside the radius of 5.
    EXPECT_FLOAT_EQ(outside.speed(), kSpeed);
    ASSERT_EQ(victim.buffs<AOESlowOnKill>().size(), 1u);
    EXPECT_FLOAT_EQ(victim.buffs<AOESlowOnKill>()[0]->Duration, 4); // 2 + a copy's 4 x 0.5
    Step(50, 0.02f); // 1 s
    // Half a hit brings a shorter slow than the 3 s the first still has, so the end stays at 4 s.
    // A full 4 s from here would end at 5 s and still run at the last check, at 4.2 s.
    Kill(b, second, 0.5f);
    EXPECT_FLOAT_EQ(victim.speed(), kSpeed * 0.6f) << "not slowed twice";
    Step(100, 0.02f); // 3 s in all: the first slow of 4 s still runs
    EXPECT_FLOAT_EQ(victim.speed(), kSpeed * 0.6f);
    Step(60, 0.02f);
    EXPECT_NEAR(victim.speed(), kSpeed, 1e-4);
    EXPECT_TRUE(victim.buffs<AOESlowOnKill>().empty());
}

TEST_F(Splash, ASplashStunIsFollowedByAnImmunityThatALaterStunOnlyLengthens) {
    tower_test::Built b = TowerWith({st});
    Enemy first = MakeEnemy(0, 50), second = MakeEnemy(1, 50), victim = MakeEnemy(3);
    Kill(b, first);
    // A stun multiplies the speed by 0.0001 rather than setting it to 0.
    EXPECT_NEAR(victim.speed(), kSpeed * 0.0001f, 1e-6);
    Step(80, 0.02f); // 1.6 s: the stun of 1.5 s is over
    EXPECT_NEAR(victim.speed(), kSpeed, 1e-3);
    // The immunity is found under the stun's own class, so it is the speed, not the number of
    // buffs, that tells the two apart.
    std::vector<Buff*> immunity = victim.buffs<AOEStunOnKill>();
    ASSERT_EQ(immunity.size(), 1u);
    EXPECT_EQ(immunity[0]->MyTag, BuffTag::Control);
    // At 1.6 s the immunity has only just begun, so this splash falls inside it.
    Kill(b, second);
    EXPECT_NEAR(victim.speed(), kSpeed, 1e-3) << "no second stun during the immunity";
    // The later splash may prolong the immunity but must not put a second buff beside it.
    ASSERT_EQ(victim.buffs<AOEStunOnKill>().size(), 1u);
    Step(100, 0.02f);
    EXPECT_NEAR(victim.speed(), kSpeed, 1e-3);
}

TEST_F(Splash, TheManagerShowsTheBurstAndTheStunMarkers) {
    // Without a manager the units in range are still stunned (the test level has none).
    ASSERT_EQ(EffectsVisualManager::Link(), nullptr);
    {
        tower_test::Built b = TowerWith({st});
        std::vector<Enemy> enemies = {MakeEnemy(0, 50), MakeEnemy(2)};
        Kill(b, enemies[0]);
        EXPECT_NEAR(enemies[1].speed(), kSpeed * 0.0001f, 1e-6);
        Clear(b, enemies);
        Step(100, 0.02f);
    }
    engine::GameObject* templates = Make("Templates");
    // Under an inactive parent no template is active in the hierarchy, so the active burst checked
    // below cannot be the template itself.
    templates->SetActive(false);
    engine::GameObject* burstObject = Make("Burst", &templates->transform());
    auto* burst = burstObject->AddComponent<AOEOnKillVisualEffect>();
    burst->Duration = 0.5f;
    // All five looks are filled, so the burst finds one whichever element the tower has.
    for (engine::Ref<engine::GameObject>* look : {&burst->NoneEffect, &burst->AirEffect, &burst->FireEffect, &burst->WaterEffect,
                                      &burst->EarthEffect}) {
        engine::GameObject* c = Make("Look", &burstObject->transform());
        c->SetActive(false);
        *look = c;
    }
    engine::GameObject* managerObject = Make("Effects");
    // Held inactive until the prefabs are set, so that the manager has them when it is switched on
    // and becomes the link.
    managerObject->SetActive(false);
    auto* fx = managerObject->AddComponent<EffectsVisualManager>();
    // The only burst template given. The tower below has just a stun module, so its splash draws
    // its burst from this field too.
    fx->AOEDamageOnKill = burst;
    fx->StunPrefab = Make("Stun", &templates->transform())->AddComponent<StunEffectVisual>();
    managerObject->SetActive(true);
    ASSERT_EQ(EffectsVisualManager::Link(), fx);

    tower_test::Built b = TowerWith({st});
    Enemy dead = MakeEnemy(0, 50), victim = MakeEnemy(2), outside = MakeEnemy(5);
    // The log counts from the start of the test, so only the difference across the kill is
    // compared.
    const int errors = Errors();
    Kill(b, dead);
    ASSERT_EQ(fx->AOEDict.size(), 1u);
    EXPECT_TRUE(fx->AOEDict[0]->gameObject()->activeInHierarchy());
    // Markers are kept per target. The victim at 2 has one; the unit at 5 has none, as 5 - 0.5 =
    // 4.5 exceeds the radius of 4.
    EXPECT_EQ(fx->StunEffectsInUse.count(engine::Ref<ITarget>(victim.target)), 1u);
    EXPECT_EQ(fx->StunEffectsInUse.count(engine::Ref<ITarget>(outside.target)), 0u);
    Step(80, 0.02f); // the stun of 1.5 s is over
    EXPECT_EQ(fx->StunEffectsInUse.count(engine::Ref<ITarget>(victim.target)), 0u);
    EXPECT_EQ(Errors(), errors) << "the manager had all it needed";
}

TEST_F(Splash, TheSplashCarriesTheHitEffectsOfTheSet) {
    struct Case {
        const char* what;
        ModuleSet set;
        float victimHp;   // after the splash, from 100
        float speed;      // the victim's, from 10
        size_t slowOnHit; // SlowOnHit buffs on the victim
        float energy;
    };
    // The splash takes 20 from the victim's 100. One PercentDamage then takes 0.1 x 80 = 8 and
    // leaves 72; with two the further loss is 10 and leaves 70. A splash slow of 0.4 + 0.2 = 0.6
    // gives a speed of 4, whereas beside AOEDamageOnKill the SlowOnHit puts its own 0.3 on the
    // victim, a speed of 7.
    const Case cases[] = {
        {"EnergyOnHit pays for the hit (5) and for the splash damage (1)", {ad, eoh}, 80, 10, 0, 6},
        {"PercentDamage takes 0.1 of the health left after the splash damage", {ad, pd}, 72, 10, 0, 0},
        {"two PercentDamage: the share of the maximum health, once per unit", {ad, pd, pd2}, 70, 10, 0, 0},
        {"with AOESlowOnKill a SlowOnHit only deepens the splash slow", {as, slow}, 100, 4, 0, 0},
        {"without it each SlowOnHit slows the victims with its own values", {ad, slow}, 80, 7, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tower_test::Built b = TowerWith(c.set);
        // The unit at 9 is the control: it is 8.5 away, beyond the radii of 3 and 5 used here.
        std::vector<Enemy> enemies = {MakeEnemy(0, 200), MakeEnemy(2), MakeEnemy(9)};
        ResetEarned(b);
        Kill(b, enemies[0]);
        EXPECT_FLOAT_EQ(enemies[1].hp(), c.victimHp);
        EXPECT_NEAR(enemies[1].speed(), c.speed, 1e-4);
        EXPECT_EQ(enemies[1].buffs<SlowOnHit>().size(), c.slowOnHit);
        EXPECT_FLOAT_EQ(Earned(b), c.energy);
        EXPECT_FLOAT_EQ(enemies[2].hp(), 100) << "out of range";
        EXPECT_NEAR(enemies[2].speed(), kSpeed, 1e-4);
        Clear(b, enemies);
    }
}

TEST_F(Splash, TheImmunityAfterASplashStunRefusesTheHitStunAndFear) {
    tower_test::Built b = TowerWith({st});
    Enemy dead = MakeEnemy(0, 50), victim = MakeEnemy(2);
    Kill(b, dead);
    Step(80, 0.02f); // the stun of 1.5 s is over; the immunity lasts as long
    // Summed and raised by hand, apart from the tower's set, so the hit effects reach the victim
    // without another gun hit.
    const OnHitBuffHook hits = OnHitBuffModule::SumEffects({stun, fear});
    hits.Raise(b.tower, victim.target, 1);
    EXPECT_TRUE(victim.buffs<StunOnHit>().empty());
    EXPECT_TRUE(victim.buffs<Fear>().empty());
    EXPECT_NEAR(victim.speed(), kSpeed, 1e-3);
    // Brings the time to 3.2 s after the kill, past 1.5 s of stun and 1.5 s of immunity.
    Step(80, 0.02f); // the immunity is over
    hits.Raise(b.tower, victim.target, 1);
    EXPECT_EQ(victim.buffs<StunOnHit>().size(), 1u);
}

TEST_F(Splash, ASlowShareOfOneOrMoreIsHeldBelowOneAndDescriptionsChangeNoLiveTower) {
    AOESlowOnKill* deep = Module<AOESlowOnKill>(3, [](AOESlowOnKill& m) {
        m.AOE = 5;
        m.Duration = 1;
        m.SlowPercentage = 0.9f;
        // The level-2 SlowOnHit picks 0.3, so the share would be 0.9 + 0.3 = 1.2. Taken as it is,
        // that would turn the speed negative; held at 0.99 it leaves 0.01 of it.
        m.SlowOnHitBonus = {0.2f, 0.3f};
    });
    slow->AOESlowOnKillBonus.push_back(0.15f); // an entry for the level-3 partner
    tower_test::Built b = TowerWith({deep, slow});
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "SlowPercentage"), 1) << "0.9 + 0.3 is reported";
    // A description of the tower's asset for a set without the partner changes nothing live.
    std::vector<std::string> desc;
    std::vector<ModuleRelation> rel;
    // Calculates the same asset the live tower uses, now at 0.9 alone. If the tower took its
    // values from the asset at the kill, the victim would keep 0.1 of its speed instead of 0.01.
    deep->CalculateEffects({deep}, desc, rel);
    Enemy dead = MakeEnemy(0, 50), victim = MakeEnemy(2);
    Kill(b, dead);
    EXPECT_NEAR(victim.speed(), kSpeed * 0.01f, 1e-4) << "held at 0.99";
    // 1.2 s, past the slow's duration of 1 s.
    Step(60, 0.02f);
    EXPECT_NEAR(victim.speed(), kSpeed, 1e-3) << "given back exactly";
}

} // namespace
