// Heat-up stacks on a tower: one per attack up to the cap, refreshing the cap's
// last stack, each ending on its own timer and taking off exactly its amount,
// also across a level change.
#include <gtest/gtest.h>

#include "support/ModuleBattleKit.h"
#include "battle/ModuleAttacker.h"
#include "modules/AttackSpeedHeatUp.h"
#include "modules/DamageHeatUp.h"
#include "modules/RangeHeatUp.h"

using namespace game;

namespace {

// Drives heat-up modules on a real test tower and reads the result back from its gun. Heat creates
// a module and sets its cap, duration and per-stack share, TowerWith builds a tower carrying it,
// and AttackStart raises the tower's attack event, which adds stacks. Game time moves only through
// Step, so attacks raised without a step between them fall at the same moment. Checks compare the
// number of buffs on the tower with the gun's value, because a stack has to show up in both.
class HeatUp : public module_battle::ModuleBattle {
protected:
    // The member pointer picks the field that receives the share, since each heat-up type names
    // that field differently.
    template <class T> T* Heat(int maxStacks, float perBuff, float duration, float T::*share) {
        auto* m = kit_.Add<T>();
        m->MaxStacks = maxStacks;
        m->Duration = duration;
        m->*share = perBuff;
        return m;
    }

private:
    // Owns the modules for the whole test. The vector may grow, but the modules stay where they
    // are on the heap, so pointers handed out earlier remain valid.
    struct Kit {
        std::vector<std::unique_ptr<ModulePrototype>> owned;
        template <class T> T* Add() {
            owned.push_back(std::make_unique<T>());
            owned.back()->level = 1;
            owned.back()->SelfStackPercent = 0.5f;
            return static_cast<T*>(owned.back().get());
        }
    } kit_;
};

TEST_F(HeatUp, EachAttackAddsAStackUpToTheCapAndTheCapsLastStackIsLengthened) {
    auto* dh = Heat<DamageHeatUp>(3, 0.1f, 1.0f, &DamageHeatUp::DamagePercentBonusPerBuff);
    tower_test::Built b = TowerWith({dh});
    const float base = b.tower->BaseDamage;
    ASSERT_FLOAT_EQ(b.gun->Damage(), base);
    struct Case {
        const char* what;
        int attacks;
        float wait; // seconds stepped after the attacks
        int stacks;
    };
    // The rows run on one tower and their times add up. Three stacks start at 0 s, and the attacks
    // at 0.5 s move the third one's end from 1 s to 1.5 s. At 1.06 s the first two are gone, and
    // at 1.56 s the third is too.
    const Case cases[] = {
        {"one attack, one stack", 1, 0, 1},
        {"three attacks reach the cap", 2, 0.5f, 3},
        {"half a second on, a fourth and fifth only lengthen the third", 2, 0, 3},
        {"the first two end on their own timers", 0, 0.56f, 1},
        {"the lengthened third ends a full duration after the fifth attack", 0, 0.5f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < c.attacks; ++i) AttackStart(b);
        // Adding 0.5 rounds to the nearest step count; plain truncation could lose a step to float
        // error.
        if (c.wait > 0) Step(static_cast<int>(c.wait / 0.02f + 0.5f), 0.02f);
        EXPECT_EQ(BuffsOf<DamageHeatUp>(*b.tower->gameObject()), c.stacks);
        EXPECT_NEAR(b.gun->Damage(), base * (1 + 0.1f * c.stacks), 1e-3);
    }
    EXPECT_FLOAT_EQ(b.gun->Damage(), base);
}

TEST_F(HeatUp, EachKindRaisesItsOwnGunValue) {
    basis.BaseRange = 20;
    struct Case {
        const char* what;
        ModulePrototype* module;
        std::function<float(const ModuleAttacker&)> value;
        std::vector<float> afterEach; // as shares of the level's value
    };
    // The duration of 5 s outlasts the case, as no time is stepped between the attacks.
    const Case cases[] = {
        {"speed stacks are shares of the level's speed",
         Heat<AttackSpeedHeatUp>(3, 0.1f, 5, &AttackSpeedHeatUp::AttackSpeedPercentBonusPerBuff),
         [](const ModuleAttacker& g) { return g.AttackSpeed(); }, {1.1f, 1.2f}},
        {"damage stacks likewise", Heat<DamageHeatUp>(3, 0.1f, 5, &DamageHeatUp::DamagePercentBonusPerBuff),
         [](const ModuleAttacker& g) { return g.Damage(); }, {1.1f, 1.2f}},
        {"range stacks compound: 20, 22, 24.2", Heat<RangeHeatUp>(3, 0.1f, 5, &RangeHeatUp::RangePercentBonusPerBuff),
         [](const ModuleAttacker& g) { return g.MaxRange(); }, {1.1f, 1.21f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tower_test::Built b = TowerWith({c.module});
        const float level = c.value(*b.gun);
        for (float share : c.afterEach) {
            AttackStart(b);
            EXPECT_NEAR(c.value(*b.gun), level * share, 1e-3);
        }
        b.tower->SellTower(0);
        Step(2, 0.02f);
    }
}

TEST_F(HeatUp, AStackMadeBeforeALevelChangeAddsItsOldAmountAgainAndTakesOffThatAmount) {
    auto* dh = Heat<DamageHeatUp>(3, 0.1f, 1.0f, &DamageHeatUp::DamagePercentBonusPerBuff);
    tower_test::Built b = TowerWith({dh});
    const float oldAmount = b.tower->BaseDamage * 0.1f;
    const size_t handlers = b.tower->OnLevelUpEvent.Count();
    AttackStart(b);
    EXPECT_EQ(b.tower->OnLevelUpEvent.Count(), handlers + 1);
    b.tower->SetLevel(3);
    const float newBase = b.tower->BaseDamage;
    // If both levels had the same damage, the old amount and a new stack's amount would be equal
    // and the sums below would prove nothing.
    ASSERT_NE(newBase, oldAmount * 10);
    EXPECT_NEAR(b.gun->Damage(), newBase + oldAmount, 1e-3);
    // A second subscription left by the level change would make one attack add two stacks.
    EXPECT_EQ(b.tower->OnAttackTower.Count(), 1u) << "the installer ran again once";
    AttackStart(b); // a stack of the new level
    EXPECT_NEAR(b.gun->Damage(), newBase + oldAmount + newBase * 0.1f, 1e-3);
    Step(60, 0.02f);
    EXPECT_FLOAT_EQ(b.gun->Damage(), newBase);
    EXPECT_EQ(b.tower->OnLevelUpEvent.Count(), handlers) << "ended stacks leave no level handler behind";
}

TEST_F(HeatUp, ACapOfZeroAllowsOneStackAndNeverRefreshesIt) {
    auto* dh = Heat<DamageHeatUp>(0, 0.1f, 1.0f, &DamageHeatUp::DamagePercentBonusPerBuff);
    tower_test::Built b = TowerWith({dh});
    AttackStart(b);
    // Half a second in, a refresh would move the stack's end to 1.5 s. The check after 51 steps,
    // at 1.02 s, tells the two apart.
    Step(25, 0.02f);
    AttackStart(b);
    EXPECT_EQ(BuffsOf<DamageHeatUp>(*b.tower->gameObject()), 1);
    Step(26, 0.02f); // the first stack's second ends; it was not lengthened
    EXPECT_EQ(BuffsOf<DamageHeatUp>(*b.tower->gameObject()), 0);
    EXPECT_FLOAT_EQ(b.gun->Damage(), b.tower->BaseDamage);
}

TEST_F(HeatUp, TheTowerUsesTheValuesOfItsOwnCalculation) {
    auto* dh = Heat<DamageHeatUp>(1, 0.1f, 5, &DamageHeatUp::DamagePercentBonusPerBuff);
    auto* copy = Heat<DamageHeatUp>(4, 0.1f, 5, &DamageHeatUp::DamagePercentBonusPerBuff);
    tower_test::Built b = TowerWith({dh});
    // A description of another set holding the same asset (a cap of 3) changes nothing here.
    std::vector<std::string> desc;
    // The cap of 3 comes from 1 + 4 x 0.5, the copy's stacks times SelfStackPercent.
    std::vector<ModuleRelation> rel;
    (void)dh->CalculateEffects({dh, copy}, desc, rel);
    // Three attacks would show three buffs if that cap had reached the tower.
    for (int i = 0; i < 3; ++i) AttackStart(b);
    EXPECT_EQ(BuffsOf<DamageHeatUp>(*b.tower->gameObject()), 1);
}

} // namespace
