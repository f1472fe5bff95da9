// Speed zones over units held still on the waves test level (the zones move):
// the speed inside, the exact speed back after two overlapping zones left in
// either order, a unit dying inside, the tiles' busy look and unknown exiters.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "level/SpeedBlock.h"
#include "level/zones/LevelUnitsFixture.h"

using namespace game;

namespace {

// Slides trigger zones over a unit standing at the origin and reads its speed through IMovement
// after each move. MakeZone parks a new zone at kAway, clear of the unit, and MoveTo on the zone
// then causes the entry or the exit. A zone scales the speed on entry and takes its own share off
// again on exit; the tests step 1.1 s before they read the tiles' glow.
const engine::Vector3 kAway{0, 0, 30};

class SpeedBlockTest : public testing_support::LevelUnitsFixture {
protected:
    void SetUp() override { LoadLevel("TestLevelWaves"); }

    // The share and the effect are assigned before the single step, so the zone's first frame
    // finds both; callers read the sprite colour straight after this returns.
    SpeedBlock* MakeZone(const std::string& name, float p) {
        engine::GameObject* go = Make(name);
        go->transform().SetPosition(kAway);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = {3, 3, 3};
        auto* zone = go->AddComponent<SpeedBlock>();
        zone->speedChangePercent = p;
        engine::GameObject* tile = Make("Tile", &go->transform());
        auto* fx = tile->AddComponent<SpeedBlockVisualEffect>();
        fx->spriteList = {tile->AddComponent<engine::SpriteRenderer>()};
        engine::GameObject* glow = Make("Glow", &tile->transform());
        glow->SetActive(false);
        fx->glowList = {glow};
        zone->sbve = fx;
        Step(1);
        return zone;
    }
    static engine::GameObject* Glow(SpeedBlock* zone) { return zone->sbve->glowList[0].get(); }
    static float Speed(UnitBase* u) { return u->GetComponent<IMovement>()->MoveSpeed(); }
    static void SetSpeed(UnitBase* u, float v) { u->GetComponent<IMovement>()->SetMoveSpeed(v); }
};

TEST_F(SpeedBlockTest, AUnitInsideMovesAtTheZonesShareOfItsSpeed) {
    UnitBase* u = TakeOut({0, 0, 0});
    SetSpeed(u, 4);
    SpeedBlock* zone = MakeZone("Brake", -0.5f);
    EXPECT_EQ(zone->sbve->spriteList[0]->color, zone->sbve->breakingInactive) << "the braking look";
    MoveTo(zone->gameObject(), {0, 0, 0});
    EXPECT_FLOAT_EQ(Speed(u), 2);
    EXPECT_TRUE(zone->Tracks(u->GetComponent<IMovement>()));
    StepSeconds(1.1f);
    EXPECT_TRUE(Glow(zone)->activeSelf()) << "busy tiles";
    MoveTo(zone->gameObject(), kAway);
    EXPECT_FLOAT_EQ(Speed(u), 4);
    StepSeconds(1.1f);
    EXPECT_FALSE(Glow(zone)->activeSelf()) << "idle again";
}

// Speeds and shares for which dividing the factors out again does not give the speed back.
TEST_F(SpeedBlockTest, TwoOverlappingZonesGiveTheExactSpeedBackInEitherOrder) {
    struct Case {
        float speed, pa, pb;
        bool firstInFirstOut;
    };
    // First row: 3 * 1.1 * 0.7 = 2.31 inside both, 3 * 0.7 = 2.1 once a has left, then 3. In the
    // second row b leaves first, so 3 * 1.1 = 3.3 remains in between.
    const Case cases[] = {{3, 0.1f, -0.3f, true},  {3, 0.1f, -0.3f, false},
                          {2.5f, 0.3f, -0.2f, true}, {2.5f, 0.3f, -0.2f, false}};
    UnitBase* u = TakeOut({0, 0, 0});
    SpeedBlock* a = MakeZone("A", 0);
    SpeedBlock* b = MakeZone("B", 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.speed) + (c.firstInFirstOut ? " first in, first out" : " last in, first out"));
        a->speedChangePercent = c.pa;
        b->speedChangePercent = c.pb;
        SetSpeed(u, c.speed);
        MoveTo(a->gameObject(), {0, 0, 0});
        // Half a unit off centre, a box 3 wide spans -1 to 2 on x and still covers the unit at 0.
        MoveTo(b->gameObject(), {0.5f, 0, 0});
        EXPECT_FLOAT_EQ(Speed(u), c.speed * (1 + c.pa) * (1 + c.pb));
        MoveTo((c.firstInFirstOut ? a : b)->gameObject(), kAway);
        EXPECT_FLOAT_EQ(Speed(u), c.speed * (1 + (c.firstInFirstOut ? c.pb : c.pa)));
        MoveTo((c.firstInFirstOut ? b : a)->gameObject(), kAway);
        // The tolerance of EXPECT_FLOAT_EQ would hide a rounding error in the last bits, so this
        // compares exactly.
        EXPECT_EQ(Speed(u), c.speed) << "exactly";
    }
}

TEST_F(SpeedBlockTest, ASlowFromElsewhereWhileInsideIsKept) {
    UnitBase* u = TakeOut({0, 0, 0});
    SetSpeed(u, 4);
    SpeedBlock* zone = MakeZone("Boost", 0.5f);
    MoveTo(zone->gameObject(), {0, 0, 0});
    // Entry gives 4 * 1.5 = 6, the slow makes it 3, and leaving takes off just the boost: 3 / 1.5
    // = 2. Restoring the speed remembered at entry would give 4 and lose the slow.
    SetSpeed(u, Speed(u) * 0.5f); // a slow applied inside the zone
    MoveTo(zone->gameObject(), kAway);
    EXPECT_FLOAT_EQ(Speed(u), 2);
}

TEST_F(SpeedBlockTest, AUnitDyingInsideGetsItsSpeedBackBeforeThePool) {
    UnitBase* u = TakeOut({0, 0, 0});
    SetSpeed(u, 3);
    SpeedBlock* zone = MakeZone("Brake", -0.5f);
    MoveTo(zone->gameObject(), {0, 0, 0});
    ASSERT_FLOAT_EQ(Speed(u), 1.5f);
    StepSeconds(1.1f);
    Kill(u);
    // Read before EndDeath: the speed is back as soon as the unit dies. The read after EndDeath
    // catches a share undone twice, which would give 3 / 0.5 = 6.
    EXPECT_EQ(Speed(u), 3);
    EXPECT_EQ(zone->TrackedCount(), 0u);
    StepSeconds(1.1f);
    EXPECT_FALSE(Glow(zone)->activeSelf()) << "it was the last one inside";
    EndDeath(u);
    EXPECT_EQ(Speed(u), 3);
}

TEST_F(SpeedBlockTest, ZeroChangesNoSpeedAndUnknownExitersAreOnlyLogged) {
    UnitBase* u = TakeOut({0, 0, 0});
    SetSpeed(u, 3.3f);
    SpeedBlock* zone = MakeZone("Flat", 0);
    EXPECT_EQ(zone->sbve->spriteList[0]->color, zone->sbve->accelInactive) << "p = 0 looks accelerating";
    MoveTo(zone->gameObject(), {0, 0, 0});
    EXPECT_EQ(Speed(u), 3.3f);
    zone->OnTriggerEnter(*u->GetComponent<engine::Collider>());
    EXPECT_EQ(zone->TrackedCount(), 1u) << "tracked once";
    zone->RemoveMovement(u->GetComponent<IMovement>());
    // The first call removed the record, so this one finds none and must log without touching the
    // speed.
    zone->RemoveMovement(u->GetComponent<IMovement>());
    EXPECT_TRUE(log.Contains("unknown exiter"));
    EXPECT_EQ(Speed(u), 3.3f);
}

} // namespace
