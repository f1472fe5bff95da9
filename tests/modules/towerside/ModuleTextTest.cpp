// The texts and calculated values of the extra-attack, heat-up and tower-side modules.
#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <vector>

#include "support/ModuleKit.h"
#include "engine/text/Culture.h"
#include "modules/AOEUp.h"
#include "modules/AttackSpeedHeatUp.h"
#include "modules/AttackSpeedUp.h"
#include "modules/ChainAttack.h"
#include "modules/Charge.h"
#include "modules/DamageFromEnergy.h"
#include "modules/DamageHeatUp.h"
#include "modules/DamageUp.h"
#include "modules/EnergyOnKill.h"
#include "modules/Income.h"
#include "modules/LevelUp.h"
#include "modules/LivesUpOnKill.h"
#include "modules/Mirror.h"
#include "modules/ModuleCalculation.h"
#include "modules/ModuleText.h"
#include "modules/RangeHeatUp.h"
#include "modules/RangeUp.h"
#include "modules/SelfDestruct.h"
#include "modules/SplitShot.h"

using namespace game;

namespace {

// Calculates modules within sets and compares the texts, numbers and recorded relations with fixed
// expectations, without building a tower. The first entry of a set is the module under test; the
// others are copies of it, partners that add to its values, or a mirror standing for the entry
// before it. The fixture's modules are configured once per test object and shared by the tests, so
// changing one number here shifts several expectations below. Text goes through the module's own
// description, while Relations and the value test call Calculate directly.
class TowerSideText : public module_kit::ModuleKit {
protected:
    static std::string Text(const ModuleSet& set) { return ModuleText::OwnText(*set.front(), set).value_or("<none>"); }

    // Takes the concrete type to call that module's own Calculate, and keeps just the relations it
    // records.
    template <class T> static std::vector<ModuleRelation> Relations(const T& m, const ModuleSet& set) {
        std::vector<std::string> desc;
        std::vector<ModuleRelation> rel;
        (void)m.Calculate(set, desc, rel);
        return rel;
    }

    // The bonus arrays are indexed by the partner's level minus one: a RangeUp of level 2 adds
    // RangeUpBonus[1], which is 2. AoeUpBonus has a single entry on purpose, so a partner of level
    // 2 lies beyond its end.
    ChainAttack* ca = Module<ChainAttack>(1, [](ChainAttack& m) {
        m.TargetsCount = 3;
        m.DamagePassed = 0.5f;
        m.DistanceMax = 10;
        m.RangeUpBonus = {1, 2};
        m.AoeUpBonus = {0.5f};
        m.AddOnCost = 0.1f;
    });
    ChainAttack* ca2 = Module<ChainAttack>(2, [](ChainAttack& m) {
        m.DamagePassed = 0.4f;
        m.AddOnCost = 0.1f;
    });
    SplitShot* split = Module<SplitShot>(1);
    // Its two bonus entries make the partner's level visible: the AttackSpeedUp of level 2 has to
    // add 0.04, not 0.02.
    AttackSpeedHeatUp* ash = Module<AttackSpeedHeatUp>(1, [](AttackSpeedHeatUp& m) {
        m.Duration = 3;
        m.MaxStacks = 3;
        m.AttackSpeedPercentBonusPerBuff = 0.1f;
        m.AttackSpeedUpBonus = {0.02f, 0.04f};
    });
    AttackSpeedHeatUp* ash2 = Module<AttackSpeedHeatUp>(2, [](AttackSpeedHeatUp& m) { m.MaxStacks = 3; });
    // DamageUpBonus covers level 1 only; the missing-bonus test relies on that.
    DamageHeatUp* dh = Module<DamageHeatUp>(1, [](DamageHeatUp& m) {
        m.Duration = 4;
        m.MaxStacks = 2;
        m.DamagePercentBonusPerBuff = 0.05f;
        m.DamageUpBonus = {0.01f};
    });
    RangeHeatUp* rh = Module<RangeHeatUp>(1, [](RangeHeatUp& m) {
        m.Duration = 5;
        m.MaxStacks = 3;
        m.RangePercentBonusPerBuff = 0.1f;
        m.RangeUpBonus = {0.1f, 0.2f};
    });
    Charge* ch = Module<Charge>(1, [](Charge& m) {
        m.MaxDamage = 1;
        m.MaxStacks = 4;
        m.DamageUpBonus = {0.1f};
        m.DamageHeatUpBonus = {0.2f, 0.3f};
    });
    Charge* ch2 = Module<Charge>(2, [](Charge& m) { m.MaxDamage = 0.6f; });
    DamageFromEnergy* dfe = Module<DamageFromEnergy>(1, [](DamageFromEnergy& m) {
        m.DamageFromEnergyPercentage = 0.5f;
        m.DamageCost = 2;
        m.DamageHeatUpBonus = {0.1f};
        m.DamageUpBonus = {0.2f};
    });
    DamageFromEnergy* dfe2 = Module<DamageFromEnergy>(2, [](DamageFromEnergy& m) { m.DamageFromEnergyPercentage = 0.4f; });
    Income* inc = Module<Income>(1, [](Income& m) {
        m.IncomeVal = 0.02f;
        m.AddOnCost = 0.1f;
    });
    SelfDestruct* sd = Module<SelfDestruct>(1, [](SelfDestruct& m) {
        m.TowerDamageBonus = 1;
        m.DisableChance = 0.2f;
        m.DisableDurationK = 5;
    });
    SelfDestruct* sd2 = Module<SelfDestruct>(2, [](SelfDestruct& m) { m.TowerDamageBonus = 1; });
    // Two different refund entries show that EnergyOnKill modules of levels 1 and 2 each bring
    // their own level's share.
    SelfDestruct* sdRefund = Module<SelfDestruct>(4, [](SelfDestruct& m) {
        m.DisableChance = 1;
        m.DisableDurationK = 2;
        m.EnergyOnKillBonus = {0.1f, 0.25f};
    });
    EnergyOnKill* eok1 = Module<EnergyOnKill>(1);
    EnergyOnKill* eok2 = Module<EnergyOnKill>(2);
    LivesUpOnKill* lives = Module<LivesUpOnKill>(1);
    // DisableChance is left unset and reads as 0 in the expected text, which selects the branch
    // where a copy cannot lengthen the shut-down.
    SelfDestruct* sdNoChance = Module<SelfDestruct>(3, [](SelfDestruct& m) {
        m.TowerDamageBonus = 0.5f;
        m.DisableDurationK = 5;
    });
    Mirror* mirror = Module<Mirror>(1);
    LevelUp* lu = Module<LevelUp>(1, [](LevelUp& m) { m.LevelUpVal = 1; });
    DamageUp* du1 = Module<DamageUp>(1);
    DamageHeatUp* dh2 = Module<DamageHeatUp>(2);
    AttackSpeedUp* asu2 = Module<AttackSpeedUp>(2);
    RangeUp* ru1 = Module<RangeUp>(1);
    RangeUp* ru2 = Module<RangeUp>(2);
    AOEUp* aoe1 = Module<AOEUp>(1);
    AOEUp* aoe2 = Module<AOEUp>(2);
};

TEST_F(TowerSideText, DescriptionsAsExactStrings) {
    // Both strings describe the same set; `point` is the text under the invariant culture and
    // `comma` the one under German number formatting.
    struct Case {
        const char* what;
        ModuleSet set;
        std::string point;
        std::string comma;
    };
    // In a value line the first number is the module's own value, and each later piece is a bonus
    // followed by the sprite name of its source. "DistanceMax:10:2|RangeUp:0.5|AOEUp:0.5|Mirror"
    // thus reads as 10, plus 2 from RangeUp, 0.5 from AOEUp and 0.5 from the mirror of AOEUp. The
    // order of the pieces follows the order of the set, so reordering a set changes its string.
    const Case cases[] = {
        {"chain: a copy's share, range and area partners, a mirror of the area partner",
         {ca, ca2, ru2, aoe1, mirror},
         "ChainAttack\nTargetsCount:3\nDamagePassed:0.5:0.1|ChainAttack\nDistanceMax:10:2|RangeUp:0.5|AOEUp:0.5|Mirror"
         "\n\n\nAddOnCost:0.2",
         "ChainAttack\nTargetsCount:3\nDamagePassed:0,5:0,1|ChainAttack\nDistanceMax:10:2|RangeUp:0,5|AOEUp:0,5|Mirror"
         "\n\n\nAddOnCost:0,2"},
        {"split shot is only its class line", {split, ca}, "SplitShot\n", "SplitShot\n"},
        {"attack-speed heat-up: copies add whole stacks, a partner adds to the share",
         {ash, ash2, mirror, asu2, lu},
         "AttackSpeedHeatUp\nDuration:3\nMaxStacks:3:1|AttackSpeedHeatUp:1|Mirror\n"
         "AttackSpeedPercentBonusPerBuff:0.1:0.04|AttackSpeedUp\n|LevelUp|LevelUp\n\n",
         "AttackSpeedHeatUp\nDuration:3\nMaxStacks:3:1|AttackSpeedHeatUp:1|Mirror\n"
         "AttackSpeedPercentBonusPerBuff:0,1:0,04|AttackSpeedUp\n|LevelUp|LevelUp\n\n"},
        {"a mirror of an attack-speed partner counts as that partner, tagged Mirror", {ash, asu2, mirror},
         "AttackSpeedHeatUp\nDuration:3\nMaxStacks:3\n"
         "AttackSpeedPercentBonusPerBuff:0.1:0.04|AttackSpeedUp:0.04|Mirror\n\n\n",
         "AttackSpeedHeatUp\nDuration:3\nMaxStacks:3\n"
         "AttackSpeedPercentBonusPerBuff:0,1:0,04|AttackSpeedUp:0,04|Mirror\n\n\n"},
        {"damage heat-up writes its stack limit first", {dh, du1},
         "DamageHeatUp\nMaxStacks:2\nDuration:4\nDamagePercentBonusPerBuff:0.05:0.01|DamageUp\n\n\n",
         "DamageHeatUp\nMaxStacks:2\nDuration:4\nDamagePercentBonusPerBuff:0,05:0,01|DamageUp\n\n\n"},
        {"range heat-up: an area partner adds half of its level's bonus", {rh, aoe2, ru1},
         "RangeHeatUp\nDuration:5\nMaxStacks:3\nRangePercentBonusPerBuff:0.1:0.1|AOEUp:0.1|RangeUp\n\n\n",
         "RangeHeatUp\nDuration:5\nMaxStacks:3\nRangePercentBonusPerBuff:0,1:0,1|AOEUp:0,1|RangeUp\n\n\n"},
        {"charge", {ch, dh2, ch2, du1},
         "Charge\nMaxStacks:4\nMaxDamage:1:0.3|DamageHeatUp:0.3|Charge:0.1|DamageUp\n\n\n",
         "Charge\nMaxStacks:4\nMaxDamage:1:0,3|DamageHeatUp:0,3|Charge:0,1|DamageUp\n\n\n"},
        {"damage from energy", {dfe, du1, dfe2},
         "DamageFromEnergy\nDamageFromEnergyPercentage:0.5:0.2|DamageUp:0.2|DamageFromEnergy\nDamageCost:2\n\n\n",
         "DamageFromEnergy\nDamageFromEnergyPercentage:0,5:0,2|DamageUp:0,2|DamageFromEnergy\nDamageCost:2\n\n\n"},
        {"income through a mirror", {inc, mirror}, "Income\nIncomeVal:0.02:0.01|Mirror\n\n\nAddOnCost:0.2",
         "Income\nIncomeVal:0,02:0,01|Mirror\n\n\nAddOnCost:0,2"},
        {"self-destruct: no tower-bonus piece, a copy lengthens the shut-down", {sd, sd2},
         "SelfDestruct\nTowerDamageBonus:1:1|SelfDestruct\nDisableDurationK:5:5|SelfDestruct\nDisableChance:0.2\n\n\n\n",
         "SelfDestruct\nTowerDamageBonus:1:1|SelfDestruct\nDisableDurationK:5:5|SelfDestruct\nDisableChance:0,2\n\n\n\n"},
        {"self-destruct: refund shares and a soul line per soul module", {sdRefund, eok1, lives, eok2, lives},
         "SelfDestruct\nTowerDamageBonus:0\nDisableDurationK:2\nDisableChance:1\n"
         "EnergyOnKillBonus:0.1|EnergyOnKill:0.25|EnergyOnKill\n\n"
         "|SelfDestruct|LivesUpOnKillCount\n|SelfDestruct|LivesUpOnKillCount\n",
         "SelfDestruct\nTowerDamageBonus:0\nDisableDurationK:2\nDisableChance:1\n"
         "EnergyOnKillBonus:0,1|EnergyOnKill:0,25|EnergyOnKill\n\n"
         "|SelfDestruct|LivesUpOnKillCount\n|SelfDestruct|LivesUpOnKillCount\n"},
        {"self-destruct without a chance: a copy leaves the shut-down factor", {sdNoChance, sd2},
         "SelfDestruct\nTowerDamageBonus:0.5:1|SelfDestruct\nDisableDurationK:5\nDisableChance:0\n\n\n\n",
         "SelfDestruct\nTowerDamageBonus:0,5:1|SelfDestruct\nDisableDurationK:5\nDisableChance:0\n\n\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The text has to be built while the scope is alive, since the culture decides the
            // decimal sign. The braces end this scope before the next one starts.
            engine::CultureScope culture(engine::Culture::Invariant());
            EXPECT_EQ(Text(c.set), c.point);
        }
        {
            engine::CultureScope culture("de");
            EXPECT_EQ(Text(c.set), c.comma);
        }
    }
}

TEST_F(TowerSideText, CalculatedValuesFollowTheStackingRules) {
    std::vector<std::string> desc;
    std::vector<ModuleRelation> rel;

    // The lists passed along merely satisfy the signature; nothing in this test reads them.
    auto chain = ca->Calculate({ca, ca2, ru2, aoe1, mirror}, desc, rel);
    // The copy adds 0.1 to the module's own 0.5.
    EXPECT_NEAR(chain->actualDamagePassed, 0.6f, 1e-6);
    // 10 + 2 from the RangeUp of level 2 + 0.5 from AOEUp + 0.5 from its mirror.
    EXPECT_NEAR(chain->actualDistanceMax, 13, 1e-6);
    // The copy in the set does not raise the number of targets.
    EXPECT_EQ(chain->TargetsCount, 3);

    struct Cap {
        const char* what;
        ModuleSet set;
        int stacks;
    };
    // Each copy is truncated before it is added. Two copies at 1.5 therefore give 1 + 1 = 2 extra
    // stacks, where truncating their sum would give 3. The mirror follows ash2 and so counts as a
    // second copy.
    const Cap caps[] = {
        {"alone", {ash}, 3},
        {"one copy of 3 stacks at 0.5 adds 1 (1.5 truncated)", {ash, ash2}, 4},
        {"two copies add 2", {ash, ash2, mirror}, 5},
    };
    for (const Cap& c : caps) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ash->Calculate(c.set, desc, rel)->actualMaxStacks, c.stacks);
    }
    // 0.1 + 0.04, the second entry of AttackSpeedUpBonus.
    EXPECT_NEAR(ash->Calculate({ash, asu2}, desc, rel)->actualPercentBonusPerBuff, 0.14f, 1e-6);
    // 0.1 + half of 0.2 for the AOEUp of level 2 + 0.1 for the RangeUp of level 1. Both partners
    // read the same RangeUpBonus array.
    EXPECT_NEAR(rh->Calculate({rh, aoe2, ru1}, desc, rel)->actualPercentBonusPerBuff, 0.3f, 1e-6);
    // 1 + 0.3 from the DamageHeatUp of level 2 + 0.3 from the copy (half of 0.6) + 0.1 from
    // DamageUp.
    EXPECT_NEAR(ch->Calculate({ch, dh2, ch2, du1}, desc, rel)->actualMaxDamage, 1.7f, 1e-6);
    // 0.5 + 0.2 from DamageUp + 0.2 from the copy, half of its 0.4.
    EXPECT_NEAR(dfe->Calculate({dfe, du1, dfe2}, desc, rel)->actualDPSPercentage, 0.9f, 1e-6);
    // The mirror repeats the module itself at half strength: 0.02 + 0.01.
    EXPECT_NEAR(inc->Calculate({inc, mirror}, desc, rel)->actualIncome, 0.03f, 1e-6);

    // (1 + D) / (1 + p K) stays (1 + B) / (1 + p k): D = 2, K = 10.
    auto self = sd->Calculate({sd, sd2}, desc, rel);
    // The copy's damage bonus counts in full, so D = 1 + 1. With p = 0.2 and k = 5 the old ratio
    // is 2 / 2 = 1, and 3 / (1 + 0.2 K) = 1 gives K = 10.
    EXPECT_NEAR(self->actualDamageIncrease, 2, 1e-6);
    EXPECT_NEAR(self->actualDisableDurationK, 10, 1e-5);
    auto refund = sdRefund->Calculate({sdRefund, eok1, lives, eok2, lives}, desc, rel);
    EXPECT_NEAR(refund->ActualEnergyOnKillBonus, 0.35f, 1e-6) << "EnergyOnKillBonus[0] + [1]";
    EXPECT_EQ(refund->LivesUpOnKillCount, 2);
    auto noChance = sdNoChance->Calculate({sdNoChance, sd2}, desc, rel);
    // With a chance of 0 the duration drops out of the ratio, so no longer shut-down could balance
    // the extra damage. The factor stays 5 while the bonus still grows to 0.5 + 1.
    EXPECT_NEAR(noChance->actualDisableDurationK, 5, 1e-6);
    EXPECT_NEAR(noChance->actualDamageIncrease, 1.5f, 1e-6);
}

TEST_F(TowerSideText, RelationsRecorded) {
    using R = std::vector<std::pair<std::type_index, bool>>;
    // Reduces a relation to the partner's type and its flag, which is false for a copy of the
    // module's own kind and true for another kind. First is left out here and checked at the end
    // of the test.
    auto pairs = [](const std::vector<ModuleRelation>& rel) {
        R out;
        for (const auto& r : rel) out.emplace_back(r.Second, r.Third);
        return out;
    };
    const auto T = [](const auto& m) { return std::type_index(typeid(m)); };
    // RangeUp and AOEUp lengthen the chain's reach, yet only the copy is recorded.
    EXPECT_EQ(pairs(Relations(*ca, {ca, ca2, ru2, aoe1})), (R{{T(*ca), false}}));
    // The reverse of the chain: the copy adds stacks without a relation, and the partner is
    // recorded.
    EXPECT_EQ(pairs(Relations(*ash, {ash, ash2, asu2})), (R{{T(*asu2), true}}));
    EXPECT_EQ(pairs(Relations(*rh, {rh, aoe2, ru1})), (R{{T(*aoe2), true}, {T(*ru1), true}}));
    // Relations come in the order of the set, so the copy stands between the two partners.
    EXPECT_EQ(pairs(Relations(*ch, {ch, dh2, ch2, du1})), (R{{T(*dh2), true}, {T(*ch), false}, {T(*du1), true}}));
    EXPECT_EQ(pairs(Relations(*dfe, {dfe, du1, dfe2})), (R{{T(*du1), true}, {T(*dfe), false}}));
    // Copies and mirrors change the values of these two modules but leave no relation.
    EXPECT_TRUE(Relations(*inc, {inc, mirror}).empty());
    EXPECT_TRUE(Relations(*sd, {sd, sd2}).empty());
    for (const auto& r : Relations(*ch, {ch, dh2})) EXPECT_EQ(r.First, T(*ch));
}

TEST_F(TowerSideText, APartnerLevelBeyondTheBonusArrayIsReportedAndCountsAsZero) {
    DamageUp* du2 = Module<DamageUp>(2);
    struct Case {
        ModuleSet set;
        const char* field;
        const ModulePrototype* partner;
    };
    // Both arrays hold one entry and both partners are of level 2, so index 1 is just past the
    // end.
    const Case cases[] = {{{dh, du2}, "DamageUpBonus", du2}, {{ca, aoe2}, "AoeUpBonus", aoe2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // A fresh log per case keeps the count at exactly one gap.
        MissingBonusLog gaps;
        std::string text;
        ASSERT_NO_THROW(text = Text(c.set));
        // The partner still gets its piece in the text, with a bonus of 0, so a gap in the data
        // does not hide the pairing.
        EXPECT_NE(text.find(":0|" + c.partner->SpriteName()), std::string::npos) << text;
        ASSERT_EQ(gaps.entries().size(), 1u);
        EXPECT_EQ(gaps.entries()[0].asset, c.set.front());
        EXPECT_EQ(gaps.entries()[0].field, c.field);
        EXPECT_EQ(gaps.entries()[0].partner, c.partner);
        // The report carries the array's length, here 1, and not the index that was asked for.
        EXPECT_EQ(gaps.entries()[0].entries, 1u);
        // The field name is part of the searched message, so the error of the first case is not
        // counted in the second.
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "module '" + c.set.front()->name + "': " + c.field), 1);
    }
}

} // namespace
