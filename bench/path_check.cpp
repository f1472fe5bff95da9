// Cost of one path check: every free spot on the path rated by two searches.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/loop/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/util/Log.h"
#include "level/DropArea.h"
#include "level/DropZonesController.h"
#include "level/PathPoint.h"
#include "level/TowerCreator.h"

using namespace game;

namespace {

// A grid of width × height nodes joined to their right and lower neighbours, the start at one
// corner, the core in the middle and the exit at the far corner; a spot on every other node.
void BM_PathCheckOnGrid(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    engine::Engine eng;
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    engine::GameObject* root = engine::GameObject::Create("MainPathPoint");
    std::vector<PathPoint*> nodes;
    for (int i = 0; i < w * h; ++i)
        nodes.push_back(engine::GameObject::Create("n" + std::to_string(i), &root->transform())->AddComponent<PathPoint>());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            PathPoint* p = nodes[y * w + x];
            if (x + 1 < w) p->listMovePoints.emplace_back(nodes[y * w + x + 1]);
            if (y + 1 < h) p->listMovePoints.emplace_back(nodes[(y + 1) * w + x]);
        }
    PathPoint* start = nodes.front();
    PathPoint* core = nodes[(h / 2) * w + w / 2];
    PathPoint* exit = nodes.back();
    start->type = PathPointType::START_POINT;
    core->type = PathPointType::BASE_POINT;
    exit->type = PathPointType::FINISH_POINT;
    auto* zones = engine::GameObject::Create("DropAreas")->AddComponent<DropZonesController>();
    for (PathPoint* p : nodes) {
        if (p == start || p == core || p == exit) continue;
        auto* area = engine::GameObject::Create("spot", zones->transform())->AddComponent<DropArea>();
        area->lockPathPoint = p;
        zones->dropAreaList.emplace_back(area);
    }
    engine::GameObject::Create("Builder")->AddComponent<TowerCreator>();
    for (auto _ : state)
        Messenger<>::Broadcast(GameEvents::BUILD_TOWER_IN_PATH, MessengerMode::DONT_REQUIRE_LISTENER);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(zones->dropAreaList.size()));
}
BENCHMARK(BM_PathCheckOnGrid)->Args({10, 6})->Args({30, 20});

} // namespace
