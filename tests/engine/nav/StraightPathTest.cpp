// Route corners found over kept portals must be the library's string pull bit for bit: asked
// straight on a tiled, carved mesh, and asked of walking agents through the crowd.
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "NavTestLevel.h"
#include "engine/loop/Engine.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavStraightPath.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace navtest;

namespace {

bool SameBits(const std::vector<Vector3>& a, const std::vector<Vector3>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Vector3)) == 0);
}

std::vector<Vector3> LibraryCorners(const dtNavMeshQuery& q, const float* start, const float* end,
                                    const std::vector<dtPolyRef>& polys) {
    const int max = static_cast<int>(polys.size()) * 2 + 4;
    std::vector<float> v(static_cast<size_t>(max) * 3);
    int n = 0;
    q.findStraightPath(start, end, polys.data(), static_cast<int>(polys.size()), v.data(), nullptr, nullptr, &n, max, 0);
    std::vector<Vector3> out;
    for (int i = 0; i < n; ++i) out.emplace_back(v[i * 3], v[i * 3 + 1], v[i * 3 + 2]);
    return out;
}

// Every polygon walkable, as the game's own flags would have it.
struct AllWalkable : dtTileCacheMeshProcess {
    void process(dtNavMeshCreateParams* params, unsigned char*, unsigned short* polyFlags) override {
        for (int i = 0; i < params->polyCount; ++i) polyFlags[i] = 1;
        params->buildBvTree = true;
    }
};

// A 60 x 40 floor over several tiles, with walls that bend the routes.
class StraightPathTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        NavMeshGeometry g;
        auto box = [&g](float x0, float z0, float x1, float z1, float y) {
            g.AddTriangle(Vector3(x0, y, z0), Vector3(x0, y, z1), Vector3(x1, y, z1), 0);
            g.AddTriangle(Vector3(x0, y, z0), Vector3(x1, y, z1), Vector3(x1, y, z0), 0);
        };
        box(-30, -20, 30, 20, 0);
        NavMeshSettings s;
        data = NavMeshBuilder::Build(NavMeshBuilder::Checked(s), g, &flags);
        ASSERT_TRUE(data);
        ASSERT_GT(data->tilesX * data->tilesY, 4) << "tile borders on the way";
        for (int i = 0; i < 8; ++i) Carve(Vector3(-21.0f + i * 6.0f, 0, i % 2 ? 6.0f : -6.0f), Vector3(2, 2, 22));
        filter.setIncludeFlags(0xffff);
    }
    void Carve(const Vector3& c, const Vector3& size) {
        const float bmin[3] = {c.x - size.x / 2, c.y - 1, c.z - size.z / 2}, bmax[3] = {c.x + size.x / 2, c.y + 1, c.z + size.z / 2};
        data->tileCache->addBoxObstacle(bmin, bmax, nullptr);
        for (bool done = false; !done;) data->tileCache->update(0.0f, data->navMesh, &done);
        ++version;
    }
    std::vector<dtPolyRef> Route(const float* from, const float* to) {
        const float ext[3] = {2, 4, 2};
        dtPolyRef a = 0, b = 0;
        float na[3], nb[3];
        data->query->findNearestPoly(from, ext, &filter, &a, na);
        data->query->findNearestPoly(to, ext, &filter, &b, nb);
        std::vector<dtPolyRef> polys(512);
        int n = 0;
        data->query->findPath(a, b, na, nb, &filter, polys.data(), &n, 512);
        polys.resize(static_cast<size_t>(n));
        return polys;
    }
    // Asks `kept` and the library the same question; true when both answer alike.
    bool Agree(const float* start, const float* end, const std::vector<dtPolyRef>& polys) {
        std::vector<Vector3> ours;
        kept.Find(*data->query, version, start, end, polys.data(), static_cast<int>(polys.size()), ours);
        const std::vector<Vector3> lib = LibraryCorners(*data->query, start, end, polys);
        ++asked;
        if (kept.lookedUp() + 1 < static_cast<int>(polys.size())) ++reused;
        return SameBits(ours, lib);
    }

    AllWalkable flags;
    std::unique_ptr<NavMeshData> data;
    dtQueryFilter filter;
    uint64_t version = 1;
    NavStraightPath kept;
    int asked = 0, reused = 0;
};

// Walkers along winding routes: the route loses polygons at its front as they go, is planned anew
// from time to time, and the end moves; the answers are the library's throughout.
TEST_F(StraightPathTest, KeptPortalsGiveTheLibrarysCornersAlongWalks) {
    uint32_t seed = 11;
    auto rnd = [&seed](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int walk = 0; walk < 40; ++walk) {
        float at[3] = {rnd(-29, -24), 0, rnd(-19, 19)};
        float end[3] = {rnd(24, 29), 0, rnd(-19, 19)};
        std::vector<dtPolyRef> polys = Route(at, end);
        ASSERT_FALSE(polys.empty());
        for (int step = 0; step < 120 && polys.size() > 1; ++step) {
            SCOPED_TRACE(testing::Message() << "walk " << walk << ", step " << step);
            ASSERT_TRUE(Agree(at, end, polys));
            // Toward the next corner, the passed polygons dropped as a corridor drops them.
            std::vector<Vector3> c = LibraryCorners(*data->query, at, end, polys);
            if (c.size() < 2) break; // arrived
            const float target[3] = {c[1].x, c[1].y, c[1].z};
            float next[3], dir[3];
            dtVsub(dir, target, at);
            const float len = dtVlen(dir);
            dtVmad(next, at, dir, std::min(1.0f, 0.7f / std::max(len, 1e-3f)));
            float moved[3];
            dtPolyRef visited[16];
            int nv = 0;
            data->query->moveAlongSurface(polys[0], at, next, &filter, moved, visited, &nv, 16);
            size_t drop = 0;
            for (int v = nv - 1; v > 0 && drop == 0; --v)
                for (size_t k = 1; k < polys.size() && k < 16; ++k)
                    if (polys[k] == visited[v]) drop = k;
            polys.erase(polys.begin(), polys.begin() + static_cast<std::ptrdiff_t>(drop));
            dtVcopy(at, moved);
            if (step % 37 == 36) polys = Route(at, end); // planned anew
            if (step % 29 == 28) end[2] = rnd(-19, 19); // the same last polygon, a new end in it or beyond
        }
    }
    EXPECT_GT(reused, asked / 2) << "walking keeps most of a route's portals";
}

// The edge cases of the pull: one polygon, a start on the first portal, an end outside the last
// polygon, the same route to another end, a route the mesh no longer has.
TEST_F(StraightPathTest, EdgeCasesAndStaleRoutesGiveTheLibrarysCorners) {
    const float from[3] = {-27, 0, 0}, to[3] = {27, 0, 3};
    const std::vector<dtPolyRef> polys = Route(from, to);
    ASSERT_GT(polys.size(), 4u);
    const dtNavMesh& nav = *data->navMesh;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    nav.getTileAndPolyByRef(polys[0], &tile, &poly);
    const float* corner = &tile->verts[poly->verts[0] * 3];
    const float far[3] = {40, 0, 30}, inside[3] = {26, 0, 2};
    struct Case {
        const char* what;
        const float* start;
        const float* end;
        std::vector<dtPolyRef> polys;
        bool allKept; // every portal kept from the ask before
    };
    const Case cases[] = {
        {"the whole route", from, to, polys, false},
        {"again", from, to, polys, true},
        {"to an end outside the last polygon", from, far, polys, true},
        {"back to an end inside it", from, inside, polys, true},
        {"from a vertex of the first polygon", corner, to, polys, true},
        {"one polygon", from, to, {polys[0]}, false},
        {"from far off the first polygon", far, to, polys, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(Agree(c.start, c.end, c.polys));
        if (c.allKept) {
            EXPECT_EQ(kept.lookedUp(), 0);
        }
    }
    // Carved across the route: its polygons are gone, the answer is the library's partial one.
    Carve(Vector3(0, 0, 0), Vector3(1, 2, 40));
    EXPECT_TRUE(Agree(from, to, polys)) << "a stale route after a carve";
    EXPECT_TRUE(Agree(from, to, Route(from, to))) << "planned again on the carved mesh";
}

class CrowdCornersTest : public testing_support::EngineFixture {};

struct Answer {
    float remaining;
    std::vector<Vector3> corners;
};

// A crowd crossing a walled floor: orders change, routes are re-planned, a tower is put down on the
// way and taken away, and one agent always has a new order pending; every agent's answer each frame
// is the library's, bit for bit.
TEST_F(CrowdCornersTest, EveryAnswerIsTheLibrarysThroughRouteChangesRePathsAndCarving) {
    Slab(-20, -10, 20, 10);
    for (int i = 0; i < 3; ++i) Block(Vector3(-8.0f + i * 8.0f, 1, i % 2 ? 4.0f : -4.0f), Vector3(1, 2, 12));
    NavMesh::System().Build();
    NavCrowd& crowd = NavMesh::System().crowd();
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 12; ++i) {
        NavMeshAgent* a = Walker(Vector3(i % 2 ? 17.0f : -17.0f, 0, -8.0f + static_cast<float>(i) * 1.4f));
        a->speed = 5.0f;
        a->acceleration = 30.0f;
        a->radius = 0.4f;
        agents.push_back(a);
    }
    Step();
    for (size_t i = 0; i < agents.size(); ++i) agents[i]->SetDestination(Vector3(i % 2 ? -17.0f : 17.0f, 0, 0));
    NavMeshObstacle* tower = nullptr;
    int compared = 0;
    for (int frame = 0; frame < 300; ++frame) {
        Step();
        if (frame % 70 == 69) // new orders
            for (size_t i = 0; i < agents.size(); ++i)
                agents[i]->SetDestination(Vector3((frame / 70 + static_cast<int>(i)) % 2 ? -17.0f : 17.0f, 0,
                                                  static_cast<float>(i % 5) * 3.0f - 6.0f));
        if (frame == 100) tower = Block(Vector3(0, 1, 0), Vector3(2, 2, 6));
        if (frame == 180) DestroyImmediate(tower->gameObject());
        if (frame % 10 == 5) agents[0]->SetDestination(Vector3(frame % 20 ? 15.0f : -15.0f, 0, 5)); // pending now
        std::vector<Answer> ours, lib;
        for (int pass = 0; pass < 2; ++pass) {
            crowd.SetReuseCorners(pass == 0);
            for (NavMeshAgent* a : agents) (pass == 0 ? ours : lib).push_back({a->remainingDistance(), a->path().corners()});
        }
        crowd.SetReuseCorners(true);
        for (size_t i = 0; i < agents.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "frame " << frame << ", agent " << i);
            ASSERT_EQ(std::memcmp(&ours[i].remaining, &lib[i].remaining, sizeof(float)), 0)
                << ours[i].remaining << " against " << lib[i].remaining;
            ASSERT_TRUE(SameBits(ours[i].corners, lib[i].corners));
            compared += ours[i].corners.size() > 2 ? 1 : 0;
        }
    }
    EXPECT_GT(compared, 300) << "the routes bend";
}

} // namespace
