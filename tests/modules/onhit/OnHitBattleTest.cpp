// The on-hit modules on units of the tower test level: energy by share of
// health, percentage damage once per life, and the burning pools.
#include <gtest/gtest.h>

#include <vector>

#include "support/ModuleBattleKit.h"
#include "KillRecorder.h"
#include "battle/UnitBase.h"
#include "modules/AOEBurn.h"
#include "modules/DamageUp.h"
#include "modules/EnergyOnHit.h"
#include "modules/EnergyOnKill.h"
#include "modules/PercentDamage.h"
#include "modules/SlowOnHit.h"

using namespace game;
using module_battle::OnHitBattle;

namespace {

// The initialisers run while the fixture is constructed, so the modules exist before SetUp and the
// tests can put them into sets by pointer.
class OnHitModules : public OnHitBattle {
protected:
    EnergyOnHit* energy = Module<EnergyOnHit>(1, [](EnergyOnHit& m) {
        m.EnergyIncrease = 0.5f;
        m.EnergyOnKillBonus = {0.25f};
    });
    EnergyOnHit* energy2 = Module<EnergyOnHit>(2, [](EnergyOnHit& m) { m.EnergyIncrease = 0.25f; });
    EnergyOnKill* onKill = Module<EnergyOnKill>(1);
    PercentDamage* percent = Module<PercentDamage>(1, [](PercentDamage& m) {
        m.BasePercent = 0.1f;
        m.DamageUpBonus = {0.1f};
        m.EnergyOnHitModifier = 1;
    });
    PercentDamage* percent2 = Module<PercentDamage>(2, [](PercentDamage& m) { m.BasePercent = 0.3f; });
    DamageUp* damageUp = Module<DamageUp>(1);
};

// The pay is EnergyIncrease / MaxHp x reward x the health taken, where a hit counts for no more
// than the health left: 150 on 100 left counts as 100 and pays 0.5 / 400 x 7 x 100 = 0.875. With
// half of energy2's 0.25 and the bonus 0.25 the share becomes 0.875, so a hit of 40 pays 0.6125.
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
    // The share is 0.1 of 300 = 30, and the hit's damage of 500 plays no part. With a copy it is
    // taken from the full 1000, still at 0.1, so percent2's own 0.3 does not count; DamageUp makes
    // it 0.1 + 0.1 = 0.2 of 300 = 60.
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
        // Without the limit these two hits would take more: in the first case 27 of the remaining
        // 270, then 24.3.
        OnHit(c.set, u, 500, c.modifier);
        OnHit(c.set, u, 500, c.modifier, second);
        EXPECT_FLOAT_EQ(Part(u)->HP(), 300 - c.dealt) << "once per life, whichever tower hits";
        // Ends this life, so that a unit the pool hands out again can take the percentage damage
        // in the next case.
        Kill(u);
    }
}

TEST_F(OnHitModules, APooledUnitTakesPercentDamageAgainInItsNextLife) {
    UnitBase* u = Unit(1000);
    // The hit brings 0 damage and still costs 100 HP, so the percentage does not depend on the
    // hit's damage.
    OnHit({percent}, u, 0);
    EXPECT_FLOAT_EQ(Part(u)->HP(), 900);
    // The mark left by the percentage hit has to go with the old life; if it stayed, the last
    // check would find 1000.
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

class BurningPools : public OnHitModules {
protected:
    void SetUp() override {
        OnHitModules::SetUp();
        effects = MakeEffects();
    }
    // A unit standing still where the pool will be.
    UnitBase* Standing(float maxHp = 1000) {
        UnitBase* u = Unit(maxHp);
        Walk(u)->StopMovement();
        return u;
    }

    AOEBurn* burnPool = Module<AOEBurn>(1, [](AOEBurn& m) {
        m.CreationChance = 1;
        m.Duration = 2;
        m.DamagePercentage = 0.5f;
        m.PoolAOE = 2;
    });
    AOEBurn* never = Module<AOEBurn>(2, [](AOEBurn& m) {
        m.CreationChance = 0;
        m.Duration = 2;
        m.PoolAOE = 2;
    });
    // The slow lasts 0.1 s and the pool 2 s, so a unit still slowed after 0.5 s must have had its
    // slow renewed by the pool.
    SlowOnHit* slow = Module<SlowOnHit>(1, [](SlowOnHit& m) {
        m.Duration = 0.1f;
        m.SlowPercentage = 0.5f;
    });
    EffectsVisualManager* effects = nullptr;
};

TEST_F(BurningPools, TheChanceLeavesAPoolThatLastsItsDurationTimesTheModifier) {
    UnitBase* u = Standing();
    for (int i = 0; i < 20; ++i) OnHit({never}, u, 25);
    EXPECT_EQ(PoolsShown(), 0) << "chance 0 never leaves a pool";
    // The pool lasts 2 x 2 = 4 s, so the checks at 3.9 and 4.1 s stand on either side of its end.
    OnHit({burnPool}, u, 25, 2);
    EXPECT_EQ(PoolsShown(), 1);
    Seconds(3.9f);
    EXPECT_EQ(PoolsShown(), 1) << "twice the duration with modifier 2";
    Seconds(0.2f);
    EXPECT_EQ(PoolsShown(), 0);
}

TEST_F(BurningPools, APoolBurnsTheUnitsInsideForAShareOfTheGunsDamage) {
    UnitBase* u = Standing();
    UnitBase* far = Unit(1000);
    Walk(far)->StopMovement();
    far->transform()->SetPosition(u->transform()->position() + engine::Vector3(0, 0, 10));
    OnHit({burnPool}, u, 25);
    Seconds(1);
    EXPECT_EQ(Buffs<AOEBurn>(u), 1) << "one pool buff, refreshed every step";
    // 25 (the gun) x 0.5 per second.
    EXPECT_NEAR(Part(u)->HP(), 1000 - 12.5f, 12.5f * 2 * kStep);
    EXPECT_FLOAT_EQ(Part(far)->HP(), 1000);
    Seconds(1.1f);
    EXPECT_EQ(Buffs<AOEBurn>(u), 0) << "gone within two steps after the pool";
    const float hp = Part(u)->HP();
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(Part(u)->HP(), hp);
}

TEST_F(BurningPools, UnitsInThePoolGetTheSetsOtherHitEffects) {
    UnitBase* u = Standing();
    const float speed = Walk(u)->MoveSpeed();
    tower->SetEnergy(0);
    NoteBank();
    // Only the pool's own hook runs, so whatever else the unit takes comes through the pool.
    std::vector<std::string> desc;
    std::vector<ModuleRelation> relations;
    const auto poolHook = burnPool->CalculateEffects({burnPool, energy, percent, slow}, desc, relations);
    // The hit's damage is 0, yet the pool burns 12.5 HP per second, so the burn goes by the
    // tower's gun and not by the hit.
    poolHook(tower, Part(u), 0, 1);
    Seconds(0.5f);
    // Percentage damage once (10 % of 1000), then the burn of 12.5 per second.
    EXPECT_EQ(Buffs<PercentDamage>(u), 1);
    // About 900 - 6.25 = 893.75: the percentage damage is taken once, although the unit stays
    // inside for many steps.
    EXPECT_NEAR(Part(u)->HP(), 900 - 12.5f * 0.5f, 12.5f * 2 * kStep);
    // Renewals do not add up: a second slow on top of the first would leave a quarter of the
    // speed.
    EXPECT_FLOAT_EQ(Walk(u)->MoveSpeed(), speed * 0.5f) << "slowed, and kept slowed while inside";
    // The percentage pays 0.5 / 1000 x 7 x 100 through its partner; each burn tick pays for its own damage.
    EXPECT_NEAR(EnergyMade(), 0.35f + 0.5f / 1000 * 7 * 12.5f * 0.5f, 0.002f);
    Seconds(2);
    EXPECT_FLOAT_EQ(Walk(u)->MoveSpeed(), speed) << "the slow ends after the pool";
}

TEST_F(BurningPools, AUnitDyingInThePoolRunsTheSetsKillHooksFromThePool) {
    onhit_test::KillRecorder* killer = Module<onhit_test::KillRecorder>(1);
    UnitBase* u = Standing();
    std::vector<std::string> desc;
    std::vector<ModuleRelation> relations;
    const auto poolHook = burnPool->CalculateEffects({burnPool, killer}, desc, relations);
    poolHook(tower, Part(u), 0, 1);
    Seconds(0.2f);
    EXPECT_TRUE(killer->kills->empty());
    // The burn of 0.2 s is far from using up 1000 HP, so the recorded kill comes from the unit
    // dying while it is in the pool, not from the burn's own damage.
    u->DieMotherFuckerDie(); // whatever kills it
    Step(1, kStep);
    ASSERT_EQ(killer->kills->size(), 1u);
    EXPECT_EQ(killer->kills->front().tower, tower);
    EXPECT_EQ(killer->kills->front().target, Part(u));
    EXPECT_FLOAT_EQ(killer->kills->front().modifier, 1);
}

TEST_F(BurningPools, APoolOutlivingItsSoldTowerBurnsNothingAndEndsCleanly) {
    onhit_test::KillRecorder* killer = Module<onhit_test::KillRecorder>(1);
    UnitBase* u = Standing();
    std::vector<std::string> desc;
    std::vector<ModuleRelation> relations;
    const auto poolHook = burnPool->CalculateEffects({burnPool, killer}, desc, relations);
    poolHook(tower, Part(u), 0, 1);
    Seconds(0.3f);
    // Taken before the sale, because a Ref can still be asked once the tower is destroyed, while
    // the raw pointer must not be used any more.
    engine::Ref<TowerBase> held(tower);
    tower->SellTower(0);
    Seconds(0.1f);
    ASSERT_FALSE(held);
    const float hp = Part(u)->HP();
    // Shows that the pool did burn before the sale, so the steady HP afterwards means that it
    // stopped.
    EXPECT_LT(hp, 1000);
    UnitBase* newcomer = Standing();
    newcomer->transform()->SetPosition(u->transform()->position());
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(Part(u)->HP(), hp);
    EXPECT_FLOAT_EQ(Part(newcomer)->HP(), 1000);
    EXPECT_EQ(Buffs<AOEBurn>(newcomer), 0);
    // Only 0.9 s have passed, so the pool's 2 s are not up: the unit dies where the pool lies, but
    // with the tower gone no kill is passed on. The next 2 s carry the test past the pool's end.
    u->DieMotherFuckerDie();
    Seconds(2);
    EXPECT_TRUE(killer->kills->empty());
    EXPECT_EQ(PoolsShown(), 0);
}

// Here the tower has to spawn and fire by itself, so the scene is used directly, without the tower
// that OnHitBattle sets up.
class FiringTower : public tower_test::TowerScene {};

TEST_F(FiringTower, TheGunRunsTheLevelsHooksBeforeTheHitsDamage) {
    if (db) db->MyModules.clear();
    PercentDamage percent;
    percent.name = "PercentDamage_1";
    percent.level = 1;
    percent.BasePercent = 0.1f;
    proto->MyModes = {&percent};
    tower_test::Built b = Build();
    Appear(b);
    b.tower->LevelUp(); // the first slot works from level 2
    ASSERT_EQ(b.tower->MyLevel, 2);
    const float damage = b.gun->Damage();

    UnitBase* u = TakeOutUnit();
    auto* target = u->GetComponent<UnitTarget>();
    std::vector<float> hp;
    // Each record is the HP just after one piece of damage, so a shot that also deals percentage
    // damage leaves two. Three records are therefore two shots: 10 % of 100, the gun's damage, and
    // the gun's damage again. If the gun's damage came first, the first record would be 100 -
    // damage instead of 90.
    target->AddTakeDamageEvent({engine::DelegateKey{this, "hit"}, [&](int, DamageType) { hp.push_back(target->HP()); }});
    // 1000 steps of 0.02 s give the tower 20 s; if it never fires, the test fails at the next
    // check instead of running on.
    for (int i = 0; i < 1000 && hp.size() < 3; ++i) Step(1, 0.02f);
    ASSERT_GE(hp.size(), 3u);
    // The first hit deals 10 % of the health it found first, then its own damage; the next only their own.
    EXPECT_FLOAT_EQ(hp[0], 90);
    EXPECT_FLOAT_EQ(hp[1], 90 - damage);
    EXPECT_FLOAT_EQ(hp[2], 90 - 2 * damage);
}

} // namespace
