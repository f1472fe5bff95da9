// Obstacles carving the mesh through the tile cache, seen by the next query.
#include "NavTestLevel.h"
#include "engine/object/World.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace navtest;

namespace {

class NavMeshCarvingTest : public testing_support::EngineFixture {
protected:
    NavMeshPath Across(float fromX = -8.0f, float toX = 8.0f) {
        NavMeshPath path;
        NavMesh::CalculatePath(Vector3(fromX, 0, 0), Vector3(toX, 0, 0), NavMesh::AllAreas, path);
        return path;
    }
};

TEST_F(NavMeshCarvingTest, PathGoesAroundACarvedObstacleAndBackAfterRemoval) {
    Slab(-10, -5, 10, 5);
    const NavMeshPath before = Across();
    ASSERT_EQ(before.status(), NavMeshPathStatus::PathComplete);
    EXPECT_NEAR(before.Length(), 16.0f, 0.05f);

    // Added in this frame and seen by the very next query.
    NavMeshObstacle* tower = Block(Vector3(0, 1, 0), Vector3(2, 2, 6));
    const NavMeshPath around = Across();
    EXPECT_TRUE(tower->isCarved());
    EXPECT_EQ(around.status(), NavMeshPathStatus::PathComplete);
    EXPECT_GT(around.corners().size(), 2u);
    EXPECT_GT(MaxAbsZ(around), 3.4f); // past the obstacle's edge widened by the agent radius
    EXPECT_GT(around.Length(), 17.0f);

    DestroyImmediate(tower->gameObject());
    const NavMeshPath after = Across();
    EXPECT_EQ(after.status(), NavMeshPathStatus::PathComplete);
    EXPECT_EQ(after.corners().size(), 2u);
    EXPECT_NEAR(after.Length(), 16.0f, 0.05f);
}

TEST_F(NavMeshCarvingTest, CarvingFollowsEnableCarvingAndMoves) {
    Slab(-10, -5, 10, 5);
    NavMeshObstacle* tower = Block(Vector3(0, 1, 0), Vector3(2, 2, 6));
    ASSERT_GT(MaxAbsZ(Across()), 3.4f);

    tower->SetEnabled(false);
    EXPECT_EQ(Across().corners().size(), 2u);
    tower->SetEnabled(true);
    EXPECT_GT(MaxAbsZ(Across()), 3.4f);
    tower->SetCarving(false);
    EXPECT_FALSE(tower->isCarved());
    EXPECT_EQ(Across().corners().size(), 2u);
    tower->SetCarving(true);
    // Moved off the line between the two points: the straight way is free again.
    tower->transform()->SetPosition(Vector3(6, 1, 3.5f));
    EXPECT_EQ(Across(-8.0f, 4.0f).corners().size(), 2u);
}

TEST_F(NavMeshCarvingTest, AFullyBlockingObstacleGivesAPartialPathNeverAComplete) {
    Slab(-10, -5, 10, 5);
    Block(Vector3(0, 1, 0), Vector3(2, 2, 12));
    const NavMeshPath path = Across();
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathPartial);
    ASSERT_FALSE(path.corners().empty());
    EXPECT_LT(path.corners().back().x, -1.4f);
}

TEST_F(NavMeshCarvingTest, AWallAcrossManyTilesBlocksEverywhere) {
    // At 6.4 units per tile the wall touches far more tiles than Detour tracks for one obstacle.
    Slab(-10, -30, 10, 30);
    Block(Vector3(0, 1, 0), Vector3(1, 2, 64), "Wall");
    for (float z : {-25.0f, -12.0f, 0.0f, 12.0f, 25.0f}) {
        SCOPED_TRACE(z);
        NavMeshPath path;
        NavMesh::CalculatePath(Vector3(-5, 0, z), Vector3(5, 0, z), NavMesh::AllAreas, path);
        EXPECT_EQ(path.status(), NavMeshPathStatus::PathPartial);
    }
    EXPECT_GT(NavMesh::System().carvedPieceCount(), 1);
}

TEST_F(NavMeshCarvingTest, TurnedAndCylinderObstaclesCarveTheirShape) {
    Slab(-10, -5, 10, 5);
    struct Case {
        const char* name;
        NavMeshObstacleShape shape;
        float yaw;
        bool blocks; // a 1 x 12 bar across the level, or a cylinder of radius 6
    };
    const Case cases[] = {
        {"bar across", NavMeshObstacleShape::Box, 0.0f, true},
        {"bar turned along the way", NavMeshObstacleShape::Box, 90.0f, false},
        {"bar turned a little", NavMeshObstacleShape::Box, 20.0f, true},
        {"cylinder", NavMeshObstacleShape::Cylinder, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshObstacle* o = Block(Vector3(0, 1, 0), Vector3(1, 2, 12));
        o->transform()->SetEulerAngles(Vector3(0, c.yaw, 0));
        o->SetShape(c.shape);
        o->SetRadius(6.0f);
        const NavMeshPath path = Across(-8.0f, 8.0f);
        EXPECT_EQ(path.status() == NavMeshPathStatus::PathPartial, c.blocks);
        DestroyImmediate(o->gameObject());
    }
}

TEST_F(NavMeshCarvingTest, TurningACarvedObstacleCarvesItAgain) {
    Slab(-10, -5, 10, 5);
    struct Case {
        const char* name;
        float yawFrom, yawTo;
        bool blocksAfter; // a 1 x 12 bar: across the way at 0, along it at 90
    };
    const Case cases[] = {
        {"along the way, turned across", 90.0f, 0.0f, true},
        {"across the way, turned along", 0.0f, 90.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Turned before it is carved the first time.
        GameObject* go = GameObject::Create("Bar");
        go->transform().SetPosition(Vector3(0, 1, 0));
        go->transform().SetEulerAngles(Vector3(0, c.yawFrom, 0));
        NavMeshObstacle* o = go->AddComponent<NavMeshObstacle>();
        o->SetSize(Vector3(1, 2, 12));
        ASSERT_EQ(Across().status() == NavMeshPathStatus::PathPartial, !c.blocksAfter);
        ASSERT_TRUE(o->isCarved());
        // Only turned: the position and the scale stay.
        o->transform()->SetEulerAngles(Vector3(0, c.yawTo, 0));
        EXPECT_EQ(Across().status() == NavMeshPathStatus::PathPartial, c.blocksAfter);
        DestroyImmediate(o->gameObject());
    }
}

TEST_F(NavMeshCarvingTest, TheObstacleLimitIsLoggedAndTheObstacleLeftUncarved) {
    NavMeshSettings s;
    s.maxObstacles = 1;
    NavMesh::System().SetSettings(s);
    Slab(-10, -5, 10, 5);
    NavMeshObstacle* first = Block(Vector3(-4, 1, 0), Vector3(1, 2, 12), "First");
    NavMeshObstacle* second = Block(Vector3(4, 1, 0), Vector3(1, 2, 12), "Second");
    NavMeshPath path;
    NavMesh::CalculatePath(Vector3(0, 0, 0), Vector3(8, 0, 0), NavMesh::AllAreas, path);
    EXPECT_TRUE(first->isCarved());
    EXPECT_FALSE(second->isCarved());
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
    EXPECT_EQ(log.Count(LogLevel::Error, "'Second': the obstacle limit (1 pieces) is reached"), 1);

    // Freed room is used when the obstacle is carved again.
    DestroyImmediate(first->gameObject());
    second->SetCarving(false);
    second->SetCarving(true);
    NavMesh::CalculatePath(Vector3(0, 0, 0), Vector3(8, 0, 0), NavMesh::AllAreas, path);
    EXPECT_TRUE(second->isCarved());
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathPartial);
}

TEST_F(NavMeshCarvingTest, ManyObstaclesAtOnceAreAllCarved) {
    // Small tiles, and obstacles on tile corners: one batch touches far more tiles than the
    // tile cache's update list holds.
    NavMeshSettings s;
    s.tileSize = 8;
    NavMesh::System().SetSettings(s);
    Slab(-10, -10, 10, 10);
    ASSERT_TRUE(NavMesh::System().Build());
    std::vector<NavMeshObstacle*> towers;
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            towers.push_back(Block(Vector3(-8.0f + i * 3.2f, 1, -8.0f + j * 3.2f), Vector3(0.6f, 2, 0.6f)));
    for (NavMeshObstacle* t : towers) {
        NavMeshHit hit;
        const Vector3 at = t->transform()->position() - Vector3(0, 1, 0);
        EXPECT_FALSE(NavMesh::SamplePosition(at, hit, 0.3f, NavMesh::AllAreas)) << at;
        EXPECT_TRUE(t->isCarved());
    }
}

TEST_F(NavMeshCarvingTest, ManyObstaclesAddedThenRemovedAtOnceCarveAndFreeEveryTile) {
    // As above, but each obstacle is carved once when it is added and released once when it is
    // removed: a batch of only additions, then one of only removals, each touching more tiles
    // than the update list holds.
    NavMeshSettings s;
    s.tileSize = 8;
    NavMesh::System().SetSettings(s);
    Slab(-10, -10, 10, 10);
    ASSERT_TRUE(NavMesh::System().Build());
    std::vector<NavMeshObstacle*> towers;
    std::vector<Vector3> spots;
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) {
            const Vector3 at(-8.0f + i * 3.2f, 0, -8.0f + j * 3.2f);
            GameObject* go = GameObject::Create("Tower");
            go->SetActive(false);
            go->transform().SetPosition(at + Vector3(0, 1, 0));
            NavMeshObstacle* o = go->AddComponent<NavMeshObstacle>();
            o->SetSize(Vector3(0.6f, 2, 0.6f));
            go->SetActive(true);
            towers.push_back(o);
            spots.push_back(at);
        }
    NavMeshHit hit;
    for (const Vector3& at : spots) EXPECT_FALSE(NavMesh::SamplePosition(at, hit, 0.3f, NavMesh::AllAreas)) << at;
    for (NavMeshObstacle* t : towers) DestroyImmediate(t->gameObject());
    for (const Vector3& at : spots) EXPECT_TRUE(NavMesh::SamplePosition(at, hit, 0.3f, NavMesh::AllAreas)) << at;
    EXPECT_EQ(NavMesh::System().carvedPieceCount(), 0);
}

} // namespace
