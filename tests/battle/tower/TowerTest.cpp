// The tower entity on the tower test level: shooting a walking unit to death,
// levels and their costs, the stats a level pours into the gun, module energy,
// and the sale with its delay.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/UnitTarget.h"
#include "engine/loop/Time.h"
#include "engine/nav/NavMeshObstacle.h"
#include "level/TowerClick.h"
#include "battle/tower/TowerKit.h"

using namespace game;
using namespace tower_test;

namespace {

// Takes a tower through its life on the test level: placing, the first frame, level-ups, shots at
// a walking unit, module energy and the sale. A test first sets the shared basis or bonus values,
// then calls Build, and mostly Appear, which runs one frame and ends the spawn through the view.
// The tower reaches those values by pointer through the prototype and the database, so they have
// to be in place before Build. Results are read from the tower, its gun, the energy bank and
// counting handlers. The table tests that build per row destroy the tower and step a frame before
// the next row uses the same spot.
class TowerTest : public TowerScene {};

// The unit has 100 health and the gun deals 25, so the fourth hit kills it: 75, 50, 25, 0. The
// basis attack speed of 200 gives the 0.5 s reload that the gaps between the hits are checked
// against.
TEST_F(TowerTest, ShootsAWalkingUnitToDeathEveryReload) {
    Built b = Build();
    Appear(b);
    ASSERT_NE(b.gun, nullptr);
    ASSERT_FLOAT_EQ(b.gun->Damage(), 25);
    ASSERT_FLOAT_EQ(b.gun->AttackDelay(), 0.5f);

    UnitBase* u = TakeOutUnit();
    auto* target = u->GetComponent<UnitTarget>();
    std::vector<double> hits;
    std::vector<float> hp;
    // The health is read inside the handler, and the first recorded value is 75, so the event has
    // to come after the damage is taken off.
    target->AddTakeDamageEvent({engine::DelegateKey{this, "hit"}, [&](int, DamageType) {
                                    hits.push_back(engine::Time::timeAsDouble());
                                    hp.push_back(target->HP());
                                }});
    int* dieStarts = Count<IBaseInfo*>(GameEvents::ObjectDieStart);
    // Read after the tower is built and has taken level one, so the difference at the end holds
    // what the fight alone brought in.
    const float energyBefore = bank->_energy;
    const float dt = 1.0f / 64; // exact in binary, so frame times are exact sums
    // The bound of 1000 frames is about 15.6 s. A tower that does not shoot ends the loop and
    // fails the size check below instead of hanging the test.
    for (int i = 0; i < 1000 && hits.size() < 4; ++i) Step(1, dt);
    // 100 frames of 1/64 s are about 1.56 s, more than three reloads, so a gun still firing at the
    // dead unit would have time for a fifth hit.
    Step(100, dt); // nothing more after the kill

    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hp, (std::vector<float>{75, 50, 25, 0}));
    // The first hit lands in the physics step in which the unit enters the ring; the reload from
    // it ends at the first frame 0.5 s later, and every later hit comes exactly 0.5 s after the last.
    EXPECT_GE(hits[1] - hits[0], 0.5);
    // The first hit can fall before the frame's own time, so this one gap may be longer than the
    // reload, though by less than a frame.
    EXPECT_LT(hits[1] - hits[0], 0.5 + dt);
    // Exact equality works because 0.5 s is 32 whole frames of 1/64 s; with a step such as 0.02
    // the comparison would need a tolerance.
    EXPECT_EQ(hits[2] - hits[1], 0.5);
    EXPECT_EQ(hits[3] - hits[2], 0.5);
    EXPECT_EQ(*dieStarts, 1);
    EXPECT_EQ(target->LastAttacker.get(), b.gun);
    EXPECT_FLOAT_EQ(bank->_energy, energyBefore + 7); // the kill pays the unit's energy
}

// The cost list is {100, 50, 70}. Entry 0 is counted as spent as soon as the tower is built, while
// the level is still 0. The first frame raises the level to 1 without adding to the cost and makes
// entry 1, 50, the price of the next level.
TEST_F(TowerTest, LevelOneIsTakenAtTheFirstFrameWithItsCostsAndTheBuildingIsAnnounced) {
    // Counting starts before Build because the announcement is made inside it; a listener added
    // afterwards would miss it.
    int* builds = Count<TowerBase*>(GameEvents::TowerBuild);
    Built b = Build();
    EXPECT_EQ(*builds, 1);
    EXPECT_EQ(b.tower->BuildCost, 100);
    EXPECT_EQ(b.tower->BaseTotalCost, 100);
    EXPECT_EQ(b.tower->SpendEnergyTotal(), 100);
    EXPECT_EQ(b.tower->MyLevel, 0);
    int levelUps = 0;
    // Added between Build and the first frame, so that taking level one is counted as a level-up
    // too.
    b.tower->OnLevelUpEvent.Add({engine::DelegateKey{this, "lv"}, [&](TowerBase*) { ++levelUps; }});
    Appear(b);
    EXPECT_EQ(b.tower->MyLevel, 1);
    EXPECT_EQ(levelUps, 1);
    EXPECT_EQ(b.tower->LevelUpCost, 50);
    EXPECT_EQ(b.tower->BaseLevelUpCost, 50);
    EXPECT_FLOAT_EQ(b.tower->BaseDamage, 25);
    EXPECT_FLOAT_EQ(b.tower->baseRange, 3);
    EXPECT_FLOAT_EQ(b.gun->MaxRange(), 3);
    EXPECT_FLOAT_EQ(b.tower->RangeOfView(), 3);
    EXPECT_TRUE(b.tower->isSpawned);
    EXPECT_TRUE(b.tower->col->enabled());
}

// A level-up costs the entry of the cost list at the current level: 50 from level 1 to 2, then 70
// from level 2 to 3. The price has to be covered in full, and 49 is refused where 50 is enough. At
// level 3 the next cost is 0 and further calls change nothing.
TEST_F(TowerTest, LevelUpPaysTheNextLevelAndRefusesWithoutEnergyOrPastTheLast) {
    struct Case {
        const char* name;
        float energy;
        int levelUps;      // LevelUp calls
        int level;         // afterwards
        int spent;         // _spendEnergy
        int baseTotal;     // BaseTotalCost
        int nextCost;      // LevelUpCost
        float energyLeft;
        int levelEvents;   // OnLevelUpEvent raises in the tower's life
        int spentEvents;   // "EnergySpent"
    };
    // Spent energy includes the 100 of the building, so one level-up gives 150 and two give 220.
    // The level events include level one, so they are one more than the paid level-ups. Starting
    // with 500, two level-ups leave 500 - 50 - 70 = 380.
    const Case cases[] = {
        {"one level-up", 60, 1, 2, 150, 150, 70, 10, 2, 1},
        {"exactly the cost", 50, 1, 2, 150, 150, 70, 0, 2, 1},
        {"short of energy", 49, 1, 1, 100, 100, 50, 49, 1, 0},
        {"to the last level", 500, 2, 3, 220, 220, 0, 380, 3, 2},
        {"past the last level", 500, 5, 3, 220, 220, 0, 380, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Built b = Build();
        int events = 0;
        b.tower->OnLevelUpEvent.Add({engine::DelegateKey{this, "lv"}, [&](TowerBase*) { ++events; }});
        Appear(b);
        // Registered after Appear, and the log is cleared here as well, so that level one stays
        // out of both counts and they cover the LevelUp calls below.
        int* spent = Count<int>(GameEvents::EnergySpent);
        log.Clear();
        bank->_energy = c.energy;
        // The last row calls five times from level 1: two calls succeed and the other three have
        // to leave level, energy and events as they are.
        for (int i = 0; i < c.levelUps; ++i) b.tower->LevelUp();
        EXPECT_EQ(b.tower->MyLevel, c.level);
        EXPECT_EQ(b.tower->SpendEnergyTotal(), c.spent);
        EXPECT_EQ(b.tower->BaseTotalCost, c.baseTotal);
        EXPECT_EQ(b.tower->LevelUpCost, c.nextCost);
        EXPECT_FLOAT_EQ(bank->_energy, c.energyLeft);
        EXPECT_EQ(events, c.levelEvents);
        EXPECT_EQ(*spent, c.spentEvents);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "LevelUpIngameEvent"), c.spentEvents); // the analytics hook
        // The damage factors {1, 1, 2, 3} are indexed by level: level 2 gives 25 x 2 = 50 and
        // level 3 gives 75.
        EXPECT_FLOAT_EQ(b.gun->Damage(), 25 * basis.BaseDmgInc[static_cast<size_t>(c.level)]);
        EXPECT_EQ(b.tower->IsMaxLevel(), c.level == 3);
        // The preview at the last level is the last level itself.
        const TowerStats next = b.tower->GetNextTowerStats();
        // The index is held at 3, the last entry of the factor list. At level 2 the preview is 75,
        // and at level 3 it is still 75.
        EXPECT_FLOAT_EQ(next.Damage, 25 * basis.BaseDmgInc[static_cast<size_t>(std::min(c.level + 1, 3))]);
        engine::Destroy(b.tower->gameObject());
        Step(1, 0.02f);
    }
}

// A spot bonus multiplies one stat by 1 plus its share and leaves the other two as they were. The
// tower's base values and the gun's live values have to agree after the first frame; a buff set on
// the gun later shows in the preview on top of the level factor.
TEST_F(TowerTest, TheSpotBonusGrowsItsStatAndThePreviewShowsTheBuffsActingNow) {
    struct Case {
        CurrentDropAreaBonus bonus;
        float damage, atkSpeed, range;
    };
    // The shares are 0.5 for damage, 0.25 for attack speed and 0.2 for range: 25 x 1.5 = 37.5, 200
    // x 1.25 = 250 and 3 x 1.2 = 3.6.
    const Case cases[] = {
        {CurrentDropAreaBonus::None, 25, 200, 3},
        {CurrentDropAreaBonus::Damage, 37.5f, 200, 3},
        {CurrentDropAreaBonus::Speed, 25, 250, 3},
        {CurrentDropAreaBonus::Range, 25, 200, 3.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.bonus));
        Built b = Build(c.bonus);
        Appear(b);
        EXPECT_FLOAT_EQ(b.gun->Damage(), c.damage);
        EXPECT_FLOAT_EQ(b.tower->BaseDamage, c.damage);
        EXPECT_FLOAT_EQ(b.gun->AttackSpeed(), c.atkSpeed);
        EXPECT_FLOAT_EQ(b.tower->BaseAttackSpeed, c.atkSpeed);
        EXPECT_FLOAT_EQ(b.gun->MaxRange(), c.range);
        EXPECT_FLOAT_EQ(b.tower->baseRange, c.range);
        // A buff doubling the gun's damage shows in the next level's preview.
        b.gun->SetDamage(b.gun->Damage() * 2);
        const TowerStats next = b.tower->GetNextTowerStats();
        // One 2 is the buff, the other is the damage factor of level 2. With no bonus that is 25 x
        // 2 x 2 = 100, with the damage bonus 37.5 x 4 = 150.
        EXPECT_FLOAT_EQ(next.Damage, 2 * 2 * c.damage);
        // The range factors are all 1 and the buff touched damage alone, so the preview keeps the
        // present range, bonus included.
        EXPECT_FLOAT_EQ(next.Range, c.range);
        engine::Destroy(b.tower->gameObject());
        Step(1, 0.02f);
    }
}

// 10 x (1 + 0.2) = 12, on the tower and on the gun. Both inputs are set before Build, which hands
// the tower the prototype and the bonus.
TEST_F(TowerTest, RangeSpotOfTwentyPercentMakesRangeTenTwelve) {
    spotBonus.RangeBonus = 0.2f;
    basis.BaseRange = 10;
    Built b = Build(CurrentDropAreaBonus::Range);
    Appear(b);
    EXPECT_FLOAT_EQ(b.tower->baseRange, 12);
    EXPECT_FLOAT_EQ(b.gun->MaxRange(), 12);
}

// Energy strictly above 1 is split: the whole units go to the bank and the fraction stays in the
// tower. Exactly 1 is kept as it is, as a full gauge.
TEST_F(TowerTest, ModuleEnergyAboveOneGoesToTheBankInWholeUnits) {
    auto* fx = Make("Effects")->AddComponent<GaugeRecorder>();
    struct Case {
        float set;
        float left;
        std::vector<float> gauge;
        float paid; // energy added to the bank
    };
    // Setting 2.5 pays 2 and keeps 0.5, with the gauge first emptied and then shown at 0.5.
    // Setting 3 leaves no fraction, so the gauge is emptied and not drawn again. Setting 0 makes
    // no gauge call at all.
    const Case cases[] = {
        {2.5f, 0.5f, {0, 0.5f}, 2},
        {1.0f, 1.0f, {1.0f}, 0},
        {0, 0, {}, 0},
        {3.0f, 0, {0}, 3},
    };
    Built b = Build();
    Appear(b);
    std::vector<float> popUps;
    b.tower->AddAddEnergy({engine::DelegateKey{this, "pop"}, [&](float v) { popUps.push_back(v); }});
    // The rows run on one tower, so a row starts with the energy that the row before it left. The
    // records are cleared and the bank is read again per row for that reason.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        fx->shown.clear();
        popUps.clear();
        const float before = bank->_energy;
        b.tower->SetEnergy(c.set);
        EXPECT_FLOAT_EQ(b.tower->Energy(), c.left);
        EXPECT_EQ(fx->shown, c.gauge);
        EXPECT_FLOAT_EQ(bank->_energy - before, c.paid);
        // The event carries the amount paid to the bank and is not raised when nothing is paid.
        EXPECT_EQ(popUps, c.paid > 0 ? std::vector<float>{c.paid} : std::vector<float>{});
    }
}

// The refund is the invested energy times the share, cut down to a whole number and not rounded:
// 101 x 0.7 = 70.7 gives 70, and 101 x 0.8 = 80.8 gives 80.
TEST_F(TowerTest, TheSaleRefundIsTheTruncatedShareOfTheInvestedEnergy) {
    struct Case {
        int firstCost;
        float share;
        int refund;
    };
    // The first row is sensitive to precision. 0.7f is slightly below 0.7, and 100 x 0.7f rounds
    // to exactly 70 in float, but stays just under 70 in double, where truncation would give 69.
    const Case cases[] = {{100, 0.7f, 70}, {101, 0.7f, 70}, {99, 0.7f, 69}, {101, 0.8f, 80}, {0, 0.7f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstCost);
        basis.BaseLevelUpCost[0] = c.firstCost;
        // Appear is not called, so the invested energy is the first cost alone.
        Built b = Build();
        b.tower->sellPersent = c.share;
        EXPECT_EQ(b.tower->GetSpendEnergy(), c.refund);
        engine::Destroy(b.tower->gameObject());
        Step(1, 0.02f);
    }
}

// A sale has two parts. The refund, the events and the switching off of the tower happen inside
// the SellTower call; the removal of the object and the freeing of the spot wait for the 45 s
// delay.
TEST_F(TowerTest, ASoldTowerStopsAtOnceAndKeepsItsSpotBlockedForTheDelay) {
    auto* fx = Make("Effects")->AddComponent<GaugeRecorder>();
    Built b = Build();
    Appear(b);
    auto* obstacle = spot->GetComponent<engine::NavMeshObstacle>();
    ASSERT_TRUE(obstacle->enabled() && obstacle->carving());
    UnitBase* u = TakeOutUnit();
    auto* target = u->GetComponent<UnitTarget>();
    int hits = 0;
    target->AddTakeDamageEvent({engine::DelegateKey{this, "hit"}, [&](int, DamageType) { ++hits; }});
    // Waits up to 16 s for the first shot, so that the tower is known to be firing at this unit
    // when it is sold.
    for (int i = 0; i < 800 && hits == 0; ++i) Step(1, 0.02f);
    ASSERT_EQ(hits, 1);

    int* pathChecks = Count<>(GameEvents::BUILD_TOWER_IN_PATH);
    int* clicks = Count<TowerBase*>(GameEvents::TowerClick);
    int sold = 0;
    float sellDelay = 0;
    b.tower->AddSellAction({engine::DelegateKey{this, "sell"}, [&](float d) { sellDelay = d; ++sold; }});
    int dieStarts = 0;
    b.tower->AddDieStartEvent({engine::DelegateKey{this, "die"}, [&](IBaseControl*) { ++dieStarts; }});
    int* busDeaths = Count<IBaseInfo*>(GameEvents::ObjectDieStart);
    const float before = bank->_energy;
    // Fetched before the sale because GetComponent no longer finds it afterwards, and the late tap
    // below still needs the pointer.
    TowerClick* click = b.tower->GetComponent<TowerClick>();
    ASSERT_NE(click, nullptr);
    // What the tower panel does.
    b.tower->SellTower(45);
    Messenger<TowerBase*>::Broadcast(GameEvents::TowerSale, b.tower, MessengerMode::DONT_REQUIRE_LISTENER);
    EXPECT_FLOAT_EQ(bank->_energy - before, 70);
    EXPECT_EQ(sold, 1);
    EXPECT_FLOAT_EQ(sellDelay, 45);
    // The tower's own death-start event is raised, while the broadcast that the test counts next
    // stays silent.
    EXPECT_EQ(dieStarts, 1);
    EXPECT_EQ(*busDeaths, 0); // a sale is no death on the bus
    EXPECT_FALSE(b.tower->isSpawned);
    EXPECT_FALSE(b.tower->col->enabled());
    EXPECT_EQ(fx->removed, 1); // the energy gauge goes at the sale
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "SellTowerEvent"), 1);
    // The tap handler goes: a tap during the rest of the frame selects nothing either.
    EXPECT_EQ(b.tower->GetComponent<TowerClick>(), nullptr);
    click->OnClick();
    EXPECT_EQ(*clicks, 0);
    Step(1, 0.02f);
    EXPECT_EQ(b.tower->GetComponent<TowerClick>(), nullptr);

    // A Ref turns false when its object is destroyed, so the test can ask about the tower after it
    // has gone; a raw pointer could not be asked.
    engine::Ref<engine::GameObject> towerObject = b.tower->gameObject();
    const double soldAt = engine::Time::timeAsDouble();
    // Ends 0.1 s short of the delay, so in the whole loop the tower must still stand and block the
    // spot. The three steps after it carry the time past 45 s.
    while (engine::Time::timeAsDouble() < soldAt + 44.9) {
        Step(1, 0.1f);
        ASSERT_TRUE(towerObject) << "gone early";
        ASSERT_FALSE(spot->Availiable());
        ASSERT_TRUE(spot->Busy());
        ASSERT_TRUE(obstacle->enabled());
    }
    EXPECT_EQ(hits, 1) << "no shot after the sale, though the unit walked on through the range";
    EXPECT_EQ(*pathChecks, 0);
    Step(3, 0.1f);
    EXPECT_FALSE(towerObject);
    EXPECT_TRUE(spot->Availiable());
    EXPECT_FALSE(spot->Busy());
    EXPECT_FALSE(obstacle->enabled());
    EXPECT_FALSE(obstacle->carving());
    // The path check is broadcast when the spot is freed, not at the sale: the count was still 0
    // after the loop.
    EXPECT_EQ(*pathChecks, 1);
    EXPECT_EQ(fx->removed, 2); // and again when the object goes
}

// The sale comes while the tower is still appearing. Two later signals, the end of the spawn and
// the AI being turned on, would normally make a tower active, and neither may do so here.
TEST_F(TowerTest, ASoldTowerIsNotSwitchedOnAgainBySpawnEndOrItsAI) {
    Built b = Build();
    Step(1, 0.02f); // first frame: level 1, spawning
    b.tower->SellTower(45);
    b.view->SpawnEnd(); // the appearance ends after the sale
    EXPECT_FALSE(b.tower->isSpawned);
    b.tower->MyAI()->SetTurnedOn(true); // as a disable buff's end does
    UnitBase* u = TakeOutUnit();
    int hits = 0;
    u->GetComponent<UnitTarget>()->AddTakeDamageEvent(
        {engine::DelegateKey{this, "hit"}, [&](int, DamageType) { ++hits; }});
    // 500 frames of 0.02 s are 10 s, well inside the 45 s delay, so the tower object still exists
    // and could fire if it had been switched on.
    Step(500, 0.02f);
    EXPECT_EQ(hits, 0);
    // Stronger than the hit count: not even an attack start reached the view, so no shot was begun
    // and lost on its way.
    EXPECT_TRUE(b.view->shots.empty());
}

} // namespace
