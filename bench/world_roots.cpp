// Creating and unloading a scene of many root objects: each removal finds its root at once,
// so the cost per object stays flat as the scene grows. Beside it, the bare vector work
// the world does per root (push, find from the back, pop), measured in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "engine/loop/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/util/Log.h"

using namespace engine;

namespace {

void BM_CreateAndUnloadRoots(benchmark::State& state) {
    Log::SetQuiet(true);
    Engine eng;
    World& world = eng.world();
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Scene* scene = world.CreateScene("Crowd");
        for (int i = 0; i < n; ++i) world.CreateObject("o", nullptr, scene);
        world.UnloadScene(scene);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CreateAndUnloadRoots)->Arg(10000)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_BareRootListWork(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<int> objects(static_cast<size_t>(n));
    for (auto _ : state) {
        std::vector<int*> roots;
        for (int i = 0; i < n; ++i) roots.push_back(&objects[static_cast<size_t>(i)]);
        for (int i = n - 1; i >= 0; --i) {
            auto it = std::find(roots.rbegin(), roots.rend(), &objects[static_cast<size_t>(i)]);
            roots.erase(std::next(it).base());
        }
        benchmark::DoNotOptimize(roots.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BareRootListWork)->Arg(10000)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);

} // namespace
