// SamplePosition, CalculatePath, area masks and the build's bad-input answers.
#include <functional>

#include "NavTestLevel.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace navtest;

namespace {

// Lays out small levels from slabs and checks what the static NavMesh calls answer on them. The
// tests query straight after placing geometry, with no explicit Build call, so a query has to
// bring the mesh up to date by itself. A failed query is judged by its return value, by the status
// or hit it leaves behind, and by counting lines in the fixture's log.
class NavMeshQueryTest : public testing_support::EngineFixture {
protected:
    // Ground, a flying-only strip across the whole width, ground again.
    void GapLevel() {
        // The slabs share their edges at x = -2 and x = 2 and have the same top, so only the area
        // separates the strip from the ground. There is no gap or step that could stop a walker
        // for another reason.
        Slab(-10, -3, -2, 3);
        Slab(-2, -3, 2, 3, NavArea::FlyingOnly, 0.0f, "Chasm");
        Slab(2, -3, 10, 3);
    }
};

TEST_F(NavMeshQueryTest, StraightPathOnOpenGroundIsComplete) {
    Slab(-10, -5, 10, 5);
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(Vector3(-8, 0, 0), Vector3(8, 0, 0), NavMesh::AllAreas, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
    // Exactly the start and the end: a corner left at a polygon border on open ground would fail
    // here. The check must be fatal, since front() and back() below need a filled list.
    ASSERT_EQ(path.corners().size(), 2u);
    EXPECT_NEAR(path.Length(), 16.0f, 0.05f);
    EXPECT_NEAR(path.corners().front().x, -8.0f, 0.01f);
    EXPECT_NEAR(path.corners().back().x, 8.0f, 0.01f);
}

TEST_F(NavMeshQueryTest, SamplePositionFindsTheNearestPointOrMisses) {
    GapLevel();
    struct Case {
        const char* name;
        Vector3 point;
        float maxDistance;
        int mask;
        bool hit;
        Vector3 expected; // when hit
    };
    // The level ends at x = -10, so x = -14 is 4 away and misses with a reach of 2. From x = -11
    // the expected point is -9.3, not -10, because the mesh stops short of the slab's edge; that
    // is 1.7 away, within 2.5.
    const Case cases[] = {
        {"above the ground", Vector3(-5, 1.5f, 1), 2.0f, NavMesh::AllAreas, true, Vector3(-5, 0, 1)},
        {"too high above", Vector3(-5, 5.0f, 1), 2.0f, NavMesh::AllAreas, false, {}},
        {"beside the level", Vector3(-14, 0, 0), 2.0f, NavMesh::AllAreas, false, {}},
        {"beside, in reach", Vector3(-11.0f, 0, 0), 2.5f, NavMesh::AllAreas, true, Vector3(-9.3f, 0, 0)},
        {"on the chasm, flying", Vector3(0, 0, 0), 0.5f, NavArea::FlyingMask, true, Vector3(0, 0, 0)},
        {"on the chasm, walking", Vector3(0, 0, 0), 0.5f, NavArea::GroundMask, false, {}},
        {"on the chasm, walking, wide", Vector3(0, 0, 0), 3.0f, NavArea::GroundMask, true, Vector3(2, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshHit hit;
        const bool found = NavMesh::SamplePosition(c.point, hit, c.maxDistance, c.mask);
        EXPECT_EQ(found, c.hit);
        EXPECT_EQ(hit.hit, c.hit);
        if (!c.hit) {
            // A miss must report polygon 0, and its position and distance are not looked at.
            EXPECT_EQ(hit.polygon, 0u);
            continue;
        }
        // Signs are dropped because both banks are equally near to the middle of the chasm: x = -2
        // is as good an answer as the expected x = 2.
        EXPECT_NEAR(std::fabs(hit.position.x), std::fabs(c.expected.x), 0.35f);
        EXPECT_NEAR(hit.position.y, c.expected.y, 0.15f);
        // The distance includes height: 1.5 above the ground gives about 1.5, not 0.
        EXPECT_NEAR(hit.distance, Vector3::Distance(hit.position, c.point), 1e-3f);
        EXPECT_LE(hit.distance, c.maxDistance);
        EXPECT_NE(hit.polygon, 0u);
        EXPECT_NE(hit.mask & c.mask, 0);
    }
    // Checked once after all the cases, so it shows that misses are logged, not how many lines
    // each one writes.
    EXPECT_GT(log.Count(LogLevel::Info, "no mesh within"), 0);
}

TEST_F(NavMeshQueryTest, FlyersCrossAFlyingOnlyStripWalkersDoNot) {
    GapLevel();
    NavMeshPath fly, walk;
    ASSERT_TRUE(NavMesh::CalculatePath(Vector3(-8, 0, 0), Vector3(8, 0, 0), NavArea::FlyingMask, fly));
    EXPECT_EQ(fly.status(), NavMeshPathStatus::PathComplete);
    EXPECT_NEAR(fly.corners().back().x, 8.0f, 0.01f);

    // Both points lie on the near bank, so this shows that the ground mask works before the strip
    // comes into play.
    ASSERT_TRUE(NavMesh::CalculatePath(Vector3(-8, 0, 0), Vector3(-5, 0, 0), NavArea::GroundMask, walk));
    EXPECT_EQ(walk.status(), NavMeshPathStatus::PathComplete);
    // The walker's target lies beyond the strip: the best it gets is a partial path to the strip's edge.
    ASSERT_TRUE(NavMesh::CalculatePath(Vector3(-8, 0, 0), Vector3(8, 0, 0), NavArea::GroundMask, walk));
    // CalculatePath returns true for a partial path too, so a caller has to read the status to
    // know whether the target is reached. The path object still held a complete route from the
    // call before, which must be replaced.
    EXPECT_EQ(walk.status(), NavMeshPathStatus::PathPartial);
    EXPECT_NEAR(walk.corners().back().x, -2.0f, 0.3f);
}

TEST_F(NavMeshQueryTest, PathsFromOrToPointsOffTheMeshAreInvalid) {
    Slab(-10, -5, 10, 5);
    // The first pair starts 20 beyond the slab's edge at x = -10; the second ends 20 above its
    // top. Either end alone is enough to make the path invalid.
    for (const auto& [from, to] : {std::pair{Vector3(-30, 0, 0), Vector3(8, 0, 0)}, {Vector3(-8, 0, 0), Vector3(8, 20, 0)}}) {
        NavMeshPath path;
        EXPECT_FALSE(NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path));
        EXPECT_EQ(path.status(), NavMeshPathStatus::PathInvalid);
        EXPECT_TRUE(path.corners().empty());
    }
    // One warning for each of the two failed calls, as the log is not cleared between them.
    EXPECT_EQ(log.Count(LogLevel::Warning, "is not on the navigation mesh"), 2);
}

TEST_F(NavMeshQueryTest, GeometryThatBuildsNoMeshIsReportedOnceAndQueriesFail) {
    struct Case {
        const char* name;
        std::function<void()> level;
        const char* message;
    };
    // The wall's three points all have x = 0, so its triangle stands upright. The ledge is flat
    // but only 0.4 wide in z.
    const Case cases[] = {
        {"no source", [] {}, "no NavMeshSource geometry"},
        {"only a wall",
         [] {
             GameObject::Create("Wall")->AddComponent<NavMeshSource>()->AddMesh(
                 {Vector3(0, 0, 0), Vector3(0, 3, 0), Vector3(0, 0, 3)}, {0, 1, 2});
         },
         "none of the 1 source triangles is walkable"},
        {"a ledge narrower than an agent", [] { Slab(-5, -0.2f, 5, 0.2f); }, "leave no room for an agent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives for one pass and is made before the level is laid out. Clearing the log as well
        // lets the count below start from zero for each case.
        Engine local;
        log.Clear();
        c.level();
        NavMeshPath path;
        NavMeshHit hit;
        EXPECT_FALSE(NavMesh::CalculatePath(Vector3(-1, 0, 0), Vector3(1, 0, 0), NavMesh::AllAreas, path));
        EXPECT_FALSE(NavMesh::SamplePosition(Vector3(0, 0, 0), hit, 1.0f, NavMesh::AllAreas));
        EXPECT_EQ(path.status(), NavMeshPathStatus::PathInvalid);
        EXPECT_FALSE(NavMesh::System().hasMesh());
        // Two queries have failed by now, yet the error may appear only once: a later query must
        // not report the same failed build again.
        EXPECT_EQ(log.Count(LogLevel::Error, c.message), 1);
    }
}

TEST_F(NavMeshQueryTest, BadSettingsAndSourceFieldsFallBackWithALogLine) {
    NavMeshSettings s;
    s.cellSize = 0.0f;
    s.tileSize = 1000;
    // Set before the first query, which is what builds the mesh and so uses the settings.
    NavMesh::System().SetSettings(s);
    auto* src = Slab(-5, -5, 5, 5);
    // Written into the box after AddBox has returned, so the bad value is met when the sources are
    // read for the build.
    src->boxes[0].area = 9;
    NavMeshPath path;
    EXPECT_TRUE(NavMesh::CalculatePath(Vector3(-4, 0, 0), Vector3(4, 0, 0), NavMesh::AllAreas, path));
    EXPECT_EQ(log.Count(LogLevel::Error, "cellSize 0 is out of range"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "tileSize 1000 is out of range"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "has area 9 outside 0..3"), 1);
}

TEST_F(NavMeshQueryTest, DebugPolygonsCoverTheMeshWithTheirAreas) {
    Slab(-10, -3, -2, 3);
    Slab(-2, -3, 2, 3, NavArea::FlyingOnly);
    // No query comes before this, so the call itself has to deliver a built mesh.
    auto polys = NavMesh::DebugPolygons();
    ASSERT_FALSE(polys.empty());
    // Gathered over the whole list, since the order of the polygons is not part of the check.
    bool ground = false, flying = false;
    for (const NavMeshPolygon& p : polys) {
        EXPECT_GE(p.vertices.size(), 3u);
        EXPECT_NE(p.polygon, 0u);
        ground |= p.area == 0;
        flying |= p.area == NavArea::FlyingOnly;
    }
    EXPECT_TRUE(ground);
    EXPECT_TRUE(flying);
}

TEST_F(NavMeshQueryTest, AvoidancePredictionTimeIsGlobal) {
    // No level or agent is needed: the value is written and read through NavMesh alone.
    NavMesh::SetAvoidancePredictionTime(5.0f);
    EXPECT_FLOAT_EQ(NavMesh::avoidancePredictionTime(), 5.0f);
}

} // namespace
