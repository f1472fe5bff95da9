// The tower-side special modules on a tower: charge while idle, damage bought
// with the bank's energy, income over time and the self switch-off.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/ModuleBattleKit.h"
#include "battle/FSMAI.h"
#include "battle/ModuleAttacker.h"
#include "engine/loop/Time.h"
#include "modules/Charge.h"
#include "modules/DamageFromEnergy.h"
#include "modules/Income.h"
#include "modules/SelfDestruct.h"

using namespace game;
using Strings = std::vector<std::string>;

namespace {

class TowerSide : public module_battle::ModuleBattle {
protected:
    void SetUp() override {
        ModuleBattle::SetUp();
        basis.BaseDamage = 100;
        basis.BaseDmgInc = {1, 1, 1, 2}; // 100 at levels 1 and 2, 200 at level 3
    }

    // The callback runs last, so a test may replace the default level and stack share. The fixture
    // keeps the module alive, as the tower's prototype refers to it by plain pointer.
    template <class T> T* Own(const std::function<void(T&)>& set) {
        owned_.push_back(std::make_unique<T>());
        T* m = static_cast<T*>(owned_.back().get());
        m->level = 1;
        m->SelfStackPercent = 0.5f;
        set(*m);
        return m;
    }

    // A tower whose AI is missing or of another kind counts as not switched off.
    static bool Off(const tower_test::Built& b) {
        const auto* ai = dynamic_cast<const FSMAI*>(b.tower->MyAI());
        return ai && ai->GetAiState() == AIStatesEnum::TurnedOffState;
    }

private:
    std::vector<std::unique_ptr<ModulePrototype>> owned_;
};

// --- Charge -------------------------------------------------------------------------------------

TEST_F(TowerSide, ChargeBuildsUpWhileIdleAndTheNextShotCarriesIt) {
    Charge* charge = Own<Charge>([](Charge& m) {
        m.MaxDamage = 1;
        m.MaxStacks = 4;
    });
    tower_test::Built b = TowerWith({charge});
    ASSERT_FLOAT_EQ(b.gun->Damage(), 100);
    // The waits in the table below are built around this delay.
    ASSERT_FLOAT_EQ(b.gun->AttackDelay(), 0.5f);
    // The buff and its gauge exist from installation on, before there is any charge to show.
    EXPECT_EQ(BuffsOf<Charge>(*b.tower->gameObject()), 1);
    EXPECT_EQ(fx->gauge, (Strings{"add"}));

    struct Case {
        float wait;
        float damage;
        Strings gauge;
    };
    // A step is 100 x 1 / 4 = 25 damage, or 25 percent on the gauge. Times add up over the rows:
    // charge comes at 0.02 s and 0.54 s, that is 26 physics steps apart, so the 52 steps of the
    // fourth row bring the last two.
    const Case cases[] = {
        {0.02f, 125, {"add", "25"}}, // the first step comes at the next physics step
        {0.5f, 125, {"add", "25"}},  // the next one only once a whole delay has passed
        {0.02f, 150, {"add", "25", "50"}},
        {1.04f, 200, {"add", "25", "50", "75", "100"}},
        {1.0f, 200, {"add", "25", "50", "75", "100"}}, // full
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wait);
        Step(static_cast<int>(c.wait / 0.02f + 0.5f), 0.02f);
        EXPECT_FLOAT_EQ(b.gun->Damage(), c.damage);
        EXPECT_EQ(fx->gauge, c.gauge);
    }

    // A real shot carries the charge, which goes out with it.
    unitStats.SetStats(3, 1000, 7, ModelEnum::Default, nullptr, ArmorType::NORMAL, 0);
    UnitTarget* unit = TakeOutUnit()->GetComponent<UnitTarget>();
    std::vector<float> hp;
    // Health is read inside the callback to catch the state right after the first hit, before
    // later shots lower it further.
    unit->AddTakeDamageEvent({engine::DelegateKey{this, "hit"}, [&](int, DamageType) { hp.push_back(unit->HP()); }});
    // The bound of 2000 steps, 40 s of game time, turns a shot that never lands into a failure
    // instead of an endless loop.
    for (int i = 0; i < 2000 && hp.empty(); ++i) Step(1, 0.02f);
    ASSERT_FALSE(hp.empty());
    // 1000 health less the fully charged 200; the unit's armor is 0.
    EXPECT_FLOAT_EQ(hp.front(), 800);
    EXPECT_EQ(fx->gauge.back(), "0");
    // The exact value depends on how long the shot flew, as charging may already have begun again.
    EXPECT_LT(b.gun->Damage(), 200) << "charging starts over from the plain damage";
}

TEST_F(TowerSide, ALevelChangeStartsTheChargeOverFromTheNewDamage) {
    Charge* charge = Own<Charge>([](Charge& m) {
        m.MaxDamage = 1;
        m.MaxStacks = 4;
    });
    tower_test::Built b = TowerWith({charge});
    // 0.6 s covers the charges at 0.02 s and 0.54 s, hence 150.
    Step(30, 0.02f);
    ASSERT_FLOAT_EQ(b.gun->Damage(), 150);
    fx->gauge.clear();
    b.tower->SetLevel(3);
    EXPECT_EQ(fx->gauge, (Strings{"remove", "add"})) << "the replaced charge takes its gauge, the new one shows 0";
    EXPECT_EQ(BuffsOf<Charge>(*b.tower->gameObject()), 1);
    EXPECT_FLOAT_EQ(b.gun->Damage(), 200);
    Step(1, 0.02f);
    EXPECT_FLOAT_EQ(b.gun->Damage(), 250) << "a step of the new level's damage / 4";
}

TEST_F(TowerSide, ATowerWithoutAGunGetsTheChargeButNoGauge) {
    tower_test::Built b = TowerWith({});
    // The gun has to go before the installer runs, so the effect is installed by hand on a tower
    // built without modules.
    engine::DestroyImmediate(b.gun);
    Charge::Installer(std::make_shared<ChargeEffect>(ChargeEffect{1, 4}))(b.tower);
    EXPECT_EQ(BuffsOf<Charge>(*b.tower->gameObject()), 1);
    EXPECT_TRUE(fx->gauge.empty());
}

// --- DamageFromEnergy ---------------------------------------------------------------------------

TEST_F(TowerSide, DamageFromEnergyIsOnTheGunWhileTheBankCanPayAndEachShotPays) {
    DamageFromEnergy* dfe = Own<DamageFromEnergy>([](DamageFromEnergy& m) {
        m.DamageFromEnergyPercentage = 0.5f;
        m.DamageCost = 0.1f; // 100 x 0.5 x 0.1: 5 energy per shot for 50 damage
    });
    bank->_energy = 100;
    tower_test::Built b = TowerWith({dfe});
    std::vector<float> notices;
    b.tower->AddAddEnergy({engine::DelegateKey{this, "notice"}, [&](float v) { notices.push_back(v); }});
    // Set again so that the table starts from exactly 100, whatever building the tower did to the
    // bank.
    bank->_energy = 100;

    struct Case {
        const char* what;
        std::function<void()> act;
        float bank;
        float damage;
    };
    // The rows share one bank, and the bonus is on while it holds at least the 5 energy of a shot.
    // Paying from 7 leaves 2, which takes the bonus off, and 2 + 10 = 12 brings it back. Writing
    // `_energy` directly does not notify the buff, so the last row needs a physics step before the
    // gun follows.
    const Case cases[] = {
        {"paid in at installation", [] {}, 100, 150},
        {"a shot pays and the bonus returns", [&] { AttackStart(b); }, 95, 150},
        {"the last payment the bank can make", [&] { bank->_energy = 7; AttackStart(b); }, 2, 100},
        {"a short bank pays nothing", [&] { AttackStart(b); }, 2, 100},
        {"income brings the bonus back at once", [&] { bank->AddEnergy(10); }, 12, 150},
        {"spending elsewhere takes it off at once", [&] { bank->SpendEnergy(10); }, 2, 100},
        {"a physics step sees the bank again", [&] { bank->_energy = 50; Step(1, 0.02f); }, 50, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        EXPECT_FLOAT_EQ(bank->_energy, c.bank);
        EXPECT_FLOAT_EQ(b.gun->Damage(), c.damage);
    }
    // Only the two paid shots are announced on the tower; the unpaid shot and the bank's own
    // income and spending are not.
    EXPECT_EQ(notices, (std::vector<float>{-5, -5}));
}

TEST_F(TowerSide, DamageFromEnergyChargesAtLeastOnePerShotAndLeavesWithTheLevel) {
    DamageFromEnergy* dfe = Own<DamageFromEnergy>([](DamageFromEnergy& m) {
        m.DamageFromEnergyPercentage = 0.005f;
        m.DamageCost = 0.1f; // 0.05 energy, charged as 1
    });
    bank->_energy = 10;
    tower_test::Built b = TowerWith({dfe});
    bank->_energy = 10;
    // 100 x 0.005 adds half a point of damage.
    EXPECT_FLOAT_EQ(b.gun->Damage(), 100.5f);
    AttackStart(b);
    EXPECT_FLOAT_EQ(bank->_energy, 9);
    // The next level replaces the buff: one set of handlers, the bonus on the new damage.
    b.tower->SetLevel(3);
    EXPECT_EQ(BuffsOf<DamageFromEnergy>(*b.tower->gameObject()), 1);
    EXPECT_FLOAT_EQ(b.gun->Damage(), 201);
    AttackStart(b);
    // A handler left from the replaced buff would have charged a second unit and brought the bank
    // to 7.
    EXPECT_FLOAT_EQ(bank->_energy, 8) << "cost 200 x 0.005 x 0.1 raised to 1, paid once";
}

// --- Income -------------------------------------------------------------------------------------

TEST_F(TowerSide, IncomeEarnsEnergyPerSecondFromThePriceOfTheLastLevelUp) {
    Income* income = Own<Income>([](Income& m) {
        m.IncomeVal = 0.02f;
        m.AddOnCost = 0.1f;
    });
    tower_test::Built b = TowerWith({income});
    // Level 2 was reached by the level-up of base price 50: 0.1 x 50 x 0.02 = 0.1 energy a second.
    const float bankBefore = bank->_energy;
    // 250 steps are 5 s at 0.1 energy a second. Less than a whole unit stays on the tower.
    Step(250, 0.02f);
    EXPECT_NEAR(b.tower->Energy(), 0.5f, 1e-3);
    EXPECT_FLOAT_EQ(bank->_energy, bankBefore);
    // After 11 s in total 1.1 energy has been earned: 1 goes to the bank and 0.1 remains on the
    // tower.
    Step(300, 0.02f);
    EXPECT_FLOAT_EQ(bank->_energy, bankBefore + 1) << "whole units go to the bank";
    EXPECT_NEAR(b.tower->Energy(), 0.1f, 1e-3);
}

// --- SelfDestruct -------------------------------------------------------------------------------

TEST_F(TowerSide, SelfSwitchOffPaysTheRefundShareAndSoulsAndSwitchesBackOn) {
    tower_test::Built b = TowerWith({});
    // Filling the effect by hand fixes the refund share and soul count without any partner
    // modules.
    auto effect = std::make_shared<SelfDestructEffect>();
    effect->DisableChance = 1;
    effect->actualDisableDurationK = 2; // 2 attack delays: 1 s
    effect->ActualEnergyOnKillBonus = 0.5f;
    effect->LivesUpOnKillCount = 2;
    SelfDestruct::Installer(effect)(b.tower);
    int* souls = Count<>(GameEvents::ADD_EXTRA_SOUL);
    const float bankBefore = bank->_energy;
    const int refund = b.tower->GetSpendEnergy();
    // A refund of 0 would let the share check below pass without testing anything.
    ASSERT_GT(refund, 0);
    ASSERT_FALSE(Off(b));

    AttackStart(b);
    EXPECT_TRUE(Off(b));
    EXPECT_EQ(*souls, 2);
    // The refund may be split, with whole units in the bank and the fraction on the tower, so both
    // are summed.
    EXPECT_NEAR(bank->_energy - bankBefore + b.tower->Energy(), 0.5f * refund, 1e-3);
    EXPECT_EQ(fx->shortDisables, 1);
    const engine::Vector3 at = b.tower->transform()->position();
    EXPECT_EQ(fx->disableEnd, at);
    EXPECT_EQ(fx->disableStart, at + engine::Vector3::up() * 100);
    Buff* shutDown = b.tower->gameObject()->GetComponents<Buff>().back();
    EXPECT_EQ(shutDown->BuffType, BuffTypeOf<SelfDestruct>());
    EXPECT_EQ(shutDown->MyTag, BuffTag::Control);
    EXPECT_FLOAT_EQ(shutDown->Duration, 1);

    // The first shut-down runs from 0 s to 1 s and the second from 0.5 s to 1.5 s. The checks at
    // 1.1 s and 1.6 s each fall just after one of these ends.
    Step(25, 0.02f);
    AttackStart(b); // a second shut-down, a buff of its own
    EXPECT_EQ(BuffsOf<SelfDestruct>(*b.tower->gameObject()), 2);
    int switchedOn = 0;
    // Counts changes to any state but the switched-off one, which also catches a tower that came
    // on briefly and went off again.
    b.tower->MyAI()->AddStateChangedEvent({engine::DelegateKey{this, "on"}, [&](AIStatesEnum, AIStatesEnum now) {
                                               if (now != AIStatesEnum::TurnedOffState) ++switchedOn;
                                           }});
    Step(30, 0.02f);
    EXPECT_EQ(BuffsOf<SelfDestruct>(*b.tower->gameObject()), 1);
    EXPECT_TRUE(Off(b));
    EXPECT_EQ(switchedOn, 0) << "the end of the first does not switch on a tower the second still holds";
    Step(25, 0.02f);
    EXPECT_EQ(BuffsOf<SelfDestruct>(*b.tower->gameObject()), 0);
    EXPECT_FALSE(Off(b));
}

TEST_F(TowerSide, ALevelChangeEndsTheShutDownAndASaleKeepsTheTowerOff) {
    // 10 attack delays of 0.5 s make 5 s, far longer than the test steps, so no shut-down here
    // ends by its own timer.
    SelfDestruct* sd = Own<SelfDestruct>([](SelfDestruct& m) {
        m.DisableChance = 1;
        m.DisableDurationK = 10;
    });
    tower_test::Built b = TowerWith({sd});
    const size_t levelHandlers = b.tower->OnLevelUpEvent.Count();
    AttackStart(b);
    ASSERT_TRUE(Off(b));
    EXPECT_EQ(fx->shortDisables, 1);
    b.tower->SetLevel(3);
    EXPECT_EQ(BuffsOf<SelfDestruct>(*b.tower->gameObject()), 0);
    EXPECT_FALSE(Off(b));
    EXPECT_EQ(b.tower->OnLevelUpEvent.Count(), levelHandlers) << "the ended shut-down leaves no level handler";

    // Works again at level 3, which shows that the module was installed anew after the level
    // change.
    AttackStart(b);
    ASSERT_TRUE(Off(b));
    b.tower->SellTower(45);
    Step(2, 0.02f);
    EXPECT_EQ(BuffsOf<SelfDestruct>(*b.tower->gameObject()), 0);
    // The sale removes the buff, but unlike a level change it must not wake a tower that is on its
    // way out.
    EXPECT_TRUE(Off(b));
}

TEST_F(TowerSide, NoShutDownWithoutTheChance) {
    SelfDestruct* sd = Own<SelfDestruct>([](SelfDestruct& m) { m.DisableDurationK = 10; });
    tower_test::Built b = TowerWith({sd});
    // The chance is drawn per attack, so repeating it makes a wrongly applied chance likely to
    // show.
    for (int i = 0; i < 20; ++i) AttackStart(b);
    EXPECT_EQ(BuffsOf<SelfDestruct>(*b.tower->gameObject()), 0);
    EXPECT_FALSE(Off(b));
}

TEST_F(TowerSide, DisableForTimeSwitchesTheTowerOffForItsGameSeconds) {
    tower_test::Built b = TowerWith({});
    // The tower is off before any step runs, so the routine's part up to its first wait is carried
    // out at once.
    b.tower->StartRoutine(SelfDestruct::DisableForTime(b.tower, 1));
    EXPECT_TRUE(Off(b));
    // The checks at 0.9 s and 1.1 s enclose the requested second with some room for step rounding.
    Step(45, 0.02f);
    EXPECT_TRUE(Off(b));
    Step(10, 0.02f);
    EXPECT_FALSE(Off(b));
}

} // namespace
