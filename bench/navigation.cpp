// Navigation hot paths on a 100 x 100 level: the mesh build, the tower
// placement check (carve, two routes, uncarve) and a frame of 200 agents; and
// beside the bare library, timed in the same loop: a path query against plain
// Detour, the crowd's frame against a bare DetourCrowd of the same agents, every agent's
// remaining way against the library's string pull.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "BareDetour.h"

#include "engine/loop/Engine.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/util/Log.h"

using namespace engine;

namespace {

const Vector3 kStart(-45, 0, -45), kCore(45, 0, 45), kExit(-45, 0, 45);

// A 100 x 100 floor with four walls that leave a gap at alternating ends: a long winding way.
void MakeLevel() {
    auto* src = GameObject::Create("Level")->AddComponent<NavMeshSource>();
    src->AddBox(Vector3(0, -0.5f, 0), Vector3(100, 1, 100));
    for (int i = 0; i < 4; ++i) {
        const float z = -30.0f + i * 20.0f;
        const float x = (i % 2 == 0) ? -10.0f : 10.0f;
        src->AddBox(Vector3(x, 1.5f, z), Vector3(80, 3, 1));
    }
}

// 200 agents in rows at the level's start, of mixed priorities.
std::vector<NavMeshAgent*> MakeAgents() {
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 200; ++i) {
        auto* go = GameObject::Create("Unit");
        go->transform().SetPosition(Vector3(-45.0f + (i % 20) * 4.5f, 0, -47.0f + (i / 20) * 1.5f));
        auto* a = go->AddComponent<NavMeshAgent>();
        a->avoidancePriority = 50 + i % 30;
        agents.push_back(a);
    }
    return agents;
}

void BM_BuildLevel(benchmark::State& state) {
    Log::SetQuiet(true);
    for (auto _ : state) {
        Engine engine;
        MakeLevel();
        benchmark::DoNotOptimize(NavMesh::System().Build());
    }
}
BENCHMARK(BM_BuildLevel)->Unit(benchmark::kMillisecond);

void BM_TowerPlacementCheck(benchmark::State& state) {
    Log::SetQuiet(true);
    Engine engine;
    MakeLevel();
    NavMeshSystem& nav = NavMesh::System();
    nav.Build();
    NavMeshPath toCore, toExit;
    for (auto _ : state) {
        GameObject* tower = GameObject::Create("Tower");
        tower->transform().SetPosition(Vector3(0, 1, -20));
        tower->AddComponent<NavMeshObstacle>()->SetSize(Vector3(2, 2, 2));
        nav.Prepare(); // carved, every touched tile rebuilt
        NavMesh::CalculatePath(kStart, kCore, NavMesh::AllAreas, toCore);
        NavMesh::CalculatePath(kCore, kExit, NavMesh::AllAreas, toExit);
        benchmark::DoNotOptimize(toCore.status());
        DestroyImmediate(tower);
        nav.Prepare();
    }
    state.counters["corners"] = static_cast<double>(toCore.corners().size());
}
BENCHMARK(BM_TowerPlacementCheck)->Unit(benchmark::kMicrosecond);

void BM_TwoHundredAgentsOneFrame(benchmark::State& state) {
    Log::SetQuiet(true);
    Engine engine;
    MakeLevel();
    NavMesh::System().Build();
    const std::vector<NavMeshAgent*> agents = MakeAgents();
    const float dt = 1.0f / 60.0f;
    int frame = 0;
    bool toCore = true;
    for (auto _ : state) {
        if (frame++ % 600 == 0) { // new orders, planned outside the measured frames
            state.PauseTiming();
            for (NavMeshAgent* a : agents) a->SetDestination(toCore ? kCore : kStart);
            toCore = !toCore;
            engine.Step(dt);
            state.ResumeTiming();
        }
        engine.Step(dt);
    }
    int moving = 0;
    for (NavMeshAgent* a : agents) moving += a->velocity().magnitude() > 0.1f ? 1 : 0;
    state.counters["agents"] = static_cast<double>(NavMesh::System().crowd().agentCount());
    state.counters["moving"] = moving;
}
BENCHMARK(BM_TwoHundredAgentsOneFrame)->Unit(benchmark::kMicrosecond);

// Our path query and plain Detour's, one after the other on the same routes, with the
// level's towers standing as carved obstacles.
void BM_PathQueryBesideDetour(benchmark::State& state) {
    Log::SetQuiet(true);
    Engine engine;
    MakeLevel();
    NavMeshSystem& nav = NavMesh::System();
    nav.Build();
    for (int i = 0; i < 40; ++i) { // towers on the level, as in a battle: off the ways, still synced
        GameObject* tower = GameObject::Create("Tower");
        tower->transform().SetPosition(Vector3(-40.0f + (i % 10) * 9.0f, 1, -40.0f + (i / 10) * 20.0f));
        tower->AddComponent<NavMeshObstacle>()->SetSize(Vector3(1, 2, 1));
    }
    nav.Prepare();
    bench::AreaFlags flags;
    std::unique_ptr<NavMeshData> bareMesh = bench::BuildBareMesh(nav, flags);
    for (int i = 0; i < 40; ++i) // the same holes in the bare mesh
        bench::CarveBox(*bareMesh, Vector3(-40.0f + (i % 10) * 9.0f, 1, -40.0f + (i / 10) * 20.0f), Vector3(1, 2, 1));
    bench::BarePathQuery bare(*bareMesh);
    const Vector3 from[] = {kStart, kCore, Vector3(-20, 0, -35), Vector3(30, 0, 5)};
    const Vector3 to[] = {kCore, kExit, Vector3(40, 0, 38), Vector3(-40, 0, -5)};
    NavMeshPath path;
    std::vector<double> ours, plain;
    using Clock = std::chrono::steady_clock;
    size_t k = 0;
    for (auto _ : state) {
        const size_t r = k % 4;
        const bool oursFirst = (k++ / 4) % 2 == 0; // each goes first half the time
        double bareTime = 0.0;
        auto bareRoute = [&] {
            const auto b0 = Clock::now();
            benchmark::DoNotOptimize(bare.Corners(from[r], to[r], NavMesh::AllAreas));
            bareTime = bench::Seconds(Clock::now() - b0);
        };
        if (!oursFirst) bareRoute();
        const auto t0 = Clock::now();
        NavMesh::CalculatePath(from[r], to[r], NavMesh::AllAreas, path);
        ours.push_back(bench::Seconds(Clock::now() - t0));
        if (oursFirst) bareRoute();
        plain.push_back(bareTime);
    }
    state.counters["ours_us"] = bench::Quantile(ours, 0.5) * 1e6;
    state.counters["bare_us"] = bench::Quantile(plain, 0.5) * 1e6;
    state.counters["ours/bare"] = bench::Quantile(ours, 0.5) / bench::Quantile(plain, 0.5);
    state.counters["corners"] = static_cast<double>(path.corners().size());
    state.counters["bare_corners"] = bare.Corners(from[(k - 1) % 4], to[(k - 1) % 4], NavMesh::AllAreas);
}
BENCHMARK(BM_PathQueryBesideDetour)->Unit(benchmark::kMicrosecond);

// The navigation frame of 200 agents (our crowd: DetourCrowd plus priorities, parameters and
// transforms) and a bare DetourCrowd of the same agents, one after the other each frame.
void BM_CrowdBesideDetourCrowd(benchmark::State& state) {
    Log::SetQuiet(true);
    Engine engine;
    MakeLevel();
    NavMeshSystem& nav = NavMesh::System();
    nav.Build();
    bench::AreaFlags flags;
    std::unique_ptr<NavMeshData> bareMesh = bench::BuildBareMesh(nav, flags);
    bench::BareCrowd bare(*bareMesh);
    const std::vector<NavMeshAgent*> agents = MakeAgents();
    for (NavMeshAgent* a : agents) bare.Add(*a, kCore);
    const float dt = 1.0f / 60.0f;
    for (NavMeshAgent* a : agents) a->SetDestination(kCore);
    engine.Step(dt); // routes planned, everyone on the move
    std::vector<double> ours, plain;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        nav.Tweens(); // the system's frame, on the frame's delta
        const auto t1 = Clock::now();
        bare.Update(dt);
        const auto t2 = Clock::now();
        ours.push_back(bench::Seconds(t1 - t0));
        plain.push_back(bench::Seconds(t2 - t1));
    }
    state.counters["ours_us"] = bench::Quantile(ours, 0.5) * 1e6;
    state.counters["bare_us"] = bench::Quantile(plain, 0.5) * 1e6;
    state.counters["ours/bare"] = bench::Quantile(ours, 0.5) / bench::Quantile(plain, 0.5);
    int moving = 0;
    for (NavMeshAgent* a : agents) moving += a->velocity().magnitude() > 0.2f ? 1 : 0;
    state.counters["moving"] = moving;
    state.counters["bare_moving"] = bare.moving();
}
// Twenty seconds of walking: the agents are still on their way at the end.
BENCHMARK(BM_CrowdBesideDetourCrowd)->Iterations(1200)->Unit(benchmark::kMicrosecond);

// Every walking agent's remaining way asked once a frame, as target picks ask it: over the
// portals kept from the last ask, and by the library's string pull over the same route, one
// after the other each frame (each first half the time).
void BM_RemainingDistanceBesideLibrary(benchmark::State& state) {
    Log::SetQuiet(true);
    Engine engine;
    MakeLevel();
    NavMeshSystem& nav = NavMesh::System();
    nav.Build();
    NavCrowd& crowd = nav.crowd();
    const std::vector<NavMeshAgent*> agents = MakeAgents();
    for (NavMeshAgent* a : agents) a->SetDestination(kCore);
    engine.Step(1.0f / 60.0f);
    std::vector<double> ours, plain;
    using Clock = std::chrono::steady_clock;
    double sum = 0.0, plainSum = 0.0;
    size_t k = 0;
    for (auto _ : state) {
        nav.Tweens();
        auto ask = [&](bool kept, std::vector<double>& into, double& total) {
            crowd.SetReuseCorners(kept); // every answer asked anew
            const auto t0 = Clock::now();
            for (NavMeshAgent* a : agents) total += a->remainingDistance();
            into.push_back(bench::Seconds(Clock::now() - t0));
        };
        if (k++ % 2 == 0) {
            ask(true, ours, sum);
            ask(false, plain, plainSum);
        } else {
            ask(false, plain, plainSum);
            ask(true, ours, sum);
        }
    }
    crowd.SetReuseCorners(true);
    state.counters["ours_us"] = bench::Quantile(ours, 0.5) * 1e6;
    state.counters["bare_us"] = bench::Quantile(plain, 0.5) * 1e6;
    state.counters["ours/bare"] = bench::Quantile(ours, 0.5) / bench::Quantile(plain, 0.5);
    state.counters["same"] = sum == plainSum ? 1 : 0;
}
BENCHMARK(BM_RemainingDistanceBesideLibrary)->Iterations(600)->Unit(benchmark::kMicrosecond);

} // namespace
