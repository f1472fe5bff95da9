// On-kill modules: values and texts within a set (copies, partners, mirrors),
// the unfinished class, and the souls a kill gives.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <typeindex>
#include <vector>

#include "support/ModuleBattleKit.h"
#include "engine/util/Random.h"
#include "modules/EnergyOnHit.h"
#include "modules/EnergyOnKill.h"
#include "modules/LevelUp.h"
#include "modules/LivesUpOnKill.h"
#include "modules/Mirror.h"
#include "modules/Overkill.h"
#include "modules/RaiseDead.h"

using namespace game;
using module_battle::Enemy;

namespace {

// Fixture with one or two assets per class, so a set can hold a module alone or beside a copy of
// its class. The unequal values make each bonus recognisable in a text or a payout. Assets that
// leave SelfStackPercent alone stack at 0.5, which gives bonuses such as 0.4 x 0.5 = 0.2.
class OnKill : public module_battle::KillBattle {
protected:
    EnergyOnKill* eok = Module<EnergyOnKill>(1, [](EnergyOnKill& m) {
        m.EnergyIncrease = 0.25f;
        m.AddOnCost = 0.1f;
        // Indexed by the partner's level less one: the level-1 EnergyOnHit below gives 0.05, not
        // 0.1.
        m.EnergyOnHitBonus = {0.05f, 0.1f};
    });
    // A copy whose own SelfStackPercent differs: only the first entry's counts.
    EnergyOnKill* eok2 = Module<EnergyOnKill>(2, [](EnergyOnKill& m) {
        m.EnergyIncrease = 0.4f;
        // With eok2 in front the bonus is 0.25 x 1 = 0.25; behind eok its 0.4 counts at eok's 0.5.
        m.SelfStackPercent = 1;
    });
    Overkill* ok = Module<Overkill>(1, [](Overkill& m) {
        m.EnergyIncrease = 1;
        m.AddOnCost = 0.2f;
    });
    Overkill* ok2 = Module<Overkill>(2, [](Overkill& m) { m.EnergyIncrease = 0.5f; });
    LivesUpOnKill* lu = Module<LivesUpOnKill>(1, [](LivesUpOnKill& m) { m.LivesPerKill = 1.25f; });
    LivesUpOnKill* lu2 = Module<LivesUpOnKill>(2, [](LivesUpOnKill& m) { m.LivesPerKill = 0.5f; });
    RaiseDead* rd = Module<RaiseDead>(1);
    Mirror* mirror = Module<Mirror>(1);
    LevelUp* up = Module<LevelUp>(1, [](LevelUp& m) { m.LevelUpVal = 1; });
    EnergyOnHit* eoh = Module<EnergyOnHit>(1, [](EnergyOnHit& m) {
        m.EnergyIncrease = 0.5f;
        m.EnergyOnKillBonus = {0.1f, 0.2f};
    });

    template <class T> static std::string Text(const T* m, const ModuleSet& set,
                                               std::vector<ModuleRelation>* relations = nullptr) {
        std::vector<std::string> desc;
        std::vector<ModuleRelation> rel;
        m->CalculateEffects(set, desc, rel);
        if (relations) *relations = rel;
        // A count other than one comes back as a placeholder such as "<2 texts>", so a comparison
        // fails readably instead of reading past the vector.
        return desc.size() == 1 ? desc[0] : "<" + std::to_string(desc.size()) + " texts>";
    }
};

using R = std::tuple<std::type_index, std::type_index, bool>;
// The flag is false for a copy of the module's own class and true for a partner of another class.
template <class A, class B> R Rel(bool positive) { return R(typeid(A), typeid(B), positive); }
// Turns relations into tuples, which compare member by member, so a whole list can be checked in
// order.
std::vector<R> Plain(const std::vector<ModuleRelation>& rel) {
    std::vector<R> out;
    for (const auto& r : rel) out.emplace_back(r.First, r.Second, r.Third);
    return out;
}

TEST_F(OnKill, TextsShowCopiesPartnersAndMirrors) {
    struct Case {
        const char* what;
        const ModulePrototype* module;
        ModuleSet set;
        std::string text;
        std::vector<R> relations;
    };
    // A text is the class line, the effect lines, a line for level raisers, a line for notes and
    // the cost. An effect reads name:own value, followed by :bonus|source for its contributors.
    // The mirror after eok counts as a copy: 0.25 x 0.5 = 0.125. The cost in that case is
    // Overkill's 0.2, neither eok's 0.1 nor the sum 0.3.
    const std::vector<Case> cases = {
        {"EnergyOnKill alone", eok, {eok}, "EnergyOnKill\nEnergyIncrease:0.25\n\n\nAddOnCost:0.1", {}},
        {"a copy adds its value x the first entry's SelfStackPercent", eok, {eok, eok2},
         "EnergyOnKill\nEnergyIncrease:0.25:0.2|EnergyOnKill\n\n\nAddOnCost:0.1",
         {Rel<EnergyOnKill, EnergyOnKill>(false)}},
        {"the lower slot calculates", eok2, {eok2, eok},
         "EnergyOnKill\nEnergyIncrease:0.4:0.25|EnergyOnKill\n\n\nAddOnCost:0.1",
         {Rel<EnergyOnKill, EnergyOnKill>(false)}},
        {"a mirror is a copy, an Overkill a partner with its whole value", eok, {eok, mirror, ok},
         "EnergyOnKill\nEnergyIncrease:0.25:0.125|Mirror:1|Overkill\n\n\nAddOnCost:0.2",
         {Rel<EnergyOnKill, EnergyOnKill>(false), Rel<EnergyOnKill, Overkill>(true)}},
        {"for Overkill the mirror of an EnergyOnKill is a partner", ok, {eok, mirror, ok},
         "Overkill\nEnergyIncrease:1:0.25|EnergyOnKill:0.25|Mirror\n\n\nAddOnCost:0.2",
         {Rel<Overkill, EnergyOnKill>(true), Rel<Overkill, EnergyOnKill>(true)}},
        {"Overkill copies", ok, {ok, ok2}, "Overkill\nEnergyIncrease:1:0.25|Overkill\n\n\nAddOnCost:0.2",
         {Rel<Overkill, Overkill>(false)}},
        {"an EnergyOnHit partner adds this asset's bonus at its level", eok, {eok, eoh},
         "EnergyOnKill\nEnergyIncrease:0.25:0.05|EnergyOnHit\n\n\nAddOnCost:0.1", {Rel<EnergyOnKill, EnergyOnHit>(true)}},
        {"a level raiser", eok, {up, eok}, "EnergyOnKill\nEnergyIncrease:0.25\n|LevelUp|LevelUp\n\nAddOnCost:0.1", {}},
        {"LivesUpOnKill copies, no relations, no cost", lu, {lu, lu2, eok},
         "LivesUpOnKill\nLivesPerKill:1.25:0.25|LivesUpOnKill\n\n\n", {}},
        {"RaiseDead is its class line", rd, {rd, eok}, "RaiseDead\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> desc;
        std::vector<ModuleRelation> rel;
        As<OnKillModule>(c.module)->CalculateEffects(c.set, desc, rel);
        ASSERT_EQ(desc.size(), 1u);
        EXPECT_EQ(desc[0], c.text);
        EXPECT_EQ(Plain(rel), c.relations);
    }
}

TEST_F(OnKill, TheFamilyGivesOneHookPerClassAndNoneForRaiseDead) {
    EXPECT_FALSE(OnKillModule::SumEffects({rd}).Present());
    // The mirror stands in the first slot, with no module before it to copy, and a LevelUp has no
    // kill effect.
    EXPECT_FALSE(OnKillModule::SumEffects({mirror, up}).Present());
    EXPECT_TRUE(OnKillModule::SumEffects({rd, lu}).Present());
    std::vector<std::string> desc;
    std::vector<ModuleRelation> rel;
    // The result tells whether there is an effect to hook, so RaiseDead answers false although it
    // still writes a text.
    EXPECT_FALSE(rd->CalculateEffects({rd}, desc, rel));
    EXPECT_TRUE(rel.empty());
}

TEST_F(OnKill, LivesPerKillGiveTheWholePartForSureAndTheFractionAsAChance) {
    Enemy dead = MakeEnemy(0);
    struct Case {
        const char* what;
        ModuleSet set;
        int kills;
        int least, most; // souls over all kills
    };
    LivesUpOnKill* two = Module<LivesUpOnKill>(3, [](LivesUpOnKill& m) { m.LivesPerKill = 2; });
    LivesUpOnKill* none = Module<LivesUpOnKill>(4, [](LivesUpOnKill& m) { m.LivesPerKill = 0; });
    // The mean totals are 400 x 1.25 = 500, 400 x 0.5 = 200 and 400 x 1.5 = 600. The bounds lie 40
    // or 50 to each side, more than four standard deviations of the random part, which is at most
    // 10.
    const Case cases[] = {
        {"two for sure", {two}, 5, 10, 10},
        {"none", {none}, 5, 0, 0},
        {"1.25: one for sure and one more in about a quarter of kills", {lu}, 400, 400 + 60, 400 + 140},
        {"0.5: one in about half of kills", {lu2}, 400, 150, 250},
        // The modifier plays no part: a splash or critical kill gives the same souls.
        {"a copy raises the chance: 1.25 + 0.25", {lu, lu2}, 400, 400 + 150, 400 + 250},
    };
    // Seeded once for the whole table: a run repeats exactly, but a new case or another kill count
    // shifts the draws of the cases after it.
    engine::Random::InitState(17);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const OnKillHook hook = OnKillModule::SumEffects(c.set);
        *souls = 0;
        // Shares of 3 and 0.2 alternate. A modifier that scaled the souls would push the "two for
        // sure" case off its exact 10.
        for (int i = 0; i < c.kills; ++i) hook.Raise(nullptr, dead.target, i % 2 ? 0.2f : 3.0f);
        EXPECT_GE(*souls, c.least);
        EXPECT_LE(*souls, c.most);
    }
}

TEST_F(OnKill, AHookKeepsItsValuesAfterTheAssetIsCalculatedForAnotherSet) {
    Enemy dead = MakeEnemy(0);
    LivesUpOnKill* one = Module<LivesUpOnKill>(3, [](LivesUpOnKill& m) { m.LivesPerKill = 1; });
    LivesUpOnKill* three = Module<LivesUpOnKill>(4, [](LivesUpOnKill& m) {
        m.LivesPerKill = 2;
        // If the copy's own percent counted, the sum would be 1 + 2 = 3 instead of 2.
        m.SelfStackPercent = 1;
    });
    // Must be summed before the calculations below, which run on the same asset `one`. The single
    // soul at the end shows that the hook does not read the asset again.
    const OnKillHook live = OnKillModule::SumEffects({one});
    // Another tower's level, a preview or a description of a set where `one` has a copy.
    const OnKillHook other = OnKillModule::SumEffects({one, three});
    Text(one, {one, three});
    *souls = 0;
    live.Raise(nullptr, dead.target, 1);
    EXPECT_EQ(*souls, 1);
    *souls = 0;
    other.Raise(nullptr, dead.target, 1);
    EXPECT_EQ(*souls, 2); // 1 + 2 x the first entry's SelfStackPercent 0.5
}

TEST_F(OnKill, TheGunsKillPaysEnergyOnAKillToExactlyZeroOnly) {
    LivesUpOnKill* two = Module<LivesUpOnKill>(3, [](LivesUpOnKill& m) { m.LivesPerKill = 2; });
    struct Case {
        const char* what;
        ModuleSet modules;
        float hp;      // the unit's health and maximum health
        float damage;  // the gun's damage
        // Share of the hit: the unit loses damage x percentage, so 500 at 0.2 takes exactly 100.
        float percentage;
        float energy;  // paid to the tower
        int souls;
    };
    // Each class rounds its pay by itself, halves upward: 2.5 gives 3 and 4.5 gives 5. As
    // partners, EnergyOnKill has 0.25 + 1 = 1.25, so 12.5 gives 13, and Overkill has 1 + 0.25, so
    // 30 x 1.25 / 200 x 10 = 1.875 gives 2, together 15.
    const Case cases[] = {
        {"EnergyOnKill: 0.25 x 10 = 2.5 pays 3", {eok}, 100, 100, 1, 3, 0},
        {"EnergyOnKill with a small share: 0.5 pays at least 1", {eok}, 100, 500, 0.2f, 1, 0},
        {"a hit that leaves 1 health kills nothing", {eok, two}, 100, 99, 1, 0, 0},
        {"Overkill: 30 beyond 200 health x 1 / 200 x 10 = 1.5 pays 2", {ok}, 200, 230, 1, 2, 0},
        {"Overkill without excess damage pays 1", {ok}, 200, 200, 1, 1, 0},
        {"partners: 1.25 x 10 pays 13, 30 x 1.25 / 200 x 10 pays 2", {eok, ok}, 200, 230, 1, 15, 0},
        {"a copy: (0.25 + 0.4 x 0.5) x 10 = 4.5 pays 5", {eok, eok2}, 100, 100, 1, 5, 0},
        {"souls on a kill", {two}, 100, 100, 1, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tower_test::Built b = TowerWith(c.modules);
        Enemy e = MakeEnemy(0, c.hp);
        ResetEarned(b);
        *souls = 0;
        b.gun->RawAttack(c.damage, e.target, c.percentage);
        EXPECT_FLOAT_EQ(Earned(b), c.energy);
        EXPECT_EQ(*souls, c.souls);
        // A unit already dead pays nothing more.
        if (e.hp() <= 0) {
            b.gun->RawAttack(c.damage, e.target, c.percentage);
            EXPECT_FLOAT_EQ(Earned(b), c.energy);
        }
        // The cases share one spot: the tower goes, the spot is marked free, and one step lets the
        // destruction take effect before the next tower is built.
        engine::Destroy(b.tower->gameObject());
        engine::Destroy(e.go);
        spot->SetAvailiable(true);
        Step(1, 0.02f);
    }
}

} // namespace
