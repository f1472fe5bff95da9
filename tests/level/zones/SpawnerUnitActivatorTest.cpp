// The activator zone: units become attackable when they enter it and
// untouchable for good when they leave it on their way to the exit.
#include <gtest/gtest.h>

#include "battle/Buff.h"
#include "battle/ITarget.h"
#include "engine/physics/BoxCollider.h"
#include "level/SpawnerUnitActivator.h"
#include "level/zones/LevelUnitsFixture.h"

using namespace game;

namespace {

// Parking place for the zone, far from the units near {-6, 0, 0}: a box 2 deep covers z 29 to 31
// there, so bringing the zone back here ends the overlap with a unit that stands still.
const engine::Vector3 kAway{0, 0, 30};

class SpawnerUnitActivatorTest : public testing_support::LevelUnitsFixture {
protected:
    void SetUp() override {
        LoadLevel("TestLevelWalk");
        zone = Make("Activator");
        zone->transform().SetPosition(kAway);
        auto* box = zone->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = {2, 4, 2};
        activator = zone->AddComponent<SpawnerUnitActivator>();
        Step(1);
    }
    // Counts the immortality buffs this zone gave. Tag and type must both match, so an immortality
    // added under another type leaves the count at 0.
    static int ImmortalityBuffs(UnitBase* u) {
        int n = 0;
        for (Buff* b : u->GetComponents<Buff>())
            if (b->MyTag == BuffTag::Immortality && b->BuffType == BuffTypeOf<SpawnerUnitActivator>()) ++n;
        return n;
    }

    engine::GameObject* zone = nullptr;
    SpawnerUnitActivator* activator = nullptr;
};

// The cases share one zone but take a unit each. The zone goes over the unit and away again, and
// what the unit is after that depends on its exit flag.
TEST_F(SpawnerUnitActivatorTest, EnteringMakesAUnitAttackableAndLeavingDecidesByItsHeading) {
    struct Case {
        const char* name;
        bool headingForExitWhenLeaving;
        bool attackableAfterLeaving;
        int shields;
    };
    const Case cases[] = {
        {"leaves towards the core", false, true, 0},
        {"leaves towards the exit", true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnitBase* u = TakeOut({-6, 0, 0});
        ASSERT_FALSE(u->myTarget()->EnabledToAttack());
        MoveTo(zone, {-6, 0, 0});
        EXPECT_TRUE(u->myTarget()->EnabledToAttack());
        // Set while the unit is inside, so that the entry is over and the flag can show its effect
        // only in the leaving.
        if (c.headingForExitWhenLeaving) u->SetIsExitMove(true);
        u->StopMovement();
        MoveTo(zone, kAway);
        EXPECT_EQ(u->myTarget()->EnabledToAttack(), c.attackableAfterLeaving);
        EXPECT_EQ(ImmortalityBuffs(u), c.shields);
        // The next case puts its unit on the same point, so this one has to be off the field
        // first.
        Kill(u);
        EndDeath(u);
    }
}

TEST_F(SpawnerUnitActivatorTest, TheShieldsEndDoesNotMakeTheUnitAttackableAgain) {
    UnitBase* u = TakeOut({-6, 0, 0});
    MoveTo(zone, {-6, 0, 0});
    u->SetIsExitMove(true);
    u->StopMovement();
    MoveTo(zone, kAway);
    ASSERT_EQ(ImmortalityBuffs(u), 1);
    // The shield lasts about 100 s, so 101 s in steps of 0.1 s run just past its end.
    StepSeconds(101, 0.1f);
    EXPECT_EQ(ImmortalityBuffs(u), 0);
    EXPECT_FALSE(u->myTarget()->EnabledToAttack());
}

TEST_F(SpawnerUnitActivatorTest, AnExistingImmortalityIsExtendedInsteadOfStacked) {
    UnitBase* u = TakeOut({-6, 0, 0});
    // This unit does not enter the zone, so it is made attackable by hand; the false at the end is
    // then the work of AddShield.
    u->myTarget()->SetEnabledToAttack(true);
    // Registered under the type of int, not the activator's. A count of 0 below therefore means
    // that AddShield added no buff of its own and lengthened this one.
    Buff* other = Buff::AddBuff(static_cast<Base*>(u), nullptr, BuffTypeOf<int>(), 5, 1, BuffTag::Immortality, false, false);
    ASSERT_NE(other, nullptr);
    u->SetIsExitMove(true);
    activator->AddShield(u);
    EXPECT_EQ(ImmortalityBuffs(u), 0);
    EXPECT_GE(other->Duration, 100.0f);
    EXPECT_FALSE(u->myTarget()->EnabledToAttack());
}

TEST_F(SpawnerUnitActivatorTest, WhatIsNotAnEnemyUnitIsIgnoredAndAMissingColliderLogged) {
    auto* rock = Make("Rock");
    auto* rockBox = rock->AddComponent<engine::BoxCollider>();
    activator->Activate(rockBox, false);
    activator->Activate(rockBox, true);
    // A collider without a unit passes silently with either value of the flag; the null collider
    // is what gets logged.
    EXPECT_FALSE(log.Contains("(other == null)"));
    activator->Activate(nullptr, false);
    EXPECT_TRUE(log.Contains("(other == null)"));
}

} // namespace
