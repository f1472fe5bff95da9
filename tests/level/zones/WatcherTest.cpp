// The watcher zone: the enemy units inside it in order of entry, and a report
// after every change, on the walk test level.
#include <gtest/gtest.h>

#include <vector>

#include "battle/StatRecords.h"
#include "engine/physics/BoxCollider.h"
#include "level/Watcher.h"
#include "level/zones/LevelUnitsFixture.h"

using namespace game;

namespace {

// Where the zone waits without a unit in it. The units stand near x -6 and z 0, about 30 away, so
// a move here empties the zone.
const engine::Vector3 kAway{0, 0, 30};

class WatcherTest : public testing_support::LevelUnitsFixture {
protected:
    void SetUp() override {
        LoadLevel("TestLevelWalk");
        zone = Make("Zone");
        zone->transform().SetPosition(kAway);
        box = zone->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = {2, 4, 2};
        watcher = zone->AddComponent<Watcher>();
        // The watcher calls this after a change. A copy of the list is stored, not a reference,
        // because the list goes on changing and the tests compare its state at the time of each
        // report.
        watcher->AddUnitsUpdated({engine::DelegateKey{this, "report"}, [this](Watcher* w) {
                                      EXPECT_EQ(w, watcher);
                                      reports.push_back(Listed());
                                  }});
        Step(1);
    }

    // Raw pointers in the watcher's own order, so that a test can compare them with the units it
    // took out.
    std::vector<IBaseControl*> Listed() const {
        std::vector<IBaseControl*> out;
        for (const auto& u : watcher->units) out.push_back(u.get());
        return out;
    }

    engine::GameObject* zone = nullptr;
    engine::BoxCollider* box = nullptr;
    Watcher* watcher = nullptr;
    std::vector<std::vector<IBaseControl*>> reports;
};

TEST_F(WatcherTest, ListsUnitsInOrderOfEntryAndReportsEachEntryAndLeaving) {
    UnitBase* a = TakeOut({-6, 0, 0});
    UnitBase* b = TakeOut({-6, 0, 2});
    // Place and depth are set before a single step, so physics sees both changes at once. A depth
    // of 1 covers z -0.5 to 0.5: the unit at z 0 is in, the one at z 2 is not.
    zone->transform().SetPosition({-6, 0, 0});
    box->size = {2, 4, 1};
    Step(2);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], (std::vector<IBaseControl*>{a}));

    // Now z -3 to 3, which takes in the second unit as well. The first is not reported anew; the
    // newcomer is added behind it.
    box->size = {2, 4, 6};
    Step(2);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1], (std::vector<IBaseControl*>{a, b}));

    // The depth is still 6, so the box covers z 1 to 7: the unit at z 0 drops out and the one at z
    // 2 stays.
    MoveTo(zone, {-6, 0, 4});
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[2], (std::vector<IBaseControl*>{b}));
    MoveTo(zone, kAway);
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_TRUE(reports[3].empty());
    EXPECT_TRUE(watcher->units.empty());
}

TEST_F(WatcherTest, AUnitDyingInsideIsDroppedAtItsDeathStartAndReportedOnce) {
    UnitBase* a = TakeOut({-6, 0, 0});
    UnitBase* b = TakeOut({-6, 0, 1});
    // The box is 2 deep, so around z 0.5 it covers -0.5 to 1.5 and holds both units.
    MoveTo(zone, {-6, 0, 0.5f});
    ASSERT_EQ(Listed(), (std::vector<IBaseControl*>{a, b}));
    // The reports of the two entries are dropped, so the counts below start with the death.
    reports.clear();

    Kill(a);
    // No step lies between the kill and this check: the watcher has to drop the unit during the
    // call itself, not at the next physics step.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], (std::vector<IBaseControl*>{b}));
    // Its collider goes with its death; nothing more is heard of it, in this life or the next.
    EndDeath(a);
    MoveTo(zone, kAway);
    // One report more, for the living unit that left. A second one for the dead unit would make it
    // three.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_TRUE(reports[1].empty());
}

TEST_F(WatcherTest, ATowerIsNeverListedButItsDeathAndLeavingAreReported) {
    UnitBase* tower = TakeOut({-6, 0, 0});
    // The pool hands out enemy units, so this one is turned into a tower before the zone reaches
    // it.
    tower->Init(BaseStats{}, ObjectType::TOWER, "Tower");
    MoveTo(zone, {-6, 0, 0});
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(watcher->units.empty());

    MoveTo(zone, kAway);
    // Leaving is reported although the entry was not and the list did not change, so a listener
    // must expect a report with the same list as before.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].empty());

    MoveTo(zone, {-6, 0, 0});
    Kill(tower);
    // Still one more than before the zone came back: the second entry was silent too, and the new
    // report is that of the death.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_TRUE(reports[1].empty());
}

TEST_F(WatcherTest, ASwitchedOffZoneForgetsItsUnitsAndListsThemOnceWhenOnAgain) {
    UnitBase* a = TakeOut({-6, 0, 0});
    MoveTo(zone, {-6, 0, 0});
    ASSERT_EQ(Listed(), (std::vector<IBaseControl*>{a}));

    box->SetEnabled(false);
    // The stop takes effect in the physics step, so the list is read after it.
    Step(2);
    EXPECT_TRUE(watcher->units.empty());
    // Off and on again within one frame: the fresh entry does not list it twice.
    box->SetEnabled(true);
    Step(2);
    // No step between the two calls, so physics may see no gap at all. In either case the unit
    // must be listed exactly once.
    box->SetEnabled(false);
    box->SetEnabled(true);
    Step(2);
    EXPECT_EQ(Listed(), (std::vector<IBaseControl*>{a}));

    // A unit that went away while the zone was off is not kept.
    box->SetEnabled(false);
    Step(1);
    // Set directly while the collider is off, so the zone is already elsewhere when it is switched
    // on and the unit gets no ordinary leaving.
    zone->transform().SetPosition(kAway);
    box->SetEnabled(true);
    Step(2);
    EXPECT_TRUE(watcher->units.empty());
}

TEST_F(WatcherTest, IsInsideTellsPointsOfTheZoneVolume) {
    EXPECT_TRUE(watcher->IsInside(kAway));
    // The box of 2, 4, 2 reaches 1, 2 and 1 from its centre. This point is just within all three
    // limits; the next one, 1.2 along x, is outside.
    EXPECT_TRUE(watcher->IsInside(kAway + engine::Vector3{0.9f, 1.9f, -0.9f}));
    EXPECT_FALSE(watcher->IsInside(kAway + engine::Vector3{1.2f, 0, 0}));
    EXPECT_TRUE(watcher->GetEnemies().empty());
    EXPECT_TRUE(watcher->GetAllies().empty());
}

} // namespace
