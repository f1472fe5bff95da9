// The path check on the drop test level: the graph as read, how spots on the
// path are rated at the battle's start and after each build or sale, and what
// the check leaves alone.
#include <algorithm>

#include "DropKit.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/Collider.h"

using namespace game;

namespace {

class PathCheckTest : public drop_test::DropKit {};

bool Lists(PathPoint* from, PathPoint* to) {
    const auto& l = from->listMovePoints;
    return std::find(l.begin(), l.end(), engine::Ref<PathPoint>(to)) != l.end();
}

TEST_F(PathCheckTest, ReadingListsEveryEdgeAtBothEndsAndFindsTheNamedNodes) {
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    const char* order[] = {"Start", "A", "A2", "B", "Core", "C", "Exit"};
    ASSERT_EQ(builder->allPoints.size(), std::size(order));
    for (size_t i = 0; i < std::size(order); ++i) EXPECT_EQ(builder->allPoints[i].get(), Node(order[i])) << order[i];
    EXPECT_EQ(builder->startPathPoint.get(), Node("Start"));
    EXPECT_EQ(builder->basePathPoint.get(), Node("Core"));
    const std::pair<const char*, const char*> edges[] = {
        {"Start", "A"}, {"Start", "B"}, {"A", "A2"}, {"A2", "Core"}, {"B", "Core"}, {"Core", "C"}, {"C", "Exit"}};
    for (auto [a, b] : edges) {
        EXPECT_TRUE(Lists(Node(a), Node(b))) << a << " -> " << b;
        EXPECT_TRUE(Lists(Node(b), Node(a))) << b << " -> " << a;
    }
    // The editor's order first, the back edges after it, in reading order; no edge twice.
    const auto& core = Node("Core")->listMovePoints;
    ASSERT_EQ(core.size(), 3u);
    EXPECT_EQ(core[0].get(), Node("C"));
    EXPECT_EQ(core[1].get(), Node("A2"));
    EXPECT_EQ(core[2].get(), Node("B"));
}

TEST_F(PathCheckTest, GameStartRatesEverySpotOnThePath) {
    EXPECT_EQ(reloads, 0);
    GameStart();
    EXPECT_EQ(reloads, 1);
    EXPECT_TRUE(Spot("SpotA")->Availiable());
    EXPECT_TRUE(Spot("SpotB")->Availiable());
    EXPECT_TRUE(Spot("Bridge")->Availiable());
    // The only node between the core and the exit: a tower there would cut the way out.
    EXPECT_FALSE(Spot("SpotC")->Availiable());
    EXPECT_EQ(Spot("SpotC")->myState, DropAreaViewState::UNAVALEBLE);
    EXPECT_FALSE(Spot("SpotC")->mCol()->enabled());
    // The check leaves every node as it found it.
    for (const auto& p : builder->allPoints) EXPECT_FALSE(p->IsBusy) << p->gameObject()->name;
}

TEST_F(PathCheckTest, ATowerOnOneOfTwoRoutesClosesTheOtherUntilItsSpotIsFreed) {
    GameStart();
    DropArea* a = Spot("SpotA");
    DropArea* b = Spot("SpotB");
    std::vector<bool> bridgeBlocked;
    auto* bridge = static_cast<PathBlockerDropArea*>(Spot("Bridge"));
    bridge->BlockBlocker.Add({engine::DelegateKey{this, "bridge"}, [&](bool v) { bridgeBlocked.push_back(v); }});

    // What the builder does when a tower goes up on B; the check has run when the call returns.
    b->SetAvailiable(false);
    b->SetObstacle(true, true);
    EXPECT_EQ(reloads, 2);
    EXPECT_TRUE(Node("B")->IsBusy);
    EXPECT_TRUE(b->obstacle()->enabled());
    EXPECT_TRUE(b->obstacle()->carving());
    EXPECT_FALSE(a->Availiable());
    EXPECT_EQ(a->myState, DropAreaViewState::UNAVALEBLE);
    EXPECT_FALSE(a->Busy());
    EXPECT_EQ(bridgeBlocked, std::vector<bool>{true});
    // The built spot is busy and skipped: it stays as the builder left it.
    EXPECT_FALSE(b->Availiable());

    // A second check with the same outcome tells the bridge nothing new.
    Messenger<>::Broadcast(GameEvents::BUILD_TOWER_IN_PATH, MessengerMode::DONT_REQUIRE_LISTENER);
    EXPECT_EQ(bridgeBlocked, std::vector<bool>{true});

    // The sale frees the spot after its delay.
    b->SetAvailiable(true);
    b->SetObstacle(false, true);
    EXPECT_FALSE(Node("B")->IsBusy);
    EXPECT_FALSE(b->obstacle()->enabled());
    EXPECT_TRUE(a->Availiable());
    EXPECT_EQ(a->myState, DropAreaViewState::VISIBLE);
    EXPECT_TRUE(a->mCol()->enabled());
    EXPECT_TRUE(b->Availiable());
    EXPECT_EQ(bridgeBlocked, (std::vector<bool>{true, false}));
}

TEST_F(PathCheckTest, AClosedMechanismCountsAsBlockedAndIsNotRated) {
    auto* bridge = static_cast<PathBlockerDropArea*>(Spot("Bridge"));
    int raised = 0;
    bridge->BlockBlocker.Add({engine::DelegateKey{this, "bridge"}, [&](bool) { ++raised; }});
    Node("A2")->IsBusy = true; // the bridge is closed
    GameStart();
    EXPECT_FALSE(Spot("SpotB")->Availiable());
    EXPECT_TRUE(Spot("SpotA")->Availiable()); // on the closed route already
    EXPECT_TRUE(bridge->Availiable());
    EXPECT_EQ(raised, 0);
    EXPECT_TRUE(Node("A2")->IsBusy);
}

TEST_F(PathCheckTest, ABusyStartOrCoreNodeMakesEverySpotOnThePathUnbuildable) {
    for (const char* blocked : {"Start", "Core"}) {
        SCOPED_TRACE(blocked);
        for (const char* s : {"SpotA", "SpotB", "SpotC", "Bridge"}) Spot(s)->SetAvailiable(true);
        Node(blocked)->IsBusy = true;
        GameStart();
        for (const char* s : {"SpotA", "SpotB", "SpotC", "Bridge"}) EXPECT_FALSE(Spot(s)->Availiable()) << s;
        EXPECT_TRUE(Spot("SpotSide")->Availiable());
        Node(blocked)->IsBusy = false;
    }
}

TEST_F(PathCheckTest, SpotsBesideThePathAndInactiveSpotsKeepTheirAvailability) {
    DropArea* side = Spot("SpotSide");
    DropArea* hidden = nullptr;
    for (engine::Transform* t : engine::GameObject::Find("DropAreas")->transform().children())
        if (t->gameObject()->name == "SpotHidden") hidden = t->gameObject()->GetComponent<DropArea>();
    ASSERT_NE(hidden, nullptr);
    side->SetAvailiable(false);
    for (int i = 0; i < 3; ++i) GameStart();
    EXPECT_FALSE(side->Availiable());
    side->SetAvailiable(true);
    Node("Start")->IsBusy = true;
    GameStart();
    EXPECT_TRUE(side->Availiable());
    // Inactive when the holder was made: never rated, even where it would be.
    EXPECT_TRUE(hidden->Availiable());
}

TEST_F(PathCheckTest, ASelectedSpotThatWouldCutTheWayIsHiddenAndLosesItsCollider) {
    DropArea* a = Spot("SpotA");
    a->SetVisibleState(DropAreaViewState::SELECT);
    Node("B")->IsBusy = true;
    GameStart();
    EXPECT_EQ(a->myState, DropAreaViewState::UNAVALEBLE);
    EXPECT_FALSE(a->mCol()->enabled());
    EXPECT_FALSE(a->ps->activeSelf());
}

} // namespace

namespace {

float WalkLength(engine::Vector3 from, engine::Vector3 to) {
    engine::NavMeshPath path;
    if (!engine::NavMesh::CalculatePath(from, to, engine::NavMesh::AllAreas, path)) return -1;
    if (path.status() != engine::NavMeshPathStatus::PathComplete) return -1;
    return path.Length();
}

TEST_F(PathCheckTest, ATowerOnThePathCarvesItsSpotUntilTheSpotIsFreed) {
    Step();
    GameStart();
    const engine::Vector3 before(-4, 0, 3), after(0, 0, 3); // either side of SpotA
    const float open = WalkLength(before, after);
    EXPECT_NEAR(open, 4.0f, 0.3f);
    DropArea* a = Spot("SpotA");
    a->SetObstacle(true, true);
    Step();
    EXPECT_TRUE(a->obstacle()->isCarved());
    EXPECT_GT(WalkLength(before, after), open + 0.3f);
    a->SetObstacle(false, true);
    Step();
    EXPECT_FALSE(a->obstacle()->isCarved());
    EXPECT_NEAR(WalkLength(before, after), open, 0.05f);
    EXPECT_EQ(reloads, 3);
}

} // namespace
