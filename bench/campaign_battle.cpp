// Campaign battles played by the autoplay, headless, through the menus.
// BM_CampaignBattleFrame: the battle frame on a campaign level in full play (towers built,
// waves walking), each frame paired with one update of a bare DetourCrowd holding the same
// walking agents, timed in the same loop. BM_CampaignBattleRealTime: a whole battle as fast
// as the machine goes, as a multiple of real time (no bare reference exists for it).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "BareDetour.h"
#include "battle/Movement.h"
#include "battle/UnitBase.h"
#include "engine/loop/Engine.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/object/World.h"
#include "engine/util/Log.h"
#include "campaign_kit.h"
#include "tools/tdautoplay/AutoplaySession.h"

namespace {

constexpr int kMission = 5; // Level5
constexpr float kFrame = 1.0f / 60.0f;

void Report(benchmark::State& state, const std::string& name, const std::vector<double>& samples) {
    state.counters[name + "_med_us"] = bench::Quantile(samples, 0.5) * 1e6;
    state.counters[name + "_p90_us"] = bench::Quantile(samples, 0.9) * 1e6;
}

void BM_CampaignBattleFrame(benchmark::State& state) {
    bench::ScratchFolder dir;
    std::string error;
    auto session = bench::OpenSession(dir, error);
    if (!session) return state.SkipWithError(error.c_str());
    if (error = session->StartBattle(kMission, game::MissionType::NORMAL); !error.empty())
        return state.SkipWithError(error.c_str());
    // Into the battle: the towers of the first waves built and levelled, units on the way.
    autoplay::BattleResult warm = session->player().Play(40);
    int towers = warm.builds - warm.sales;
    // On to a moment with a wave on the field.
    auto walking = [&] {
        int n = 0;
        session->engine().world().ForEachObject(
            [&](engine::GameObject& go) {
                if (go.GetComponent<game::UnitBase>() && go.GetComponent<engine::NavMeshAgent>()) ++n;
            },
            false);
        return n;
    };
    for (int slice = 0; slice < 40 && !warm.finished && walking() < 4; ++slice) {
        warm = session->player().Play(1);
        towers += warm.builds - warm.sales;
    }
    if (warm.finished) return state.SkipWithError("the battle ended before the measurement");
    bench::BareReference ref(engine::NavMesh::System());
    bench::BareCrowd& bare = ref.crowd;
    const engine::Vector3 core = game::Movement::CorePosition ? game::Movement::CorePosition->position() : engine::Vector3();
    int units = 0;
    session->engine().world().ForEachObject(
        [&](engine::GameObject& go) {
            if (!go.GetComponent<game::UnitBase>()) return;
            if (auto* a = go.GetComponent<engine::NavMeshAgent>()) {
                bare.Add(*a, core);
                ++units;
            }
        },
        false);

    bench::FrameSamples t;
    for (auto _ : state) t.Measure(state, bare, kFrame, [&] { session->player().Step(); });
    const auto& [frames, crowd, frameCpu, crowdCpu] = t;
    Report(state, "frame", frames);
    Report(state, "crowd", crowd);
    Report(state, "frame_cpu", frameCpu);
    Report(state, "crowd_cpu", crowdCpu);
    state.counters["frame/crowd"] = bench::Quantile(frames, 0.5) / bench::Quantile(crowd, 0.5);
    state.counters["units"] = units;
    state.counters["towers"] = towers;
}
// Ten seconds of the battle at 60 frames a second.
BENCHMARK(BM_CampaignBattleFrame)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_CampaignBattleRealTime(benchmark::State& state) {
    bench::ScratchFolder dir;
    std::string error;
    auto session = bench::OpenSession(dir, error);
    if (!session) return state.SkipWithError(error.c_str());
    double game = 0, wall = 0;
    int64_t frames = 0;
    int stars = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        if (error = session->StartBattle(kMission, game::MissionType::NORMAL); !error.empty())
            return state.SkipWithError(error.c_str());
        const autoplay::BattleResult r = session->player().Play(1800);
        const double spent = bench::Seconds(std::chrono::steady_clock::now() - t0);
        if (!r.finished) return state.SkipWithError("the battle did not finish");
        state.SetIterationTime(spent);
        game += r.gameSeconds;
        wall += spent;
        frames += r.frames;
        stars = r.stars;
        state.PauseTiming();
        error = session->LeaveBattle();
        state.ResumeTiming();
        if (!error.empty()) return state.SkipWithError(error.c_str());
    }
    state.counters["game_s"] = game / static_cast<double>(state.iterations());
    state.counters["wall_s"] = wall / static_cast<double>(state.iterations());
    state.counters["x_realtime"] = game / wall;
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["stars"] = stars;
}
BENCHMARK(BM_CampaignBattleRealTime)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
