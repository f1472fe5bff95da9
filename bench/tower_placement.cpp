// A tower placement on a campaign-sized level: the spot's obstacle carves, the
// path check re-rates every spot over the walk graph, the mesh is brought up to
// date and the two routes (start to core, core to exit) are planned again; then
// the sale's freeing undoes it. Beside it, the bare navigation work it holds:
// the same obstacle added to and removed from the Recast/Detour tile cache,
// the cache updated, and the same two path queries, on the same mesh.
#include <benchmark/benchmark.h>

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/loop/Engine.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/object/GameObject.h"
#include "engine/util/Log.h"
#include "level/DropArea.h"
#include "level/DropZonesController.h"
#include "level/PathPoint.h"
#include "level/TowerCreator.h"

using namespace game;

namespace {

// 9 x 5 crossroads 6 units apart, joined by corridors 2 units wide: the start at one corner, the
// core in the middle, the exit at the far corner; a spot on every other crossroad and 24 beside the
// corridors, as many as a large campaign level offers.
constexpr int kW = 9, kH = 5;
constexpr float kStep = 6.0f;
const engine::Vector3 kSpotSize(1.6f, 2.0f, 1.6f);

engine::Vector3 At(int x, int y) { return {x * kStep, 0.0f, y * kStep}; }

struct Level {
    engine::NavMeshSource* source = nullptr;
    DropArea* placed = nullptr; // the spot the placement builds on
    engine::Vector3 start, core, exit;
};

Level MakeLevel() {
    Level level;
    level.source = engine::GameObject::Create("Walkable")->AddComponent<engine::NavMeshSource>();
    engine::GameObject* root = engine::GameObject::Create("MainPathPoint");
    std::vector<PathPoint*> nodes;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            auto* node = engine::GameObject::Create("n" + std::to_string(y * kW + x), &root->transform());
            node->transform().SetPosition(At(x, y));
            nodes.push_back(node->AddComponent<PathPoint>());
        }
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            PathPoint* p = nodes[y * kW + x];
            const engine::Vector3 c = At(x, y);
            if (x + 1 < kW) {
                p->listMovePoints.emplace_back(nodes[y * kW + x + 1]);
                level.source->AddBox(c + engine::Vector3(kStep * 0.5f, -0.5f, 0), engine::Vector3(kStep + 2, 1, 2));
            }
            if (y + 1 < kH) {
                p->listMovePoints.emplace_back(nodes[(y + 1) * kW + x]);
                level.source->AddBox(c + engine::Vector3(0, -0.5f, kStep * 0.5f), engine::Vector3(2, 1, kStep + 2));
            }
        }
    PathPoint* start = nodes.front();
    PathPoint* core = nodes[(kH / 2) * kW + kW / 2];
    PathPoint* exit = nodes.back();
    start->type = PathPointType::START_POINT;
    core->type = PathPointType::BASE_POINT;
    exit->type = PathPointType::FINISH_POINT;
    level.start = start->transform()->position();
    level.core = core->transform()->position();
    level.exit = exit->transform()->position();

    engine::GameObject* zones = engine::GameObject::Create("DropAreas");
    auto addSpot = [&](const engine::Vector3& at, PathPoint* node) {
        engine::GameObject* go = engine::GameObject::Create("spot", &zones->transform());
        go->transform().SetPosition(at);
        auto* obstacle = go->AddComponent<engine::NavMeshObstacle>();
        obstacle->SetSize(kSpotSize);
        obstacle->SetCarving(false);
        obstacle->SetEnabled(false);
        auto* area = go->AddComponent<DropArea>();
        area->lockPathPoint = node;
        return area;
    };
    for (size_t i = 1; i < nodes.size(); i += 2)
        if (nodes[i] != core) {
            DropArea* area = addSpot(nodes[i]->transform()->position(), nodes[i]);
            // On the first row, between the start and the rest: a spot the check rates on every build.
            if (i == 3) level.placed = area;
        }
    for (int i = 0; i < 24; ++i) addSpot(At(i % kW, i / kW) + engine::Vector3(3, 0, 3), nullptr);
    zones->AddComponent<DropZonesController>();
    engine::GameObject::Create("Builder")->AddComponent<TowerCreator>();
    return level;
}

void BM_TowerPlacement(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    engine::Engine eng;
    Level level = MakeLevel();
    engine::NavMeshSystem& nav = engine::NavMesh::System();
    nav.Build();
    engine::NavMeshPath toCore, toExit;
    DropArea* area = level.placed;
    for (auto _ : state) {
        // What the builder does with a paid card, then what the sale does 45 seconds later.
        area->SetAvailiable(false);
        area->SetObstacle(true, true);
        nav.Prepare();
        engine::NavMesh::CalculatePath(level.start, level.core, engine::NavMesh::AllAreas, toCore);
        engine::NavMesh::CalculatePath(level.core, level.exit, engine::NavMesh::AllAreas, toExit);
        benchmark::DoNotOptimize(toExit.status());
        area->SetAvailiable(true);
        area->SetObstacle(false, true);
        nav.Prepare();
    }
    state.counters["spots"] = static_cast<double>(DropZonesController::Link->dropAreaList.size());
    state.counters["corners"] = static_cast<double>(toCore.corners().size());
}
BENCHMARK(BM_TowerPlacement)->Unit(benchmark::kMicrosecond);

// Polygon flags as the engine's mesh has them: one bit per area type.
struct AreaFlags : dtTileCacheMeshProcess {
    void process(dtNavMeshCreateParams* params, unsigned char* areas, unsigned short* flags) override {
        for (int i = 0; i < params->polyCount; ++i) flags[i] = static_cast<unsigned short>(1u << ((areas[i] - 1) & 3));
    }
};

dtPolyRef Nearest(dtNavMeshQuery& q, const dtQueryFilter& f, const engine::Vector3& p, float* at) {
    const float pos[3] = {p.x, p.y, p.z}, ext[3] = {2, 4, 2};
    dtPolyRef ref = 0;
    q.findNearestPoly(pos, ext, &f, &ref, at);
    return ref;
}

int Route(dtNavMeshQuery& q, const dtQueryFilter& f, const engine::Vector3& from, const engine::Vector3& to) {
    float a[3], b[3];
    const dtPolyRef s = Nearest(q, f, from, a), e = Nearest(q, f, to, b);
    dtPolyRef path[512];
    int count = 0;
    q.findPath(s, e, a, b, &f, path, &count, 512);
    float corners[3 * 64];
    int n = 0;
    q.findStraightPath(a, b, path, count, corners, nullptr, nullptr, &n, 64);
    return n;
}

void BM_BareTileCachePlacement(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    engine::Engine eng;
    Level level = MakeLevel();
    engine::NavMeshGeometry geometry;
    level.source->AppendTo(geometry);
    AreaFlags process;
    const engine::NavMeshSettings settings = engine::NavMeshBuilder::Checked(engine::NavMesh::System().settings());
    std::unique_ptr<engine::NavMeshData> data = engine::NavMeshBuilder::Build(settings, geometry, &process);
    if (!data) {
        state.SkipWithError("no mesh");
        return;
    }
    dtTileCache& cache = *data->tileCache;
    dtNavMeshQuery& query = *data->query;
    dtQueryFilter filter;
    filter.setIncludeFlags(0x0F);
    const engine::Vector3 c = level.placed->transform()->position(), h = kSpotSize * 0.5f;
    const float bmin[3] = {c.x - h.x, c.y - h.y, c.z - h.z}, bmax[3] = {c.x + h.x, c.y + h.y, c.z + h.z};
    auto settle = [&] {
        bool upToDate = false;
        while (!upToDate) cache.update(0, data->navMesh, &upToDate);
    };
    int corners = 0;
    for (auto _ : state) {
        dtObstacleRef ref = 0;
        cache.addBoxObstacle(bmin, bmax, &ref);
        settle();
        corners = Route(query, filter, level.start, level.core);
        benchmark::DoNotOptimize(Route(query, filter, level.core, level.exit));
        cache.removeObstacle(ref);
        settle();
    }
    state.counters["corners"] = static_cast<double>(corners);
}
BENCHMARK(BM_BareTileCachePlacement)->Unit(benchmark::kMicrosecond);

} // namespace
