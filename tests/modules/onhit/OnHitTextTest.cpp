/*
 * Checks what on-hit modules report about themselves, without a battle: their description text,
 * their relations to other modules, and the hooks that a whole set adds up to. The fixture holds a
 * stock of modules with chosen design values, from which the tests put together sets. Text and
 * Relations ask the module in one slot but pass it the whole set, so the result depends on its
 * neighbours and their order. Two tests run through tables of such sets, and the others look at
 * the summed hooks and at a bonus array that is too short.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <vector>

#include "support/ModuleKit.h"
#include "engine/text/Culture.h"
#include "modules/AOEBurn.h"
#include "modules/AOESlowOnKill.h"
#include "modules/AOEStunOnKill.h"
#include "modules/AOEUp.h"
#include "modules/Burn.h"
#include "modules/DamageHeatUp.h"
#include "modules/DamageUp.h"
#include "modules/DesolatorOnHit.h"
#include "modules/EnergyOnHit.h"
#include "modules/EnergyOnKill.h"
#include "modules/Fear.h"
#include "modules/Infest.h"
#include "modules/KnockBackOnHit.h"
#include "modules/LevelUp.h"
#include "modules/Mirror.h"
#include "modules/Overkill.h"
#include "modules/ModuleText.h"
#include "modules/PercentDamage.h"
#include "modules/SlowOnHit.h"
#include "modules/StunOnHit.h"
#include "KillRecorder.h"

using namespace game;

namespace {

// Two rules give most of the expected numbers. A copy, meaning a second module of the same class,
// adds half of its own value where copies add up at all, and a bonus array is read at the
// partner's level less one. Changing a value here therefore means changing the expected texts
// below.
class OnHitText : public module_kit::ModuleKit {
protected:
    // A module without a text comes back as "<no text>", so the comparison fails with a readable
    // difference. The index has to name a filled slot, as it is dereferenced without a check.
    static std::string Text(const ModuleSet& set, int index) {
        return ModuleText::OwnText(*set[static_cast<size_t>(index)], set).value_or("<no text>");
    }
    // Asks the module through whichever of the two hook families it belongs to; one that is in
    // neither gives an empty list. The description is filled by the call and dropped here.
    static std::vector<ModuleRelation> Relations(const ModuleSet& set, int index) {
        std::vector<std::string> desc;
        std::vector<ModuleRelation> relations;
        const ModulePrototype* m = set[static_cast<size_t>(index)];
        if (auto* onHit = As<OnHitModule>(m)) (void)onHit->CalculateEffects(set, desc, relations);
        if (auto* buff = As<OnHitBuffModule>(m)) (void)buff->CalculateEffects(set, desc, relations);
        return relations;
    }

    AOEBurn* pool = Module<AOEBurn>(1, [](AOEBurn& m) {
        m.CreationChance = 0.25f;
        m.Duration = 3;
        m.DamagePercentage = 0.5f;
        m.PoolAOE = 2;
        m.AddOnCost = 0.1f;
        // The level 2 AOEUp takes the second entry, so the radius line reads 2:0.75|AOEUp. Reading
        // the first entry would give 0.5 and fail.
        m.AOEUpBonus = {0.5f, 0.75f};
        m.DamageHeatUpBonus = {0.125f};
        m.DamageUpBonus = {0.25f};
    });
    // As a copy it adds only 0.75 * 0.5 = 0.375 to the damage share. Its chance, duration and
    // radius differ from those of the first module, so any of them getting into the text would
    // show.
    AOEBurn* pool2 = Module<AOEBurn>(2, [](AOEBurn& m) {
        m.CreationChance = 1;
        m.Duration = 9;
        m.DamagePercentage = 0.75f;
        m.PoolAOE = 7;
    });
    EnergyOnHit* energy = Module<EnergyOnHit>(1, [](EnergyOnHit& m) {
        m.EnergyIncrease = 0.5f;
        // One array serves both kill partners: the level 1 EnergyOnKill adds 0.25 and the level 2
        // Overkill adds 0.5.
        m.EnergyOnKillBonus = {0.25f, 0.5f};
    });
    // Adds 0.25 * 0.5 = 0.125 as a copy.
    EnergyOnHit* energy2 = Module<EnergyOnHit>(2, [](EnergyOnHit& m) { m.EnergyIncrease = 0.25f; });
    PercentDamage* percent = Module<PercentDamage>(1, [](PercentDamage& m) {
        m.BasePercent = 0.1f;
        m.DamageUpBonus = {0.05f};
    });
    // Its 0.2 appears in no expected text, since a copy of PercentDamage is noted and not added
    // up.
    PercentDamage* percent2 = Module<PercentDamage>(2, [](PercentDamage& m) { m.BasePercent = 0.2f; });
    Burn* burn = Module<Burn>(1, [](Burn& m) {
        m.Duration = 4;
        m.DamagePercentage = 0.2f;
        m.DamageUpBonus = {0.05f};
        m.DamageHeatUpBonus = {0.25f};
    });
    Burn* burn2 = Module<Burn>(2, [](Burn& m) { m.DamagePercentage = 0.25f; });
    DesolatorOnHit* desol = Module<DesolatorOnHit>(1, [](DesolatorOnHit& m) {
        m.Duration = 5;
        m.DamagePercentage = 0.1f;
        m.DamageUpBonus = {0.05f};
        m.AddOnCost = 0.2f;
    });
    // Adds 0.5 * 0.5 = 0.25 as a copy, more than the first module's own 0.1.
    DesolatorOnHit* desol2 = Module<DesolatorOnHit>(2, [](DesolatorOnHit& m) { m.DamagePercentage = 0.5f; });
    Fear* fear = Module<Fear>(1, [](Fear& m) { m.Duration = 2; });
    Fear* fear2 = Module<Fear>(2, [](Fear& m) { m.Duration = 3; });
    SlowOnHit* slow = Module<SlowOnHit>(1, [](SlowOnHit& m) {
        m.Duration = 2;
        m.SlowPercentage = 0.3f;
        m.AOESlowOnKillBonus = {0.1f};
    });
    // Half of its 4 s lengthens the first slow by 2 s, while its share of 0.5 must not appear in
    // the text.
    SlowOnHit* slow2 = Module<SlowOnHit>(2, [](SlowOnHit& m) {
        m.Duration = 4;
        m.SlowPercentage = 0.5f;
    });
    StunOnHit* stun = Module<StunOnHit>(1, [](StunOnHit& m) {
        m.Duration = 1;
        m.AOEStunOnKillBonus = {0.25f};
    });
    // Adds 1.5 * 0.5 = 0.75 s as a copy, listed apart from the 0.25 of the splash stun.
    StunOnHit* stun2 = Module<StunOnHit>(2, [](StunOnHit& m) { m.Duration = 1.5f; });
    KnockBackOnHit* knock = Module<KnockBackOnHit>(1);
    Infest* infest = Module<Infest>(1);
    // Counts as a copy of the module in the slot before it. After the AOEBurn it adds half of the
    // damage share, 0.25, and the whole add-on cost again, 0.1 + 0.1 = 0.2. After a DamageUp it
    // acts as a second DamageUp.
    Mirror* mirror = Module<Mirror>(1);
    AOEUp* aoeUp = Module<AOEUp>(2);
    DamageUp* damageUp = Module<DamageUp>(1);
    DamageHeatUp* heat = Module<DamageHeatUp>(1);
    // Next to Fear it adds a note line and leaves the duration shown at 2.
    LevelUp* lu = Module<LevelUp>(1, [](LevelUp& m) { m.LevelUpVal = 1; });
    EnergyOnKill* onKill = Module<EnergyOnKill>(1);
    Overkill* overkill = Module<Overkill>(2);
    AOESlowOnKill* splashSlow = Module<AOESlowOnKill>(1);
    AOEStunOnKill* splashStun = Module<AOEStunOnKill>(1);
};

// A value line holds the key, the module's own number and then ":amount|Class" for each
// contributor in slot order, so the bonuses are listed and not summed. Lines that start with "|"
// are notes naming a pair of classes. A section with nothing to say still leaves its line break,
// so the blank lines are part of the comparison.
TEST_F(OnHitText, DescriptionsInBothNumberForms) {
    struct Case {
        const char* what;
        ModuleSet set;
        // The slot of the module whose text is compared. One case uses 1, with a Burn in the slot
        // before, to show that earlier neighbours are noted too.
        int index;
        std::string point; // in a culture with a decimal point
        std::string comma; // in one with a decimal comma
    };
    // Repeated neighbours are noted once: two EnergyOnHit give the AOEBurn a single line, and so
    // does the same PercentDamage copy put into two slots.
    const Case cases[] = {
        {"AOEBurn alone", {pool}, 0,
         "AOEBurn\nCreationChance:0.25\nDuration:3\nDamagePercentage:0.5\nPoolAOE:2\n\n\nAddOnCost:0.1",
         "AOEBurn\nCreationChance:0,25\nDuration:3\nDamagePercentage:0,5\nPoolAOE:2\n\n\nAddOnCost:0,1"},
        {"AOEBurn with a mirror after it: a copy", {pool, mirror}, 0,
         "AOEBurn\nCreationChance:0.25\nDuration:3\nDamagePercentage:0.5:0.25|Mirror\nPoolAOE:2\n\n\nAddOnCost:0.2",
         "AOEBurn\nCreationChance:0,25\nDuration:3\nDamagePercentage:0,5:0,25|Mirror\nPoolAOE:2\n\n\nAddOnCost:0,2"},
        {"the lower slot calculates; the second adds only its damage share", {pool, pool2}, 0,
         "AOEBurn\nCreationChance:0.25\nDuration:3\nDamagePercentage:0.5:0.375|AOEBurn\nPoolAOE:2\n\n\nAddOnCost:0.1",
         "AOEBurn\nCreationChance:0,25\nDuration:3\nDamagePercentage:0,5:0,375|AOEBurn\nPoolAOE:2\n\n\nAddOnCost:0,1"},
        {"AOEBurn partners", {pool, aoeUp, damageUp, heat}, 0,
         "AOEBurn\nCreationChance:0.25\nDuration:3\nDamagePercentage:0.5:0.25|DamageUp:0.125|DamageHeatUp\n"
         "PoolAOE:2:0.75|AOEUp\n\n\nAddOnCost:0.1",
         "AOEBurn\nCreationChance:0,25\nDuration:3\nDamagePercentage:0,5:0,25|DamageUp:0,125|DamageHeatUp\n"
         "PoolAOE:2:0,75|AOEUp\n\n\nAddOnCost:0,1"},
        {"AOEBurn with two EnergyOnHit and a PercentDamage: one note each", {pool, energy, percent, energy2}, 0,
         "AOEBurn\nCreationChance:0.25\nDuration:3\nDamagePercentage:0.5\nPoolAOE:2\n\n"
         "|AOEBurn|EnergyOnHit\n|AOEBurn|PercentDamage\nAddOnCost:0.1",
         "AOEBurn\nCreationChance:0,25\nDuration:3\nDamagePercentage:0,5\nPoolAOE:2\n\n"
         "|AOEBurn|EnergyOnHit\n|AOEBurn|PercentDamage\nAddOnCost:0,1"},
        {"AOEBurn notes the other families' members in slot order", {burn, pool, slow, onKill}, 1,
         "AOEBurn\nCreationChance:0.25\nDuration:3\nDamagePercentage:0.5\nPoolAOE:2\n\n"
         "|AOEBurn|Burn\n|AOEBurn|SlowOnHit\n|AOEBurn|EnergyOnKill\nAddOnCost:0.1",
         "AOEBurn\nCreationChance:0,25\nDuration:3\nDamagePercentage:0,5\nPoolAOE:2\n\n"
         "|AOEBurn|Burn\n|AOEBurn|SlowOnHit\n|AOEBurn|EnergyOnKill\nAddOnCost:0,1"},
        {"EnergyOnHit with a copy and both kill partners", {energy, energy2, onKill, overkill}, 0,
         "EnergyOnHit\nEnergyIncrease:0.5:0.125|EnergyOnHit:0.25|EnergyOnKill:0.5|Overkill\n\n\n",
         "EnergyOnHit\nEnergyIncrease:0,5:0,125|EnergyOnHit:0,25|EnergyOnKill:0,5|Overkill\n\n\n"},
        {"PercentDamage: copies note once, the partner adds, EnergyOnHit noted",
         {percent, percent2, damageUp, percent2, energy}, 0,
         "PercentDamage\nBasePercent:0.1:0.05|DamageUp\n\n|PercentDamage|PercentDamage\n|PercentDamage|EnergyOnHit\n",
         "PercentDamage\nBasePercent:0,1:0,05|DamageUp\n\n|PercentDamage|PercentDamage\n|PercentDamage|EnergyOnHit\n"},
        {"Burn with partners, a copy and an on-kill note", {burn, damageUp, heat, burn2, onKill}, 0,
         "Burn\nDamagePercentage:0.2:0.05|DamageUp:0.25|DamageHeatUp:0.125|Burn\n\n|Burn|EnergyOnKill\n",
         "Burn\nDamagePercentage:0,2:0,05|DamageUp:0,25|DamageHeatUp:0,125|Burn\n\n|Burn|EnergyOnKill\n"},
        {"DesolatorOnHit writes its reduction under its own key", {desol, desol2, damageUp}, 0,
         "DesolatorOnHit\nDesolatorOnHit:0.1:0.25|DesolatorOnHit:0.05|DamageUp\nDuration:5\n\n\nAddOnCost:0.2",
         "DesolatorOnHit\nDesolatorOnHit:0,1:0,25|DesolatorOnHit:0,05|DamageUp\nDuration:5\n\n\nAddOnCost:0,2"},
        {"Fear copies lengthen it", {fear, fear2}, 0, "Fear\nDuration:2:1.5|Fear\n\n\n", "Fear\nDuration:2:1,5|Fear\n\n\n"},
        {"SlowOnHit: a copy lengthens, the splash slow deepens", {slow, slow2, splashSlow}, 0,
         "SlowOnHit\nDuration:2:2|SlowOnHit\nSlowPercentage:0.3:0.1|AOESlowOnKill\n\n\n",
         "SlowOnHit\nDuration:2:2|SlowOnHit\nSlowPercentage:0,3:0,1|AOESlowOnKill\n\n\n"},
        {"SlowOnHit with a copy: no contributor on the share", {slow, slow2}, 0,
         "SlowOnHit\nDuration:2:2|SlowOnHit\nSlowPercentage:0.3\n\n\n", "SlowOnHit\nDuration:2:2|SlowOnHit\nSlowPercentage:0,3\n\n\n"},
        {"StunOnHit with a mirror after it", {stun, mirror}, 0, "StunOnHit\nDuration:1:0.5|Mirror\n\n\n",
         "StunOnHit\nDuration:1:0,5|Mirror\n\n\n"},
        {"StunOnHit with a copy and the splash stun", {stun, stun2, splashStun}, 0,
         "StunOnHit\nDuration:1:0.75|StunOnHit:0.25|AOEStunOnKill\n\n\n",
         "StunOnHit\nDuration:1:0,75|StunOnHit:0,25|AOEStunOnKill\n\n\n"},
        {"a level raiser on a buff module", {fear, lu}, 0, "Fear\nDuration:2\n|LevelUp|LevelUp\n\n",
         "Fear\nDuration:2\n|LevelUp|LevelUp\n\n"},
        {"KnockBackOnHit: its class line only", {knock, pool}, 0, "KnockBackOnHit\n", "KnockBackOnHit\n"},
        {"Infest: its class line only", {infest, burn}, 0, "Infest\n", "Infest\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The culture holds until the closing brace, so this scope has ended before the next
            // one begins.
            engine::CultureScope culture(engine::Culture::Invariant());
            EXPECT_EQ(Text(c.set, c.index), c.point);
        }
        {
            // German writes a decimal comma. The text has to be built anew under this culture; one
            // kept from the first call would still have points and fail.
            engine::CultureScope culture("de");
            EXPECT_EQ(Text(c.set, c.index), c.comma);
        }
    }
}

// Results are compared by position, so the order counts: relations follow the slots, with the
// module that was asked first in the pair and its partner second.
TEST_F(OnHitText, RelationsNameThePartnerAndTheSign) {
    using R = std::vector<ModuleRelation>;
    auto rel = [](std::type_index first, std::type_index second, bool sign) { return ModuleRelation(first, second, sign); };
    const std::type_index P = typeid(AOEBurn), E = typeid(EnergyOnHit), PD = typeid(PercentDamage), B = typeid(Burn),
                          D = typeid(DesolatorOnHit), S = typeid(SlowOnHit), ST = typeid(StunOnHit);
    struct Case {
        const char* what;
        ModuleSet set;
        int index;
        R expected;
    };
    // A mirror after the DamageUp repeats that partner's relation, so DesolatorOnHit expects two
    // that are alike. PercentDamage judges its copies by order: the first is positive and the
    // later one negative, though both slots hold the same object.
    const Case cases[] = {
        {"AOEBurn: partners positive, copies none, one relation per action partner",
         {pool, pool2, aoeUp, damageUp, heat, energy, energy2, percent},
         0,
         {rel(P, typeid(AOEUp), true), rel(P, typeid(DamageUp), true), rel(P, typeid(DamageHeatUp), true),
          rel(P, E, true), rel(P, PD, true)}},
        {"EnergyOnHit: kill partners positive, copies negative", {energy, onKill, energy2, overkill}, 0,
         {rel(E, typeid(EnergyOnKill), true), rel(E, E, false), rel(E, typeid(Overkill), true)}},
        {"PercentDamage: the first copy positive, later ones negative; EnergyOnHit none",
         {percent, percent2, energy, percent2, damageUp}, 0,
         {rel(PD, PD, true), rel(PD, PD, false), rel(PD, typeid(DamageUp), true)}},
        {"Burn", {burn, heat, burn2, onKill}, 0, {rel(B, typeid(DamageHeatUp), true), rel(B, B, false)}},
        {"DesolatorOnHit", {desol, damageUp, mirror}, 0, {rel(D, typeid(DamageUp), true), rel(D, typeid(DamageUp), true)}},
        {"Fear has none", {fear, fear2}, 0, {}},
        {"SlowOnHit: the splash slow only", {slow, slow2, splashSlow}, 0,
         {rel(S, typeid(AOESlowOnKill), true)}},
        {"StunOnHit: the splash stun only", {stun, stun2, splashStun}, 0,
         {rel(ST, typeid(AOEStunOnKill), true)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const R got = Relations(c.set, c.index);
        // A failed ASSERT leaves the test, so the loop below cannot index past the end of the
        // expected list.
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            // Adds the position in the list to a failure message, beside the name of the case.
            SCOPED_TRACE(i);
            EXPECT_TRUE(got[i].First == c.expected[i].First);
            EXPECT_TRUE(got[i].Second == c.expected[i].Second);
            EXPECT_EQ(got[i].Third, c.expected[i].Third);
        }
    }
}

TEST_F(OnHitText, UnfinishedClassesGiveNoHook) {
    EXPECT_FALSE(OnHitModule::SumEffects({knock}).Present());
    EXPECT_FALSE(OnHitBuffModule::SumEffects({infest}).Present());
    // They leave the other members of their families alone.
    EXPECT_EQ(OnHitModule::SumEffects({knock, energy, percent}).Count(), 2u);
    // Four modules but two hooks: Infest gives none, Burn gives one, and the two slows share one,
    // as the lower slot calculates for its copy.
    EXPECT_EQ(OnHitBuffModule::SumEffects({infest, burn, slow, slow2}).Count(), 2u);
}

TEST_F(OnHitText, APartnerPastTheBonusArrayIsLoggedAndAddsNothing) {
    // Level 3 asks for the third entry, while the DamageUpBonus arrays of `burn` and `desol` have
    // one each.
    DamageUp* farPartner = Module<DamageUp>(3);
    std::vector<std::string> desc;
    std::vector<ModuleRelation> relations;
    const auto hook = burn->CalculateEffects({burn, farPartner}, desc, relations);
    // The missing entry costs only the bonus; the burn itself still gives its hook.
    EXPECT_TRUE(static_cast<bool>(hook));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "module 'Burn_1': DamageUpBonus has no entry for DamageUp of level 3"), 1);
    // Has to hold before desc[0] is read, which is undefined on an empty vector.
    ASSERT_EQ(desc.size(), 1u);
    // The partner stays listed, with a bonus of 0, so the text still shows that it was recognised.
    EXPECT_NE(desc[0].find("DamagePercentage:0.2:0|DamageUp"), std::string::npos) << desc[0];
    ASSERT_NO_THROW((void)desol->CalculateEffects({desol, farPartner}, desc, relations));
    // The log still holds the burn's message, so the search text includes the module's name to
    // count only this one.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "module 'DesolatorOnHit_1': DamageUpBonus"), 1);
}

} // namespace
