// Walking the test levels: to the core and the turn to the exit, the re-route after a
// carved obstacle, flying-only ground, the re-route timing, gate nodes, and priorities.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "MovementFixture.h"
#include "battle/PointOfPath.h"
#include "battle/PriorityGenerator.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/OffMeshLink.h"

using namespace game;
using namespace movement_test;

namespace {

// Drives a walker through small levels frame by frame and checks where it ends up and what its
// flags, its agent and the core's gate report. A level test loads its scene first, because that
// finds the core and the exit and sets the static positions in Movement, then makes a walker and
// usually gives it an order. Results show only after frames are stepped, so the exact step counts
// are often part of what is tested. The last test needs no level and asks the priority generator
// for values directly.
class MovementTest : public LevelFixture {};

TEST_F(MovementTest, WalksToTheCoreThenTurnsToTheExit) {
    Load("TestLevelWalk");
    Movement* m = Walker({-10, 0, -2});
    m->FollowPath(nullptr);
    EXPECT_TRUE(m->IsMoving());
    EXPECT_TRUE(m->IsFollowPath());
    ASSERT_TRUE(WalkUntilNear(m, core->transform().position(), 0.5f));
    // The core's gate node noted the unit at the end of the frame it entered.
    Step(2);
    EXPECT_EQ(m->GetLastVisitPoint(), core->GetComponent<PointOfPath>());

    // The same FollowPath call led to the core above; with this flag set first it leads to the
    // exit.
    m->SetMoveToExit(true);
    m->FollowPath(nullptr);
    EXPECT_TRUE(WalkUntilNear(m, exit->transform().position(), 2.5f));
}

TEST_F(MovementTest, ReroutesAroundACarvedObstacleOnReloadMovement) {
    Load("TestLevelWalk");
    Movement* m = Walker({-10, 0, 0});
    m->FollowPath(nullptr);
    Step(3);
    // Two corners are just the start and the end, so the route is one straight line before the
    // wall appears.
    ASSERT_EQ(m->Agent()->path().corners().size(), 2u);

    auto* wall = Make("Tower");
    wall->transform().SetPosition({0, 1, -1});
    // Centred on z -1 and 6 deep, the wall spans z -4 to 2 and stands across the straight route. A
    // detour on the positive side must therefore have a corner beyond z 2.
    wall->AddComponent<engine::NavMeshObstacle>()->SetSize({1, 2, 6});
    Messenger<>::Broadcast(GameEvents::ReloadMovement, MessengerMode::DONT_REQUIRE_LISTENER);
    Step(2);
    const auto corners = m->Agent()->path().corners();
    ASSERT_GT(corners.size(), 2u);
    float maxZ = 0;
    for (const auto& c : corners) maxZ = std::max(maxZ, c.z);
    EXPECT_GT(maxZ, 2.0f); // through the gap on the far side of the wall
    EXPECT_TRUE(WalkUntilNear(m, core->transform().position(), 2.5f));
}

TEST_F(MovementTest, OnlyFlyersCrossTheFlyingOnlyGround) {
    struct Case {
        bool fly;
        bool reaches;
        int mask;
        float offset;
    };
    // The flyer's mask 15 is the walker's 7 plus one more area bit. Both get the same five
    // seconds, so the walker's failure to arrive is not a matter of time. Its offset of 4 does not
    // disturb the arrival check, which ignores height.
    for (const Case c : {Case{false, false, 7, 0}, Case{true, true, 15, 4}}) {
        SCOPED_TRACE(c.fly ? "flyer" : "walker");
        Load("TestLevelFly");
        Movement* m = Walker({-10, 0, 0}, c.fly);
        EXPECT_EQ(m->Agent()->areaMask, c.mask);
        EXPECT_EQ(m->Agent()->baseOffset, c.offset);
        m->FollowPath(nullptr);
        EXPECT_EQ(WalkUntilNear(m, core->transform().position(), 1.0f, 5), c.reaches);
        if (!c.reaches) {
            EXPECT_LT(m->transform()->position().x, -1.5f);
        }
        engine::DestroyImmediate(m->gameObject());
    }
}

TEST_F(MovementTest, AnOffMeshLinkIsCrossedInOneFrame) {
    Load("TestLevelFly");
    auto* go = Make("Jump");
    // Both ends are set while the object is inactive, so the link already holds them when it is
    // switched on.
    go->SetActive(false);
    auto* link = go->AddComponent<engine::OffMeshLink>();
    link->startPoint = {-2.5f, 0, 0};
    link->endPoint = {2.5f, 0, 0};
    link->SetActivated(true);
    go->SetActive(true);
    Movement* m = Walker({-10, 0, 0});
    m->FollowPath(nullptr);
    float longestStep = 0;
    bool reached = false;
    for (int i = 0; i < 300 && !reached; ++i) {
        const float x = m->transform()->position().x;
        Step();
        // At speed 10 and 60 frames a second a walking step covers about 0.17, while the link is 5
        // long. A step above 4 can only be the jump.
        longestStep = std::max(longestStep, m->transform()->position().x - x);
        reached = Flat(m->transform()->position(), core->transform().position()) < 1.0f;
    }
    EXPECT_TRUE(reached);
    EXPECT_GT(longestStep, 4.0f); // the whole link in one frame
}

TEST_F(MovementTest, ReRouteComesTwoEndsOfFrameAfterTheLastReloadAndWakesAStoppedUnit) {
    Load("TestLevelWalk");
    Movement* m = Walker({-10, 0, 0});
    m->FollowPath(nullptr);
    Step(2);
    m->StopMovement();
    ASSERT_TRUE(m->Agent()->isStopped);
    // The first event's wait has passed one end of frame when the second event restarts it.
    // Without that restart the agent would already be walking after the second step; with it, the
    // third step is the first to wake it.
    Messenger<>::Broadcast(GameEvents::ReloadMovement, MessengerMode::DONT_REQUIRE_LISTENER);
    Step(1);
    Messenger<>::Broadcast(GameEvents::ReloadMovement, MessengerMode::DONT_REQUIRE_LISTENER);
    Step(1);
    EXPECT_TRUE(m->Agent()->isStopped); // the first routine was stopped by the second event
    Step(1);
    EXPECT_FALSE(m->Agent()->isStopped);
    // The re-route walks the unit on while its flags say it is stopped.
    EXPECT_FALSE(m->IsMoving());
    EXPECT_FALSE(m->IsFollowPath());
}

TEST_F(MovementTest, AClosedGateQueuesTheUnitUntilItOpens) {
    Load("TestLevelWalk");
    auto* gate = core->GetComponent<PointOfPath>();
    gate->CloseGate();
    Movement* m = Walker({-10, 0, 0});
    m->FollowPath(nullptr);
    // A moving unit that reaches a closed gate is put in the gate's list and the gate is not yet
    // its last visited point. Opening the gate settles both within one step.
    ASSERT_TRUE(WalkUntilNear(m, core->transform().position(), 0.5f));
    Step(3);
    EXPECT_EQ(gate->movementList.size(), 1u);
    EXPECT_EQ(m->GetLastVisitPoint(), nullptr);
    EXPECT_TRUE(m->IsMoving());
    gate->OpenGate();
    Step(1);
    EXPECT_TRUE(gate->movementList.empty());
    EXPECT_EQ(m->GetLastVisitPoint(), gate);
}

TEST_F(MovementTest, AStoppedUnitEnteringAGateIsOnlyNoted) {
    Load("TestLevelWalk");
    auto* gate = core->GetComponent<PointOfPath>();
    gate->CloseGate();
    // This unit stands inside the gate's reach and never gets an order. Being idle, it is not
    // queued even though the gate is closed.
    Movement* m = Walker({9, 0, 0});
    Step(2);
    EXPECT_TRUE(gate->movementList.empty());
    EXPECT_EQ(m->GetLastVisitPoint(), gate);
}

TEST_F(MovementTest, MoveStateChangedIsRaisedOnTheFrameAfterAChange) {
    Load("TestLevelWalk");
    Movement* m = Walker({-10, 0, 0});
    int changes = 0;
    m->AddMoveStateChanged({engine::DelegateKey{m, "count"}, [&changes] { ++changes; }});
    m->FollowPath(nullptr);
    Step(2);
    m->StopMovement();
    // The start has already counted as change one. After this pair the unit is moving again before
    // the next frame compares states, so the count stays at 1.
    m->MoveToTarget(nullptr);
    Step(2);
    EXPECT_EQ(changes, 1); // stop and resume within one frame are not seen
    m->StopMovement();
    Step(1);
    EXPECT_EQ(changes, 2);
}

TEST_F(MovementTest, PrioritiesCountDownWithinTheirBands) {
    auto* gen = Make("Priorities")->AddComponent<PriorityGenerator>();
    ASSERT_EQ(PriorityGenerator::link.get(), gen);
    struct Case {
        ObjectType type;
        float radius;
        int calls;
        int last; // the value of the last call
    };
    const Case cases[] = {
        {ObjectType::TOWER, 0, 3, 8},        {ObjectType::NONE, 0, 20, 80},     {ObjectType::NONE, 0, 1, 99},
        {ObjectType::CASTLE, 0, 3, 1},       {ObjectType::UNIT, 0, 1, 98},      {ObjectType::INFANTRY, 16, 1, 69},
        {ObjectType::INFANTRY, 16, 7, 62},   {ObjectType::INFANTRY, 15.9f, 1, 79}, {ObjectType::INFANTRY, 30, 1, 61},
        {ObjectType::INFANTRY, -1, 1, 79},   {ObjectType::PANZER, 0, 1, 50},
    };
    // One generator serves all rows, so their order matters. NONE counts from 99 to 80 in 20 calls
    // and then wraps to 99, and UNIT continues that count with 98. INFANTRY at radius 16 goes from
    // 69 to 62 and radius 30 continues with 61, while 15.9 starts at 79.
    for (const Case& c : cases) {
        int value = -1;
        for (int i = 0; i < c.calls; ++i) value = gen->GetLastPriority(c.type, c.radius);
        EXPECT_EQ(value, c.last) << static_cast<int>(c.type) << " r " << c.radius;
    }
}

} // namespace
