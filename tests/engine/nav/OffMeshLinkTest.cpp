// Off-mesh links: open and closed at run time, near and far, crossed by agents.
#include "NavTestLevel.h"
#include "engine/object/World.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace navtest;

namespace {

// Lays banks of ground with a gap between them and checks when a link lets routes and agents
// across. Route tests compare statuses, where PathPartial means the far bank could not be reached;
// agent tests step the engine and watch the agent arrive at, wait on and leave the link. Links and
// obstacles are changed between queries without a Build call, so the next query or step has to
// notice the change.
class OffMeshLinkTest : public testing_support::EngineFixture {
protected:
    NavMeshPathStatus Status(const Vector3& from, const Vector3& to, NavMeshPath* out = nullptr) {
        NavMeshPath path;
        // The return value is dropped because the status tells more: a partial path also returns
        // true.
        NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path);
        if (out) *out = path;
        return path.status();
    }
};

TEST_F(OffMeshLinkTest, AClosedLinkIsLeftOutAndOpeningItJoinsTheBanks) {
    Slab(-10, -3, -2, 3);
    Slab(2, -3, 10, 3);
    // The gap runs from x = -2 to 2, and the ends lie one unit inside each bank, away from the
    // edges where the mesh stops short.
    OffMeshLink* bridge = Link(Vector3(-3, 0, 0), Vector3(3, 0, 0), false);
    const Vector3 a(-8, 0, 0), b(8, 0, 0);
    EXPECT_EQ(Status(a, b), NavMeshPathStatus::PathPartial);

    bridge->SetActivated(true);
    NavMeshPath path;
    EXPECT_EQ(Status(a, b, &path), NavMeshPathStatus::PathComplete);
    bool crossesGap = false;
    // A corner near x = 3, the link's far end, shows that the route really goes over the link.
    for (const Vector3& c : path.corners()) crossesGap |= std::fabs(c.x - 3.0f) < 0.3f;
    EXPECT_TRUE(crossesGap);
    EXPECT_EQ(Status(b, a), NavMeshPathStatus::PathComplete); // both ways by default

    bridge->SetActivated(false);
    EXPECT_EQ(Status(a, b), NavMeshPathStatus::PathPartial);
    // Opened again first, so that the inactive game object is the only thing left that can cut the
    // route.
    bridge->SetActivated(true);
    bridge->gameObject()->SetActive(false);
    EXPECT_EQ(Status(a, b), NavMeshPathStatus::PathPartial);
}

TEST_F(OffMeshLinkTest, OneWayLinksAndLinksFromTransforms) {
    Slab(-10, -3, -2, 3);
    Slab(2, -3, 10, 3);
    auto* from = GameObject::Create("From");
    auto* to = GameObject::Create("To");
    from->transform().SetPosition(Vector3(-3, 0.3f, 1)); // a little off the mesh: moved onto it
    to->transform().SetPosition(Vector3(3, 0, 1));
    auto* go = GameObject::Create("Jump");
    // Inactive until the transforms and the direction are set, as in Link().
    go->SetActive(false);
    auto* jump = go->AddComponent<OffMeshLink>();
    jump->startTransform = &from->transform();
    jump->endTransform = &to->transform();
    jump->biDirectional = false;
    go->SetActive(true);
    EXPECT_EQ(Status(Vector3(-8, 0, 0), Vector3(8, 0, 0)), NavMeshPathStatus::PathComplete);
    // The link leads from x = -3 to 3 only, so the way back ends on the right bank.
    EXPECT_EQ(Status(Vector3(8, 0, 0), Vector3(-8, 0, 0)), NavMeshPathStatus::PathPartial);
}

TEST_F(OffMeshLinkTest, ATeleportAcrossManyTilesWorksThroughRebuilds) {
    Slab(-30, -3, -20, 3);
    Slab(20, -3, 30, 3);
    // The ends are 42 units apart, against 6 in the other tests.
    Link(Vector3(-21, 0, 0), Vector3(21, 0, 0));
    EXPECT_EQ(Status(Vector3(-28, 0, 0), Vector3(28, 0, 0)), NavMeshPathStatus::PathComplete);
    EXPECT_EQ(Status(Vector3(28, 0, 0), Vector3(-28, 0, 0)), NavMeshPathStatus::PathComplete);
    // Carving rebuilds the tiles at both ends; the link stays joined, and is cut while its end is covered.
    NavMeshObstacle* tower = Block(Vector3(21, 1, 0), Vector3(1, 2, 1));
    // The tower spans x = 20.5 to 21.5 and so covers the link's end at 21.
    EXPECT_EQ(Status(Vector3(-28, 0, 0), Vector3(28, 0, 0)), NavMeshPathStatus::PathPartial);
    DestroyImmediate(tower->gameObject());
    // Stands at z = 2 to 3 on the start bank: it forces a carve there but leaves the link's start
    // at z = 0 free.
    Block(Vector3(-25, 1, 2.5f), Vector3(1, 2, 1));
    EXPECT_EQ(Status(Vector3(-28, 0, 0), Vector3(28, 0, 0)), NavMeshPathStatus::PathComplete);
    EXPECT_EQ(Status(Vector3(28, 0, 0), Vector3(-28, 0, 0)), NavMeshPathStatus::PathComplete);
}

TEST_F(OffMeshLinkTest, ALinkEndingOffTheMeshIsReported) {
    Slab(-10, -3, -2, 3);
    Link(Vector3(-3, 0, 0), Vector3(3, 0, 0), true, "Broken");
    // Nothing here queries the mesh, so the build is asked for directly. Only the end at x = 3 has
    // no ground below it.
    NavMesh::System().Build();
    EXPECT_EQ(log.Count(LogLevel::Warning, "OffMeshLink 'Broken': its end (3, 0, 0) is not on the navigation mesh"), 1);
}

TEST_F(OffMeshLinkTest, AnAgentWaitsOnALinkUntilItIsCompleted) {
    Slab(-10, -3, -2, 3);
    Slab(2, -3, 10, 3);
    OffMeshLink* bridge = Link(Vector3(-3, 0, 0), Vector3(3, 0, 0));
    NavMeshAgent* unit = Walker(Vector3(-8, 0, 0));
    // With this off, the agent stops at the link's start until CompleteOffMeshLink() is called.
    unit->autoTraverseOffMeshLink = false;
    unit->speed = 5.0f;
    unit->acceleration = 50.0f;
    ASSERT_TRUE(unit->SetDestination(Vector3(8, 0, 0)));
    int frames = 0;
    // The frame limit keeps a agent that never arrives from hanging the test; the assert below
    // then fails instead.
    while (!unit->isOnOffMeshLink() && frames < 600) {
        Step();
        ++frames;
    }
    ASSERT_TRUE(unit->isOnOffMeshLink());
    const OffMeshLinkData data = unit->currentOffMeshLinkData();
    EXPECT_TRUE(data.valid);
    EXPECT_TRUE(data.activated);
    EXPECT_NEAR(data.startPos.x, -3.0f, 0.3f);
    EXPECT_NEAR(data.endPos.x, 3.0f, 0.3f);
    EXPECT_EQ(data.offMeshLink.get(), bridge);

    Step(30);
    EXPECT_TRUE(unit->isOnOffMeshLink());
    EXPECT_NEAR(unit->transform()->position().x, data.startPos.x, 0.01f);
    // From x = -3 to the goal at 8 is 11 units, with the link's own 6 counted in.
    EXPECT_LT(unit->remainingDistance(), 11.5f);

    unit->CompleteOffMeshLink();
    EXPECT_FALSE(unit->isOnOffMeshLink());
    // Completing moves the agent's simulated position at once, while the transform still shows the
    // link's start.
    EXPECT_NEAR(unit->nextPosition().x, data.endPos.x, 0.01f);
    EXPECT_NEAR(unit->transform()->position().x, data.startPos.x, 0.01f); // lands at the next navigation update
    Step();
    EXPECT_GT(unit->transform()->position().x, 2.5f);
    StepSeconds(4.0f);
    EXPECT_NEAR(unit->transform()->position().x, 8.0f, 0.2f);
    EXPECT_EQ(unit->pathStatus(), NavMeshPathStatus::PathComplete);
}

TEST_F(OffMeshLinkTest, AnAgentGivenANewDestinationOnALinkKeepsItsRouteUntilItLands) {
    Slab(-10, -3, -2, 3);
    Slab(2, -3, 10, 3);
    Link(Vector3(-3, 0, 0), Vector3(3, 0, 0));
    NavMeshAgent* unit = Walker(Vector3(-8, 0, 0));
    unit->autoTraverseOffMeshLink = false;
    unit->speed = 5.0f;
    unit->acceleration = 50.0f;
    ASSERT_TRUE(unit->SetDestination(Vector3(8, 0, 0)));
    for (int frames = 0; !unit->isOnOffMeshLink() && frames < 600; ++frames) Step();
    ASSERT_TRUE(unit->isOnOffMeshLink());
    // A copy, to compare with the agent's path after the new order.
    const NavMeshPath walked = unit->path();
    const float left = unit->remainingDistance();
    // Two infinite distances would differ by NaN and make the comparison below meaningless.
    ASSERT_TRUE(std::isfinite(left));

    // Differs from the old goal in z alone, so the last corner's z tells the routes apart: 0 for
    // the old one, 2 for the new.
    ASSERT_TRUE(unit->SetDestination(Vector3(8, 0, 2)));
    Step(10);
    ASSERT_TRUE(unit->pathPending()) << "planned once it lands";
    EXPECT_EQ(unit->path().corners(), walked.corners());
    EXPECT_NEAR(unit->remainingDistance(), left, 1e-4f);

    unit->CompleteOffMeshLink();
    // One update after landing has to be enough to plan the waiting order.
    Step();
    EXPECT_FALSE(unit->pathPending());
    ASSERT_FALSE(unit->path().corners().empty());
    EXPECT_NEAR(unit->path().corners().back().z, 2.0f, 0.01f);
}

TEST_F(OffMeshLinkTest, AnAgentCrossesALinkByItselfWhenAllowed) {
    Slab(-10, -3, -2, 3);
    Slab(2, -3, 10, 3);
    Link(Vector3(-3, 0, 0), Vector3(3, 0, 0));
    NavMeshAgent* unit = Walker(Vector3(-8, 0, 0));
    unit->speed = 5.0f;
    unit->acceleration = 50.0f;
    ASSERT_TRUE(unit->SetDestination(Vector3(8, 0, 0)));
    bool sawLink = false;
    for (int i = 0; i < 360; ++i) {
        Step();
        // Remembered across frames, because the agent is off the link again by the end of the
        // loop.
        sawLink |= unit->isOnOffMeshLink();
    }
    EXPECT_TRUE(sawLink);
    EXPECT_FALSE(unit->isOnOffMeshLink());
    EXPECT_NEAR(unit->transform()->position().x, 8.0f, 0.2f);
}

TEST_F(OffMeshLinkTest, AnAgentTakesATeleportCompletedTheFrameItArrives) {
    Slab(-30, -3, -20, 3);
    Slab(20, -3, 30, 3);
    Link(Vector3(-21, 0, 0), Vector3(21, 0, 0));
    NavMeshAgent* unit = Walker(Vector3(-28, 0, 0));
    unit->autoTraverseOffMeshLink = false;
    unit->speed = 5.0f;
    unit->acceleration = 50.0f;
    ASSERT_TRUE(unit->SetDestination(Vector3(28, 0, 0)));
    int crossings = 0;
    for (int i = 0; i < 600; ++i) {
        Step();
        if (unit->isOnOffMeshLink()) {
            // The end point is read while the agent is still on the link, so this has to come
            // before the link is completed.
            unit->SetNextPosition(unit->currentOffMeshLinkData().endPos);
            unit->CompleteOffMeshLink();
            ++crossings;
        }
    }
    // The link works both ways, so an agent that took it again after landing would raise this
    // count.
    EXPECT_EQ(crossings, 1);
    EXPECT_NEAR(unit->transform()->position().x, 28.0f, 0.2f);
    EXPECT_EQ(unit->pathStatus(), NavMeshPathStatus::PathComplete);
}

TEST_F(OffMeshLinkTest, ClosingALinkAheadMakesTheAgentStopShort) {
    Slab(-10, -3, -2, 3);
    Slab(2, -3, 10, 3);
    OffMeshLink* bridge = Link(Vector3(-3, 0, 0), Vector3(3, 0, 0));
    NavMeshAgent* unit = Walker(Vector3(-8, 0, 0));
    // In the 5 seconds below this speed would cover up to 20 units, more than the 16 to the goal,
    // so stopping short is not for lack of time.
    unit->speed = 4.0f;
    ASSERT_TRUE(unit->SetDestination(Vector3(8, 0, 0)));
    Step(10);
    EXPECT_EQ(unit->pathStatus(), NavMeshPathStatus::PathComplete);
    // Closed while the agent is under way and without a new SetDestination: the agent has to
    // re-plan by itself.
    bridge->SetActivated(false);
    StepSeconds(5.0f);
    EXPECT_EQ(unit->pathStatus(), NavMeshPathStatus::PathPartial);
    EXPECT_FALSE(unit->isOnOffMeshLink());
    // The left bank ends at x = -2, so the agent must still be standing on it.
    EXPECT_LT(unit->transform()->position().x, -2.0f);
}

} // namespace
