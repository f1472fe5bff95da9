// Agents: arrival, stopping, priorities, warps, area masks, re-routing.
#include <functional>

#include "NavTestLevel.h"
#include "engine/object/World.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace navtest;

namespace {

class NavMeshAgentTest : public testing_support::EngineFixture {
protected:
    // At an acceleration of 20 the speed of 4 is reached in 0.2 s, over 0.4 units. A walk of 16
    // units therefore takes a little over 4 s, and the times the tests allow for arrival leave
    // room beyond that.
    NavMeshAgent* Fast(const Vector3& at, const char* name = "Unit") {
        NavMeshAgent* a = Walker(at, name);
        a->speed = 4.0f;
        a->acceleration = 20.0f;
        return a;
    }
};

// Both stopping distances run the same 16-unit walk: with 0 the agent ends on the goal, with 2 it
// rests short of it, near x = 6.
TEST_F(NavMeshAgentTest, ArrivesWithRemainingDistanceWithinTheStoppingDistance) {
    Slab(-10, -5, 10, 5);
    for (float stopping : {0.0f, 2.0f}) {
        SCOPED_TRACE(stopping);
        NavMeshAgent* unit = Fast(Vector3(-8, 0, 0));
        unit->stoppingDistance = stopping;
        // Without a route the distance is infinite, not 0, so a caller testing for "close enough"
        // does not take an idle agent for one that has arrived.
        EXPECT_TRUE(std::isinf(unit->remainingDistance()));
        EXPECT_FALSE(unit->hasPath());
        ASSERT_TRUE(unit->SetDestination(Vector3(8, 0, 0)));
        // SetDestination only files the request; the route is planned in the next step, and until
        // then a first route has no length.
        EXPECT_TRUE(unit->pathPending());
        EXPECT_TRUE(std::isinf(unit->remainingDistance()));
        Step();
        EXPECT_FALSE(unit->pathPending());
        EXPECT_TRUE(unit->hasPath());
        // The tolerance covers the little the agent may already have walked in the step that
        // planned the route.
        EXPECT_NEAR(unit->remainingDistance(), 16.0f, 0.2f);
        StepSeconds(8.0f);
        EXPECT_EQ(unit->pathStatus(), NavMeshPathStatus::PathComplete);
        EXPECT_LE(unit->remainingDistance(), stopping + 0.1f);
        // Guards against walking on to the goal: with a stopping distance of 2 at least 1 unit
        // must be left. With 0 it only asks for a distance that is not negative.
        EXPECT_GE(unit->remainingDistance(), stopping * 0.5f);
        EXPECT_LT(unit->velocity().magnitude(), 0.05f);
        EXPECT_NEAR(unit->transform()->position().x, 8.0f - unit->remainingDistance(), 0.05f);
        EXPECT_EQ(unit->transform()->position(), unit->nextPosition());
        // The route survives arrival, and its last corner is the destination itself, not the place
        // where the agent came to rest.
        const NavMeshPath rest = unit->path();
        ASSERT_FALSE(rest.corners().empty());
        EXPECT_NEAR(rest.corners().back().x, 8.0f, 0.01f);
        // The next round starts its agent at the same spot, so this one must be gone at once.
        DestroyImmediate(unit->gameObject());
    }
}

TEST_F(NavMeshAgentTest, TheObjectFollowsAndTurnsTowardItsHeading) {
    Slab(-10, -5, 10, 5);
    NavMeshAgent* unit = Fast(Vector3(0, 0, -4));
    unit->angularSpeed = 720.0f;
    unit->baseOffset = 1.5f;
    unit->SetDestination(Vector3(0, 0, 4));
    Step(30);
    const Vector3 p = unit->transform()->position();
    EXPECT_GT(p.z, -3.0f);
    // baseOffset lifts the object above the mesh point its agent walks on; the tolerance allows
    // for the mesh not lying exactly at the slab's height.
    EXPECT_NEAR(p.y, 1.5f, 0.15f);
    // A dot product above 0.99 means within about 8 degrees of the direction of travel.
    EXPECT_GT(Vector3::Dot(unit->transform()->forward(), Vector3::forward()), 0.99f);
}

TEST_F(NavMeshAgentTest, AStoppedAgentKeepsItsPathAndResumes) {
    Slab(-10, -5, 10, 5);
    NavMeshAgent* unit = Fast(Vector3(-8, 0, 0));
    unit->SetDestination(Vector3(8, 0, 0));
    Step(30);
    unit->isStopped = true;
    // These steps let the agent brake, so that x is read at rest and the next 30 steps can show
    // that it stays there.
    Step(30);
    const float x = unit->transform()->position().x;
    Step(30);
    EXPECT_NEAR(unit->transform()->position().x, x, 0.01f);
    EXPECT_TRUE(unit->hasPath());
    // No new SetDestination is needed: the kept route is taken up again when the flag is cleared.
    unit->isStopped = false;
    StepSeconds(6.0f);
    EXPECT_NEAR(unit->transform()->position().x, 8.0f, 0.1f);
}

TEST_F(NavMeshAgentTest, AHigherPriorityAgentIsNotPushedAsideByALowerOne) {
    // A corridor; one agent walks through where another stands.
    Slab(-10, -2, 10, 2);
    struct Case {
        const char* name;
        // A lower number ranks higher: 10 goes before 90.
        int walker, stander;
        bool walkerStraight; // else the stander holds its place
    };
    const Case cases[] = {
        {"walker ranks higher", 10, 90, true},
        {"stander ranks higher", 90, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshAgent* walker = Fast(Vector3(-6, 0, 0), "Walker");
        // Standing 0.3 beside the walker's line keeps the two from meeting exactly head on.
        NavMeshAgent* stander = Fast(Vector3(0, 0, 0.3f), "Stander");
        walker->avoidancePriority = c.walker;
        stander->avoidancePriority = c.stander;
        walker->SetDestination(Vector3(6, 0, 0));
        Step();
        // Read after one step, so that being set on the mesh does not count as being pushed.
        const Vector3 standerAt = stander->transform()->position();
        float walkerOff = 0.0f, standerMoved = 0.0f;
        // The largest deviation over the whole walk is kept, because a walker that stepped aside
        // is back on its line at the end and its last position would not show it.
        for (int i = 0; i < 300; ++i) {
            Step();
            walkerOff = std::max(walkerOff, std::fabs(walker->transform()->position().z));
            standerMoved = std::max(standerMoved, Vector3::Distance(stander->transform()->position(), standerAt));
        }
        // Rank decides who gives way, not whether the walker arrives; this holds in both cases.
        EXPECT_NEAR(walker->transform()->position().x, 6.0f, 0.2f);
        if (c.walkerStraight) {
            EXPECT_LT(walkerOff, 0.02f);
            EXPECT_GT(standerMoved, 0.4f);
        } else {
            EXPECT_LT(standerMoved, 0.02f);
            EXPECT_GT(walkerOff, 0.4f);
        }
        // Both go at once, so that the next case's pair meets only each other.
        DestroyImmediate(walker->gameObject());
        DestroyImmediate(stander->gameObject());
    }
}

TEST_F(NavMeshAgentTest, WarpPlacesTheAgentAndClearsItsPath) {
    Slab(-10, -5, 10, 5);
    NavMeshAgent* unit = Fast(Vector3(-8, 0, 0));
    unit->baseOffset = 1.0f;
    unit->SetDestination(Vector3(8, 0, 0));
    Step(10);
    ASSERT_TRUE(unit->Warp(Vector3(5, 0.3f, 3)));
    EXPECT_FALSE(unit->hasPath());
    EXPECT_TRUE(unit->isOnNavMesh());
    EXPECT_NEAR(unit->transform()->position().x, 5.0f, 0.01f);
    EXPECT_NEAR(unit->transform()->position().z, 3.0f, 0.01f);
    // The height comes from the mesh plus baseOffset, not from the point given: the 0.3 is
    // dropped, and 1.3 would fail this check.
    EXPECT_NEAR(unit->transform()->position().y, 1.0f, 0.15f);
    // The old destination must not pull the agent away again after the warp.
    Step(30);
    EXPECT_NEAR(unit->transform()->position().x, 5.0f, 0.01f);

    // The slab ends at x = 10, so a point at 40 has no mesh near it. The call fails with one
    // warning and leaves the agent where it was.
    EXPECT_FALSE(unit->Warp(Vector3(40, 0, 0)));
    EXPECT_EQ(log.Count(LogLevel::Warning, "finds no navigation mesh; the agent stays"), 1);
    EXPECT_NEAR(unit->transform()->position().x, 5.0f, 0.01f);
}

TEST_F(NavMeshAgentTest, AnAgentOffTheMeshIsReportedAndWarpPutsItOn) {
    Slab(-10, -5, 10, 5);
    NavMeshAgent* unit = Fast(Vector3(30, 0, 0), "Lost");
    Step();
    EXPECT_FALSE(unit->isOnNavMesh());
    EXPECT_FALSE(unit->SetDestination(Vector3(0, 0, 0)));
    Step(5);
    // One line in all for the first step, the refused order and five further steps, so a lost
    // agent does not fill the log frame after frame.
    EXPECT_EQ(log.Count(LogLevel::Warning, "'Lost': no navigation mesh near (30, 0, 0)"), 1);
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition(Vector3(9, 0, 0), hit, 1.0f, NavMesh::AllAreas));
    EXPECT_TRUE(unit->Warp(hit.position));
    EXPECT_TRUE(unit->isOnNavMesh());
    // Accepted right after the warp, with no step in between.
    EXPECT_TRUE(unit->SetDestination(Vector3(0, 0, 0)));
}

TEST_F(NavMeshAgentTest, TheAreaMaskDecidesWhereAnAgentMayWalk) {
    Slab(-10, -3, -2, 3);
    // Fills the gap between the two ground slabs, so the mesh is joined from end to end and only
    // an agent's mask keeps it from crossing.
    Slab(-2, -3, 2, 3, NavArea::FlyingOnly, 0.0f, "Chasm");
    Slab(2, -3, 10, 3);
    NavMeshAgent* walker = Fast(Vector3(-8, 0, 1), "Walker");
    NavMeshAgent* flyer = Fast(Vector3(-8, 0, -1), "Flyer");
    walker->areaMask = NavArea::GroundMask;
    flyer->areaMask = NavArea::FlyingMask;
    // The flyer moves over the same mesh as the walker; only its object is held 3 units higher.
    flyer->baseOffset = 3.0f;
    Step();
    EXPECT_NEAR(flyer->transform()->position().y, 3.0f, 0.15f);
    // Routes are planned over all areas and handed over; the agents' masks still apply.
    for (NavMeshAgent* a : {walker, flyer}) {
        NavMeshPath path;
        // nextPosition includes baseOffset, while path queries start from a point on the mesh, so
        // the offset is taken off again. For the flyer that brings y from about 3 down to about 0.
        const Vector3 from = a->nextPosition() - Vector3(0, a->baseOffset, 0);
        ASSERT_TRUE(NavMesh::CalculatePath(from, Vector3(8, 0, 0), NavMesh::AllAreas, path));
        ASSERT_EQ(path.status(), NavMeshPathStatus::PathComplete);
        EXPECT_TRUE(a->SetPath(path));
    }
    // The same complete route becomes partial for the walker, since its mask leaves out the area
    // between x = -2 and 2.
    EXPECT_EQ(walker->pathStatus(), NavMeshPathStatus::PathPartial);
    EXPECT_EQ(flyer->pathStatus(), NavMeshPathStatus::PathComplete);
    StepSeconds(6.0f);
    EXPECT_NEAR(flyer->transform()->position().x, 8.0f, 0.2f);
    EXPECT_NEAR(flyer->transform()->position().y, 3.0f, 0.15f);
    // Together these two bounds place the walker at the near bank, around x = -2: it went as far
    // as it could and did not enter the gap.
    EXPECT_LT(walker->transform()->position().x, -1.5f);
    EXPECT_GT(walker->transform()->position().x, -3.0f);
}

TEST_F(NavMeshAgentTest, AnAgentReRoutesWhenTheWayIsCutAndFreed) {
    Slab(-10, -5, 10, 5);
    NavMeshAgent* unit = Fast(Vector3(-8, 0, 0));
    unit->SetDestination(Vector3(8, 0, 0));
    Step(20);
    // 12 units deep on a slab 10 wide, the wall covers z from -6 to 6 and leaves no way round. Its
    // near face is at x = 1.5.
    NavMeshObstacle* wall = Block(Vector3(2, 1, 0), Vector3(1, 2, 12), "Wall");
    StepSeconds(4.0f);
    EXPECT_EQ(unit->pathStatus(), NavMeshPathStatus::PathPartial);
    EXPECT_LT(unit->transform()->position().x, 1.5f);

    DestroyImmediate(wall->gameObject());
    // With a depth of 4 it covers z from -2 to 2 and leaves a way past on either side. The agent
    // is given no new order; it must find the route to its old destination again by itself.
    Block(Vector3(2, 1, 0), Vector3(1, 2, 4), "Tower"); // now only in the middle
    StepSeconds(6.0f);
    EXPECT_EQ(unit->pathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_NEAR(unit->transform()->position().x, 8.0f, 0.2f);
}

TEST_F(NavMeshAgentTest, WhileANewRouteIsPendingTheAgentReportsTheOneItStillWalks) {
    Slab(-10, -5, 10, 5);
    // Covers z from -3 to 3 of a slab reaching from -5 to 5, so the straight line is shut but the
    // goal can still be reached round the side.
    Block(Vector3(0, 1, 0), Vector3(2, 2, 6));
    NavMeshAgent* unit = Fast(Vector3(-8, 0, 0));
    ASSERT_TRUE(unit->SetDestination(Vector3(8, 0, 0)));
    Step(10);
    // A copy, because it is compared with the agent's own route after the second order.
    const NavMeshPath walked = unit->path();
    const float left = unit->remainingDistance();
    ASSERT_GE(walked.corners().size(), 3u) << "the block bends the route";
    ASSERT_TRUE(std::isfinite(left));

    ASSERT_TRUE(unit->SetDestination(Vector3(8, 0, 4)));
    ASSERT_TRUE(unit->pathPending());
    EXPECT_TRUE(unit->hasPath());
    EXPECT_EQ(unit->path().corners(), walked.corners());
    EXPECT_EQ(unit->path().status(), NavMeshPathStatus::PathComplete);
    // Still the length of the old route; only an agent with no earlier route reports infinity
    // while one is pending.
    EXPECT_FLOAT_EQ(unit->remainingDistance(), left);
    EXPECT_EQ(unit->destination(), Vector3(8, 0, 4)) << "the destination is the new one";

    Step();
    EXPECT_FALSE(unit->pathPending());
    ASSERT_FALSE(unit->path().corners().empty());
    EXPECT_NEAR(unit->path().corners().back().z, 4.0f, 0.01f);
}

// The one-look-up answer a target pick uses agrees with the three queries it stands for,
// in every state an agent passes through.
TEST_F(NavMeshAgentTest, TheRouteStateAgreesWithTheQueriesItStandsFor) {
    Slab(-10, -5, 10, 5);
    Block(Vector3(0, 1, 0), Vector3(2, 2, 6));
    NavMeshAgent* unit = Fast(Vector3(-8, 0, 0));
    NavMeshAgent* lost = Fast(Vector3(30, 0, 0), "Lost");
    NavMeshAgent* off = Fast(Vector3(-8, 0, 2), "Off");
    off->SetEnabled(false);
    Step();
    struct Case {
        const char* state;
        NavMeshAgent* agent;
        std::function<void()> before;
        bool onMesh, pending, finite;
    };
    // The cases are steps of one story and depend on their order: each `before` moves the shared
    // `unit` on from the state the previous case left, so they cannot be reordered or run alone.
    const Case cases[] = {
        {"disabled", off, [] {}, false, false, false},
        {"off the mesh", lost, [] {}, false, false, false},
        {"no route", unit, [] {}, true, false, false},
        {"first route pending", unit, [&] { ASSERT_TRUE(unit->SetDestination(Vector3(8, 0, 0))); }, true, true, false},
        {"walking", unit, [&] { Step(10); }, true, false, true},
        {"new route pending", unit, [&] { ASSERT_TRUE(unit->SetDestination(Vector3(8, 0, 4))); }, true, true, false},
        {"walking the new route", unit, [&] { Step(); }, true, false, true},
        {"moved within the frame", unit, [&] { unit->SetNextPosition(unit->nextPosition() + Vector3(1, 0, 0)); },
         true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        c.before();
        const NavMeshRouteState s = c.agent->routeState();
        EXPECT_EQ(s.onNavMesh, c.onMesh);
        EXPECT_EQ(s.onNavMesh, c.agent->isOnNavMesh());
        EXPECT_EQ(s.pending, c.pending);
        EXPECT_EQ(s.pending, c.agent->pathPending());
        EXPECT_EQ(std::isfinite(s.remaining), c.finite);
        // Compared only when finite, because the two differ on purpose while a new route is
        // pending: remainingDistance still gives the length of the old route, and routeState gives
        // infinity.
        if (c.finite) EXPECT_FLOAT_EQ(s.remaining, c.agent->remainingDistance());
        else EXPECT_TRUE(std::isinf(s.remaining)) << "only a route being walked, not pending, has a length";
    }
}

TEST_F(NavMeshAgentTest, AnObjectMovedOrReactivatedElsewhereTakesItsAgentAlong) {
    Slab(-10, -5, 10, 5);
    NavMeshAgent* unit = Fast(Vector3(-8, 0, 0));
    GameObject* go = unit->gameObject();
    go->SetActive(false);
    go->transform().SetPosition(Vector3(4, 0, 2));
    go->SetActive(true);
    // Reactivation puts the agent at the object's new place at once, with no step.
    EXPECT_NEAR(unit->nextPosition().x, 4.0f, 0.01f);
    go->transform().SetPosition(Vector3(-3, 0, -2));
    // An object moved while active is different: its agent takes over the new position during the
    // step.
    Step();
    EXPECT_NEAR(unit->nextPosition().x, -3.0f, 0.01f);
    EXPECT_NEAR(unit->nextPosition().z, -2.0f, 0.01f);
    ASSERT_TRUE(unit->SetDestination(Vector3(-3, 0, 4)));
    StepSeconds(3.0f);
    EXPECT_NEAR(unit->transform()->position().z, 4.0f, 0.1f);
}

TEST_F(NavMeshAgentTest, ATowerBuiltOnAnAgentPutsItBesideTheTower) {
    Slab(-10, -5, 10, 5);
    NavMeshAgent* unit = Fast(Vector3(0, 0, 0));
    Step();
    Block(Vector3(0, 1, 0), Vector3(2, 2, 2));
    // Its polygon is rebuilt under it within this frame, before any navigation update.
    unit->SetNextPosition(Vector3(0.2f, 0, 0));
    Step();
    EXPECT_TRUE(unit->isOnNavMesh());
    const Vector3 p = unit->transform()->position();
    // The larger of |x| and |z| measures how far out of a square the agent is. The tower reaches 1
    // unit from its centre, and the hole carved for it is wider by the agent's radius, hence 1.3
    // and not 1.
    EXPECT_GT(std::max(std::fabs(p.x), std::fabs(p.z)), 1.3f);
    // The agent must be fit to walk after being put aside, not merely stand on the mesh.
    ASSERT_TRUE(unit->SetDestination(Vector3(8, 0, 0)));
    StepSeconds(4.0f);
    EXPECT_NEAR(unit->transform()->position().x, 8.0f, 0.2f);
}

TEST_F(NavMeshAgentTest, ADisabledAgentRefusesOrdersWithALogLine) {
    Slab(-10, -5, 10, 5);
    NavMeshAgent* unit = Fast(Vector3(-8, 0, 0), "Idle");
    unit->SetEnabled(false);
    // The agent stands over good mesh, so only its being disabled can make the order fail.
    EXPECT_FALSE(unit->SetDestination(Vector3(8, 0, 0)));
    EXPECT_FALSE(unit->isOnNavMesh());
    EXPECT_TRUE(std::isinf(unit->remainingDistance()));
    EXPECT_EQ(log.Count(LogLevel::Warning, "'Idle': SetDestination needs an enabled agent"), 1);
}

} // namespace
