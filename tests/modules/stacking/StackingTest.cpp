/*
 * Checks what the modules in a set do together: the tower stats they produce, the relations they
 * report, and how mirrors, level raisers and recycling modules act on the rest of the set.
 * Stacking effects go through SumEffects, which turns a set into a hook; raising the hook on a
 * TowerStats applies the result in place. Tower bonuses and add-on costs are written to the stats
 * directly instead. Order within a set matters, because the first entry of a class supplies the
 * stacking factor and a mirror looks at the entries before it.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "support/ModuleKit.h"
#include "modules/AOEUp.h"
#include "modules/AttackSpeedHeatUp.h"
#include "modules/AttackSpeedUp.h"
#include "modules/CostDecrease.h"
#include "modules/CriticalStrike.h"
#include "modules/DamageHeatUp.h"
#include "modules/DamageUp.h"
#include "modules/LevelUp.h"
#include "modules/Mirror.h"
#include "modules/ModuleFamilies.h"
#include "modules/ModuleText.h"
#include "modules/RangeHeatUp.h"
#include "modules/RangeUp.h"
#include "modules/Recycle.h"
#include "modules/TowerStats.h"

using namespace game;

namespace {

// GoogleTest builds a new fixture for each test, and the ModuleKit base is constructed before
// these initializers call Module. The number passed is the level, and a partner of level n picks
// entry n - 1 of a bonus array. Modules that leave SelfStackPercent alone stack at 0.5 in the
// expected values below.
class Stacking : public module_kit::ModuleKit {
protected:
    // Alone this gives 100 x 1.25 = 125. With dhu, which is level 2, the second bonus entry is
    // added: 0.25 + 0.1 = 0.35, so 135.
    DamageUp* du = Module<DamageUp>(1, [](DamageUp& m) {
        m.DamageIncrease = 0.25f;
        m.DamageHeatUpBonus = {0.05f, 0.1f};
    });
    // A second DamageUp whose own SelfStackPercent differs: only the first entry's counts.
    DamageUp* du2 = Module<DamageUp>(2, [](DamageUp& m) {
        m.DamageIncrease = 0.2f;
        // Behind du, this module adds 0.2 x 0.5 = 0.1 and the damage is 135. In front of du, its
        // own factor applies: 0.2 + 0.25 x 1 = 0.45, so 145.
        m.SelfStackPercent = 1.0f;
    });
    DamageUp* du3 = Module<DamageUp>(3, [](DamageUp& m) {
        m.DamageIncrease = 0.5f;
        // The zeros keep dhu from changing the damage in the critical multiplier case, which
        // therefore stays at 150, while level 2 still finds an entry in the array.
        m.DamageHeatUpBonus = {0, 0};
    });
    Mirror* mirror = Module<Mirror>(1);
    DamageHeatUp* dhu = Module<DamageHeatUp>(2);
    // With aoe, which is level 1, the range bonus is 0.1 + 0.05 = 0.15, so 10 becomes 11.5. A
    // mirror of this module gives the same figure by another route: 0.1 + 0.1 x 0.5.
    RangeUp* ru = Module<RangeUp>(1, [](RangeUp& m) {
        m.RangeIncrease = 0.1f;
        m.AOEUpBonus = {0.05f, 0.1f};
    });
    // Here the bonus for the pair sits on the heat-up side, indexed by the RangeUp's level or its
    // own? Level 2 gives 0.3, so the range is 10 x (1 + 0.1 + 0.3) = 14.
    RangeHeatUp* rhu = Module<RangeHeatUp>(2, [](RangeHeatUp& m) { m.RangeUpBonus = {0.2f, 0.3f}; });
    // The percentage applies to a tower that has an area, the flat radius to one whose AOE is 0.
    // With ru: 2 x (1 + 0.2 + 0.05) = 2.5. With rhu of level 2, half of 0.1 is added, which is 2.5
    // again. Two copies on an area of 0 give 1.5 + 1.5 x 0.5 = 2.25.
    AOEUp* aoe = Module<AOEUp>(1, [](AOEUp& m) {
        m.AOEPercentIncrease = 0.2f;
        m.AOEIncrease = 1.5f;
        m.RangeUpPercentBonus = {0.05f, 0.1f};
        m.RangeUpBonus = {0.3f, 0.6f};
    });
    // The bonus array has one entry, which is enough for ashu at level 1: 50 x (1 + 0.15 + 0.1) =
    // 62.5.
    AttackSpeedUp* asu = Module<AttackSpeedUp>(1, [](AttackSpeedUp& m) {
        m.AttackSpeedIncrease = 0.15f;
        m.AttackSpeedHeatUpBonus = {0.1f};
    });
    AttackSpeedHeatUp* ashu = Module<AttackSpeedHeatUp>(1);
    // The two reductions are applied one after the other, 100 x 0.8 x 0.7 = 56, rather than summed
    // to 50.
    CostDecrease* cd1 = Module<CostDecrease>(1, [](CostDecrease& m) { m.CostDecreasePercentage = 0.2f; });
    CostDecrease* cd2 = Module<CostDecrease>(2, [](CostDecrease& m) { m.CostDecreasePercentage = 0.3f; });
    // The multiplier grows by flat amounts picked by partner level: du3 gives 0.3 and dhu gives
    // 0.4, so 2 becomes 2.7. The chance is not affected by these partners.
    CriticalStrike* cs = Module<CriticalStrike>(1, [](CriticalStrike& m) {
        m.CritChance = 0.1f;
        m.DamageMultiplier = 2;
        m.DamageUpBonus = {0.1f, 0.2f, 0.3f};
        m.DamageHeatUpBonus = {0.2f, 0.4f};
    });
    // As a second copy its chance is first halved to 0.05, then combined as 1 - 0.9 x 0.95 =
    // 0.145. The multiplier stays at the first entry's 2.
    CriticalStrike* cs2 = Module<CriticalStrike>(2, [](CriticalStrike& m) { m.CritChance = 0.1f; });

    // Round base values let a percentage be read straight off the result. Passing 0 for the area
    // selects AOEUp's flat radius.
    static TowerStats Base(float aoe = 2) {
        TowerStats ts;
        ts.Cost = 100;
        ts.Damage = 100;
        ts.Range = 10;
        ts.AtkSpeed = 50;
        ts.AOE = aoe;
        return ts;
    }
    // The stats are taken by value, so Raise changes this copy and the caller's base stays as it
    // was.
    static TowerStats Run(const ModuleSet& set, TowerStats ts) {
        StaticBonusModule::SumEffects(set).Raise(ts);
        return ts;
    }
};

TEST_F(Stacking, CopiesAndPartnersStackByTheSharedRule) {
    struct Case {
        const char* what;
        ModuleSet set;
        float baseAoe;
        float damage, range, atkSpeed, aoeAfter;
        int cost;
        float crit, multiplier;
    };
    // The columns after the base area are damage, range, attack speed, area, cost, critical chance
    // and critical multiplier. Each row spells out the stats its set should leave alone too, so an
    // effect leaking into another stat fails the row. The last two stay 0 in sets without a
    // CriticalStrike, since Base does not set them.
    const Case cases[] = {
        {"a DamageUp alone", {du}, 2, 125, 10, 50, 2, 100, 0, 0},
        {"a copy adds its value x the first entry's SelfStackPercent", {du, du2}, 2, 135, 10, 50, 2, 100, 0, 0},
        {"the lower slot calculates, whatever the levels", {du2, du}, 2, 145, 10, 50, 2, 100, 0, 0},
        {"a mirror counts as a further copy", {du, mirror}, 2, 137.5f, 10, 50, 2, 100, 0, 0},
        {"a mirror in the first place copies nothing", {mirror, du}, 2, 125, 10, 50, 2, 100, 0, 0},
        {"a partner adds this asset's bonus at its level", {du, dhu}, 2, 135, 10, 50, 2, 100, 0, 0},
        {"a mirror of another class is that class's copy only", {ru, mirror, du}, 2, 125, 11.5f, 50, 2, 100, 0, 0},
        {"RangeUp and AOEUp are partners of each other", {ru, aoe}, 2, 100, 11.5f, 50, 2.5f, 100, 0, 0},
        {"RangeUp reads a RangeHeatUp's own array", {ru, rhu}, 2, 100, 14, 50, 2, 100, 0, 0},
        {"AOEUp takes half for a RangeHeatUp", {aoe, rhu}, 2, 100, 10, 50, 2.5f, 100, 0, 0},
        {"a tower without area gets the flat radius", {aoe, aoe}, 0, 100, 10, 50, 2.25f, 100, 0, 0},
        {"an attack-speed partner", {asu, ashu}, 2, 100, 10, 62.5f, 2, 100, 0, 0},
        {"cost reductions multiply, without SelfStackPercent", {cd1, cd2}, 2, 100, 10, 50, 2, 56, 0, 0},
        {"critical chances combine below 1", {cs, cs2}, 2, 100, 10, 50, 2, 100, 0.145f, 2},
        {"critical multiplier partners", {cs, du3, dhu}, 2, 150, 10, 50, 2, 100, 0.1f, 2.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TowerStats ts = Run(c.set, Base(c.baseAoe));
        EXPECT_NEAR(ts.Damage, c.damage, 1e-3);
        EXPECT_NEAR(ts.Range, c.range, 1e-4);
        EXPECT_NEAR(ts.AtkSpeed, c.atkSpeed, 1e-3);
        EXPECT_NEAR(ts.AOE, c.aoeAfter, 1e-5);
        EXPECT_EQ(ts.Cost, c.cost);
        EXPECT_NEAR(ts.CriticalChance, c.crit, 1e-6);
        EXPECT_NEAR(ts.CriticalMultiler, c.multiplier, 1e-6);
    }
}

TEST_F(Stacking, RelationsNameThePartnerAndTheSign) {
    using R = std::vector<std::tuple<std::type_index, std::type_index, bool>>;
    // Copies the relations into tuples so that a whole list can be compared at once. The
    // comparison includes the order in which they were recorded. The description text is dropped.
    auto relations = [](const StaticBonusModule& m, const ModuleSet& set) {
        std::vector<std::string> desc;
        std::vector<ModuleRelation> rel;
        m.CalculateEffects(set, desc, rel);
        R out;
        for (const auto& r : rel) out.emplace_back(r.First, r.Second, r.Third);
        return out;
    };
    const std::type_index DU = typeid(DamageUp), DHU = typeid(DamageHeatUp), AU = typeid(AOEUp),
                          RU = typeid(RangeUp), RHU = typeid(RangeHeatUp), CS = typeid(CriticalStrike);
    EXPECT_EQ(relations(*du, {du, du2, dhu}), (R{{DU, DHU, true}})) << "copies of DamageUp record nothing";
    // The second aoe is a copy and gives a false relation, while the two partners give true ones.
    // DamageUp and CostDecrease copies record nothing, so this is decided per class.
    EXPECT_EQ(relations(*aoe, {aoe, aoe, ru, rhu}), (R{{AU, AU, false}, {AU, RU, true}, {AU, RHU, true}}));
    EXPECT_EQ(relations(*cs, {cs, cs2, du3}), (R{{CS, CS, false}, {CS, DU, true}}));
    EXPECT_EQ(relations(*cd1, {cd1, cd2}), R{});
}

TEST_F(Stacking, OneHandlerPerClassOfTheFamilyInSlotOrder) {
    // The three DamageUps and the mirror share one handler and the RangeUp has the other, hence 2
    // for five entries.
    EXPECT_EQ(StaticBonusModule::SumEffects({du, du2, mirror, ru, du3}).Count(), 2u);
    EXPECT_EQ(StaticBonusModule::SumEffects({mirror, nullptr, dhu}).Count(), 0u) << "no member of the family";
    EXPECT_FALSE(StaticBonusModule::SumEffects({}).Present());
    EXPECT_EQ(BaseBonusModule::SumEffects({dhu, rhu, ashu}).Count(), 3u) << "one installer per heat-up class";
    EXPECT_FALSE(OnHitModule::SumEffects({du, mirror}).Present());
}

TEST_F(Stacking, APartnerLevelOutsideTheBonusArrayCountsAsZero) {
    DamageHeatUp* tooHigh = Module<DamageHeatUp>(3);
    StaticBonusHook hook;
    // The hook is declared outside the macro so that it can still be raised after the check that
    // building it does not throw.
    ASSERT_NO_THROW(hook = StaticBonusModule::SumEffects({du, tooHigh}));
    TowerStats ts;
    ts.Damage = 100;
    hook.Raise(ts);
    EXPECT_FLOAT_EQ(ts.Damage, 125) << "DamageUp's own 0.25 only";
    // Level 3 would need a third entry and du has two. The bonus falls back to 0, and the problem
    // is reported once, naming the asset, the array and the partner.
    EXPECT_EQ(log.Count(engine::LogLevel::Error,
                        "module 'DamageUp_1': DamageHeatUpBonus has no entry for DamageHeatUp of level 3"),
              1);
}

TEST_F(Stacking, EachCalculationKeepsItsOwnEffect) {
    // The hook must be built before the other calculations on du. If the sum were kept in the
    // asset, they would overwrite it: {du, mirror, dhu} gives 0.25 + 0.125 + 0.1 = 0.475, and the
    // damage below would be 147.5 instead of 135.
    StaticBonusHook built = StaticBonusModule::SumEffects({du, du2});
    // The same asset calculated again for other sets: a preview, a description, a mirror's text.
    (void)StaticBonusModule::SumEffects({du});
    std::vector<std::string> desc;
    std::vector<ModuleRelation> rel;
    du->CalculateEffects({du, mirror, dhu}, desc, rel);
    Mirror::GetInteractionString({du, mirror}, 1);
    TowerStats ts = Base();
    built.Raise(ts);
    EXPECT_NEAR(ts.Damage, 135, 1e-3) << "a built hook keeps the values of the set it was built for";

    // Calculating a set twice gives the same text.
    EXPECT_EQ(ModuleText::OwnText(*ru, {ru, aoe, mirror}), ModuleText::OwnText(*ru, {ru, aoe, mirror}));
}

TEST_F(Stacking, TowerBonusesSumOverTheSetWithEachEntrysOwnValues) {
    DamageUp* withBonus = Module<DamageUp>(4, [](DamageUp& m) { m.TowerDamageBonus = 0.1f; });
    Mirror* mirrorWithBonus = Module<Mirror>(2, [](Mirror& m) { m.TowerRangeBonus = 0.2f; });
    RangeUp* ruWithBonus = Module<RangeUp>(2, [](RangeUp& m) {
        m.TowerAOEBonus = 0.5f;
        m.TowerAtkSpeedBonus = 0.1f;
    });
    TowerStats ts = Base();
    // The mirror adds its own bonus, not the copied DamageUp's.
    ModulePrototype::ApplyDefaultBonus({withBonus, mirrorWithBonus, nullptr, ruWithBonus}, ts);
    // Each bonus is a share of the base value: 100 x 1.1, 10 x 1.2, 50 x 1.1 and 2 x 1.5. The null
    // entry is skipped.
    EXPECT_NEAR(ts.Damage, 110, 1e-3);
    EXPECT_NEAR(ts.Range, 12, 1e-4);
    EXPECT_NEAR(ts.AtkSpeed, 55, 1e-3);
    EXPECT_NEAR(ts.AOE, 3, 1e-5);
}

TEST_F(Stacking, AddOnCostsCountTheSlotsActiveAtTheNextLevel) {
    DamageUp* a = Module<DamageUp>(5, [](DamageUp& m) { m.AddOnCost = 0.1f; });
    RangeUp* b = Module<RangeUp>(3, [](RangeUp& m) { m.AddOnCost = 0.2f; });
    AttackSpeedUp* c = Module<AttackSpeedUp>(2, [](AttackSpeedUp& m) { m.AddOnCost = 0.25f; });
    const ModuleSet slots{a, mirror, b, nullptr, c};
    struct Case {
        int level;
        int added;
    };
    // Slots counted: (level + 1) / 2; the mirror adds the DamageUp's add-on cost.
    const Case cases[] = {{0, 0}, {1, 10}, {2, 10}, {3, 20}, {5, 40}, {7, 40}, {9, 65}, {12, 65}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.level);
        TowerStats ts;
        // Cost and BaseCost differ on purpose: the shares are taken from BaseCost and added to the
        // Cost already there.
        ts.Cost = 7;
        ts.BaseCost = 100;
        ModulePrototype::ApplyCostChange(slots, k.level, ts);
        EXPECT_EQ(ts.Cost, 7 + k.added);
    }
    TowerStats ts;
    ts.BaseCost = 100;
    ModulePrototype::ApplyCostChange({mirror, a}, 3, ts);
    EXPECT_EQ(ts.Cost, 10) << "a mirror that copies nothing adds no cost";
}

// --- meta modules -------------------------------------------------------------------------

class MetaModules : public module_kit::ModuleKit {};

TEST_F(MetaModules, AMirrorCopiesTheNearestModuleBelowIt) {
    DamageUp* du = Module<DamageUp>(1);
    RangeUp* ru = Module<RangeUp>(1);
    Mirror* m = Module<Mirror>(1);
    struct Case {
        ModuleSet set;
        int index;
        int expected;
    };
    // The result is an index into the set, or -1 when nothing is copied. The search runs towards
    // the front and passes over null entries and other mirrors, so in {du, m, m} both mirrors copy
    // entry 0, while {m, m} ends at -1.
    const Case cases[] = {
        {{du, m}, 0, -1},           {{du, m}, 1, 0},          {{du, m, m}, 1, 0}, {{du, m, m}, 2, 0},
        {{nullptr, m}, 1, -1},      {{m, m}, 1, -1},          {{du, nullptr, m}, 2, 0},
        {{du, ru, m}, 2, 1},        {{du, m, ru, m}, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.index << " of " << c.set.size());
        EXPECT_EQ(Mirror::GetMirrorValue(c.set, c.index), c.expected);
    }
}

TEST_F(MetaModules, LevelUpRaisesTheOtherModulesOfTheSet) {
    std::vector<DamageUp*> du;
    // Levels 1 to 5 are all created because raising swaps an entry for the asset of the same class
    // at the higher level; du[l - 1] holds level l.
    for (int l = 1; l <= 5; ++l) du.push_back(Module<DamageUp>(l));
    RangeUp* ru1 = Module<RangeUp>(1);
    RangeUp* ru3 = Module<RangeUp>(3);
    Mirror* mirror1 = Module<Mirror>(1);
    Mirror* mirror5 = Module<Mirror>(5);
    LevelUp* lu0 = Module<LevelUp>(1, [](LevelUp& m) { m.LevelUpVal = 0; });
    LevelUp* lu1 = Module<LevelUp>(2, [](LevelUp& m) { m.LevelUpVal = 1; });
    LevelUp* lu2 = Module<LevelUp>(3, [](LevelUp& m) { m.LevelUpVal = 2; });
    struct Case {
        const char* what;
        ModuleSet set;
        ModuleSet expected;
        int warnings;
    };
    // The raise is the sum over the LevelUps, which stay as they are themselves. Two of 1 turn
    // level 2 into 4 and level 1 into 3. With lu2 and its mirror the sum is 4, so level 1 becomes
    // 5 for both the mirror and the DamageUp. In the last row 4 + 2 = 6 does not exist, so level 5
    // is used and a warning is logged.
    const Case cases[] = {
        {"no LevelUp", {du[0], ru1}, {du[0], ru1}, 0},
        {"LevelUps summing to 0", {lu0, du[0]}, {lu0, du[0]}, 0},
        {"two LevelUps of 1", {lu1, lu1, du[1], ru1}, {lu1, lu1, du[3], ru3}, 0},
        {"a mirror of a LevelUp counts as one, and is raised itself", {lu2, mirror1, du[0]}, {lu2, mirror5, du[4]}, 0},
        {"past the highest level the class is held at its highest", {lu2, du[3]}, {lu2, du[4]}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing the log keeps a warning from one case out of the next case's count.
        log.Clear();
        // LevelUpModules replaces entries in the set it is given, so it works on a copy of the
        // constant case.
        ModuleSet set = c.set;
        LevelUp::LevelUpModules(set);
        EXPECT_EQ(set, c.expected);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no DamageUp of level 6"), c.warnings);
    }
}

TEST_F(MetaModules, RecycleGivesTheHighestShare) {
    Recycle* high = Module<Recycle>(1, [](Recycle& m) { m.sellPersent = 0.9f; });
    Recycle* low = Module<Recycle>(2, [](Recycle& m) { m.sellPersent = 0.8f; });
    DamageUp* du = Module<DamageUp>(1);
    // The second argument is the share that applies without a Recycle, and the result is the
    // maximum of it and the modules' shares. It does not depend on slot order: 0.9 wins although
    // 0.8 comes first.
    EXPECT_FLOAT_EQ(Recycle::SellShare({low, high, du}, 0.7f), 0.9f);
    EXPECT_FLOAT_EQ(Recycle::SellShare({low}, 0.85f), 0.85f) << "never lowers the share";
    EXPECT_FLOAT_EQ(Recycle::SellShare({du, Module<Mirror>(1)}, 0.7f), 0.7f);
    EXPECT_FLOAT_EQ(Recycle().sellPersent, 1.0f);
}

} // namespace
