/*
 * Checks the description text that modules produce for a set, character by character, in a culture
 * with a decimal point and in one with a decimal comma. The Text helper sends a mirror to its own
 * static producer and other modules to ModuleText, so one table can cover both. The remaining
 * tests look at what goes with the text: recorded relations, logged errors, and the effects of a
 * module whose text was requested through a mirror.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ModuleKit.h"
#include "engine/text/Culture.h"
#include "modules/AOEUp.h"
#include "modules/CriticalStrike.h"
#include "modules/DamageHeatUp.h"
#include "modules/DamageUp.h"
#include "modules/EmptyModule.h"
#include "modules/LevelUp.h"
#include "modules/Mirror.h"
#include "modules/ModuleText.h"
#include "modules/Recycle.h"
#include "modules/TowerStats.h"

using namespace game;

namespace {

class DescriptionText : public module_kit::ModuleKit {
protected:
    // The text of the entry at `index` within `set`, from the producer its class has.
    static std::string Text(const ModuleSet& set, int index) {
        const ModulePrototype* m = set[static_cast<size_t>(index)];
        if (Is<Mirror>(m)) return Mirror::GetInteractionString(set, index);
        return ModuleText::OwnText(*m, set).value_or("<no text>");
    }

    // With a mirror and dhu of level 2 the line reads 0.2, then 0.2 x 0.5 = 0.1 for the mirror,
    // then the second array entry 0.05. The mirror also repeats the add-on cost, giving 0.2 in
    // total.
    DamageUp* du = Module<DamageUp>(1, [](DamageUp& m) {
        m.DamageIncrease = 0.2f;
        m.AddOnCost = 0.1f;
        m.DamageHeatUpBonus = {0.04f, 0.05f};
    });
    DamageUp* du2 = Module<DamageUp>(2, [](DamageUp& m) {
        m.DamageIncrease = 0.25f;
        m.AddOnCost = 0.12f;
    });
    DamageUp* du3 = Module<DamageUp>(3);
    DamageUp* allBonuses = Module<DamageUp>(4, [](DamageUp& m) {
        m.DamageIncrease = 0.2f;
        m.TowerDamageBonus = m.TowerRangeBonus = m.TowerAtkSpeedBonus = m.TowerAOEBonus = 0.1f;
    });
    // TowerRangeBonus is left out, so the four bonuses are not equal and the single stats line
    // does not apply.
    DamageUp* threeBonuses = Module<DamageUp>(5, [](DamageUp& m) {
        m.DamageIncrease = 0.2f;
        m.TowerDamageBonus = m.TowerAtkSpeedBonus = m.TowerAOEBonus = 0.1f;
    });
    Mirror* mirror = Module<Mirror>(1);
    Mirror* shinyMirror = Module<Mirror>(2, [](Mirror& m) {
        m.TowerDamageBonus = m.TowerRangeBonus = m.TowerAtkSpeedBonus = m.TowerAOEBonus = 0.05f;
    });
    DamageHeatUp* dhu = Module<DamageHeatUp>(2);
    LevelUp* lu = Module<LevelUp>(1, [](LevelUp& m) {
        m.LevelUpVal = 1;
        m.AddOnCost = 0.15f;
    });
    // The differing values and costs show which LevelUp a mirror copies. In {lu, du, lu2, mirror}
    // it is lu2, the nearest one before it, and the costs add up to 0.15 + 0.2 + 0.2 = 0.55.
    LevelUp* lu2 = Module<LevelUp>(2, [](LevelUp& m) {
        m.LevelUpVal = 2;
        m.AddOnCost = 0.2f;
    });
    Recycle* rc = Module<Recycle>(1, [](Recycle& m) {
        m.sellPersent = 0.9f;
        m.AddOnCost = 0.05f;
    });
    // Its share does not appear in rc's text, but its cost does: 0.05 + 0.05 = 0.1.
    Recycle* rc2 = Module<Recycle>(2, [](Recycle& m) {
        m.sellPersent = 0.8f;
        m.AddOnCost = 0.05f;
    });
    EmptyModule* empty = Module<EmptyModule>(1);
    CriticalStrike* cs = Module<CriticalStrike>(1, [](CriticalStrike& m) {
        m.CritChance = 0.1f;
        m.DamageMultiplier = 2;
        // The third entry, used for du3, is 0.25 but appears as 0.3, because partner bonuses on
        // this line are written with one decimal. The copy's chance of 0.05 keeps two decimals on
        // its own line.
        m.DamageUpBonus = {0.1f, 0.2f, 0.25f};
    });
    CriticalStrike* cs2 = Module<CriticalStrike>(2, [](CriticalStrike& m) { m.CritChance = 0.1f; });
    AOEUp* aoe = Module<AOEUp>(1, [](AOEUp& m) {
        m.AOEPercentIncrease = 0.2f;
        m.AOEIncrease = 1.5f;
    });
};

TEST_F(DescriptionText, LinesOfModuleSetsInBothNumberForms) {
    struct Case {
        const char* what;
        ModuleSet set;
        int index;
        std::string point; // in a culture with a decimal point
        std::string comma; // in one with a decimal comma
    };
    // A number after a second colon is what another entry adds, and the name after the bar says
    // which entry. Blank lines belong to the expected text: a section with nothing to say still
    // leaves its line break. The x2 of a mirrored LevelUp comes from lu and lu2; the mirror
    // showing the text is not counted as a third.
    const Case cases[] = {
        {"copy through a mirror and a partner", {du, mirror, dhu}, 0,
         "DamageUp\nDamageIncrease:0.2:0.1|Mirror:0.05|DamageHeatUp\n\n\nAddOnCost:0.2",
         "DamageUp\nDamageIncrease:0,2:0,1|Mirror:0,05|DamageHeatUp\n\n\nAddOnCost:0,2"},
        {"equal tower bonuses give one stats line; no add-on cost ends the text", {allBonuses}, 0,
         "DamageUp\nstats:0.1\nDamageIncrease:0.2\n\n\n", "DamageUp\nstats:0,1\nDamageIncrease:0,2\n\n\n"},
        {"unequal tower bonuses give a line per non-zero bonus", {threeBonuses}, 0,
         "DamageUp\nTowerDamageBonus:0.1\nTowerAtkSpeedBonus:0.1\nTowerAOEBonus:0.1\nDamageIncrease:0.2\n\n\n",
         "DamageUp\nTowerDamageBonus:0,1\nTowerAtkSpeedBonus:0,1\nTowerAOEBonus:0,1\nDamageIncrease:0,2\n\n\n"},
        {"one level raiser", {du, lu}, 0, "DamageUp\nDamageIncrease:0.2\n|LevelUp|LevelUp\n\nAddOnCost:0.1",
         "DamageUp\nDamageIncrease:0,2\n|LevelUp|LevelUp\n\nAddOnCost:0,1"},
        {"two level raisers, one of them a mirror", {du, lu, mirror}, 0,
         "DamageUp\nDamageIncrease:0.2\n|LevelUp|LevelUp:x2\n\nAddOnCost:0.1",
         "DamageUp\nDamageIncrease:0,2\n|LevelUp|LevelUp:x2\n\nAddOnCost:0,1"},
        {"critical strike: copies in N2, partners in N1", {cs, cs2, du3}, 0,
         "CriticalStrike\nCritChance:0.1:0.05|CriticalStrike\nDamageMultiplier:2:0.3|DamageUp\n\n\n",
         "CriticalStrike\nCritChance:0,1:0,05|CriticalStrike\nDamageMultiplier:2:0,3|DamageUp\n\n\n"},
        {"a copy writes on both area lines", {aoe, mirror}, 0,
         "AOEUp\nAOEPercentIncrease:0.2:0.1|Mirror\nAOEIncrease:1.5:0.75|Mirror\n\n\n",
         "AOEUp\nAOEPercentIncrease:0,2:0,1|Mirror\nAOEIncrease:1,5:0,75|Mirror\n\n\n"},
        {"a mirror in the first place", {mirror, du}, 0, "Mirror\nNotWorking\n", "Mirror\nNotWorking\n"},
        {"a mirror's own tower bonuses", {shinyMirror, du}, 0, "Mirror\nstats:0.05\nNotWorking\n",
         "Mirror\nstats:0,05\nNotWorking\n"},
        {"a mirror shows the copied module's text for it alone", {lu, du2, mirror}, 2,
         "Mirror\n\nCopiedMod:-|DamageUp\n\nDamageIncrease:0.25\n\n\nAddOnCost:0.12",
         "Mirror\n\nCopiedMod:-|DamageUp\n\nDamageIncrease:0,25\n\n\nAddOnCost:0,12"},
        {"a mirror of an EmptyModule", {empty, mirror}, 1, "Mirror\n\nCopiedMod:-|EmptyModule\n",
         "Mirror\n\nCopiedMod:-|EmptyModule\n"},
        {"a mirror of a LevelUp counts the set's LevelUps", {lu, lu2, mirror}, 2,
         "Mirror\n|LevelUp|LevelUp:x2\nCopiedMod:-|LevelUp\n\nLevelUpVal:2\nAddOnCost:0.2",
         "Mirror\n|LevelUp|LevelUp:x2\nCopiedMod:-|LevelUp\n\nLevelUpVal:2\nAddOnCost:0,2"},
        {"LevelUp lists the further LevelUps", {lu, du, lu2, mirror}, 0,
         "LevelUp\nLevelUpVal:1:2|LevelUp:2|Mirror\nAddOnCost:0.55",
         "LevelUp\nLevelUpVal:1:2|LevelUp:2|Mirror\nAddOnCost:0,55"},
        {"Recycle shows its own share and counts level raisers", {rc, rc2, lu}, 0,
         "Recycle\n\nsellPersent:0.9\n|LevelUp|LevelUp\nAddOnCost:0.1",
         "Recycle\n\nsellPersent:0,9\n|LevelUp|LevelUp\nAddOnCost:0,1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // Each culture object lives in its own block, so the first is gone before the second
            // is set up and neither reaches the next case.
            engine::CultureScope culture(engine::Culture::Invariant());
            EXPECT_EQ(Text(c.set, c.index), c.point);
        }
        {
            engine::CultureScope culture("de");
            EXPECT_EQ(Text(c.set, c.index), c.comma);
        }
    }
}

TEST_F(DescriptionText, RecycleRecordsEachFurtherCopyAsNegative) {
    std::vector<ModuleRelation> rel;
    // Level 3 is a mirror level the fixture does not use. This mirror copies rc2, the nearest
    // entry before it, so it counts as a Recycle, while du adds no relation.
    rc->GetInteractionString({rc, rc2, Module<Mirror>(3), du}, rel);
    ASSERT_EQ(rel.size(), 2u) << "the second Recycle and the mirror copying it";
    for (const auto& r : rel) {
        EXPECT_EQ(r.First, std::type_index(typeid(Recycle)));
        EXPECT_EQ(r.Second, std::type_index(typeid(Recycle)));
        EXPECT_FALSE(r.Third);
    }
}

TEST_F(DescriptionText, AnAbsentEntryInTheTowerBonusPieceIsSkippedWithAnError) {
    engine::CultureScope culture(engine::Culture::Invariant());
    // The null entry does not change the text of allBonuses: its four equal bonuses still collapse
    // into one line. The error is expected once for the one null entry.
    EXPECT_EQ(allBonuses->GetBasicStatsString({allBonuses, nullptr}), "stats:0.1\n");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Wtf"), 1);
}

TEST_F(DescriptionText, AskingForAMirrorsTextLeavesTheCopiedAssetAlone) {
    engine::CultureScope culture(engine::Culture::Invariant());
    const ModuleSet set{du, mirror, dhu};
    std::vector<std::string> desc;
    std::vector<ModuleRelation> rel;
    StaticBonusHook hook;
    // The effect is calculated and added to the hook before the mirror's text is requested. That
    // order is the point of the test: producing the text for du alone must not replace the values
    // calculated for the full set.
    hook.Add(du->CalculateEffects(set, desc, rel));
    Mirror::GetInteractionString(set, 1);
    TowerStats ts;
    ts.Damage = 100;
    hook.Raise(ts);
    // The bonus is 0.2 + 0.1 from the mirror + 0.05 from dhu = 0.35. Had the request for the
    // mirror's text reset it to du alone, the result would be 120.
    EXPECT_NEAR(ts.Damage, 135, 1e-3);
    // The text of du, asked for again afterwards, must equal the one recorded by the first
    // calculation.
    EXPECT_EQ(Text(set, 0), desc.front());
}

} // namespace
