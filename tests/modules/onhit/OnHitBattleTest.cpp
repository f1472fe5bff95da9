// The on-hit modules on units of the tower test level: energy by share of
// health, percentage damage once per life, and the burning pools.
#include <gtest/gtest.h>

#include <vector>

#include "BattleKit.h"
#include "OnHitPartners.h"
#include "battle/UnitBase.h"
#include "modules/DamageUp.h"
#include "modules/EnergyOnHit.h"
#include "modules/PercentDamage.h"

using namespace game;
using onhit_test::OnHitBattle;

namespace {

class OnHitModules : public OnHitBattle {
protected:
    EnergyOnHit* energy = Module<EnergyOnHit>(1, [](EnergyOnHit& m) {
        m.EnergyIncrease = 0.5f;
        m.EnergyOnKillBonus = {0.25f};
    });
    EnergyOnHit* energy2 = Module<EnergyOnHit>(2, [](EnergyOnHit& m) { m.EnergyIncrease = 0.25f; });
    onhit_test::EnergyOnKill* onKill = Module<onhit_test::EnergyOnKill>(1);
    PercentDamage* percent = Module<PercentDamage>(1, [](PercentDamage& m) {
        m.BasePercent = 0.1f;
        m.DamageUpBonus = {0.1f};
        m.EnergyOnHitModifier = 1;
    });
    PercentDamage* percent2 = Module<PercentDamage>(2, [](PercentDamage& m) { m.BasePercent = 0.3f; });
    DamageUp* damageUp = Module<DamageUp>(1);
};

TEST_F(OnHitModules, EnergyPaysForTheShareOfHealthTheHitTakes) {
    struct Case {
        const char* what;
        ModuleSet set;
        float maxHp, hpLeft, damage;
        float paid;
    };
    // The kill reward of the test units is 7.
    const Case cases[] = {
        {"a hit beyond the health left pays for what was left", {energy}, 400, 100, 150, 0.5f / 400 * 7 * 100},
        {"a smaller hit pays for itself", {energy}, 400, 400, 40, 0.5f / 400 * 7 * 40},
        {"a copy and a kill partner raise the share", {energy, energy2, onKill}, 400, 400, 40,
         (0.5f + 0.125f + 0.25f) / 400 * 7 * 40},
        {"a unit at 0 pays nothing", {energy}, 400, 0, 150, 0},
        {"a negative hit pays nothing", {energy}, 400, 400, -10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UnitBase* u = Unit(c.maxHp);
        Part(u)->SetHP(c.hpLeft);
        tower->SetEnergy(0);
        NoteBank();
        OnHit(c.set, u, c.damage, 2); // the modifier plays no part
        EXPECT_FLOAT_EQ(EnergyMade(), c.paid);
        EXPECT_FLOAT_EQ(Part(u)->HP(), c.hpLeft) << "energy only: the hook deals no damage";
        Kill(u);
    }
}

TEST_F(OnHitModules, EnergyAboveOneGoesToTheBankAndTheFractionStays) {
    UnitBase* u = Unit(100);
    tower->SetEnergy(0);
    NoteBank();
    OnHit({energy}, u, 100); // 0.5 / 100 x 7 x 100 = 3.5
    EXPECT_FLOAT_EQ(tower->Energy(), 0.5f);
    EXPECT_FLOAT_EQ(EnergyMade(), 3.5f);
}

TEST_F(OnHitModules, PercentDamageHitsOncePerLifeFromTheFirstTowerToLandIt) {
    struct Case {
        const char* what;
        ModuleSet set;
        float modifier;
        float dealt; // to a unit at 300 of 1000
    };
    const Case cases[] = {
        {"a share of the current health", {percent}, 1, 30},
        {"the hit's modifier scales it", {percent}, 2, 60},
        {"a second copy takes the share of the maximum health", {percent, percent2}, 1, 100},
        {"a DamageUp partner raises the share", {percent, damageUp}, 1, 60},
    };
    TowerBase* second = Build().tower;
    Step(1, kStep);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UnitBase* u = Unit(1000);
        Part(u)->SetHP(300);
        OnHit(c.set, u, 500, c.modifier);
        EXPECT_FLOAT_EQ(Part(u)->HP(), 300 - c.dealt);
        OnHit(c.set, u, 500, c.modifier);
        OnHit(c.set, u, 500, c.modifier, second);
        EXPECT_FLOAT_EQ(Part(u)->HP(), 300 - c.dealt) << "once per life, whichever tower hits";
        Kill(u);
    }
}

TEST_F(OnHitModules, APooledUnitTakesPercentDamageAgainInItsNextLife) {
    UnitBase* u = Unit(1000);
    OnHit({percent}, u, 0);
    EXPECT_FLOAT_EQ(Part(u)->HP(), 900);
    Kill(u);
    UnitBase* again = Unit(1000);
    ASSERT_EQ(again, u) << "the pool hands out the same unit";
    EXPECT_FLOAT_EQ(Part(again)->HP(), 1000);
    OnHit({percent}, again, 0);
    EXPECT_FLOAT_EQ(Part(again)->HP(), 900);
}

TEST_F(OnHitModules, PercentDamagePaysItsEnergyPartnerForTheDamageItDealt) {
    UnitBase* u = Unit(1000);
    tower->SetEnergy(0);
    NoteBank();
    // The percent hook alone pays through its own EnergyOnHit partner, with its modifier.
    std::vector<std::string> desc;
    std::vector<ModuleRelation> relations;
    auto hook = percent->CalculateEffects({percent, energy}, desc, relations);
    hook(tower, Part(u), 0, 1);
    // 100 dealt (10 % of 1000); the partner pays 0.5 / 1000 x 7 x min(100, HP after the hit).
    EXPECT_FLOAT_EQ(Part(u)->HP(), 900);
    EXPECT_FLOAT_EQ(EnergyMade(), 0.5f / 1000 * 7 * 100);
}

} // namespace
